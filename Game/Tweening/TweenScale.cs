using KorvaEngine;

// Scales always work on the local scale; the local flag, the space and physics play no part.
public partial class Tween
{
    void BeginScaleTargets()
    {
        vector3Targets = new Vector3[3];
        vector3Targets[0] = vector3Targets[1] = transform.localScale;
    }

    void PrepareScaleTo()
    {
        BeginScaleTargets();
        vector3Targets[1] = VectorFromArgs(arguments, Keys.scale, vector3Targets[1], source => source.localScale);
        ApplySpeed(Vector3.Distance(vector3Targets[0], vector3Targets[1]));
    }

    void PrepareScaleBy()
    {
        BeginScaleTargets();
        if (arguments.Contains(Keys.amount))
            vector3Targets[1] = Vector3.Scale(vector3Targets[1], (Vector3)arguments[Keys.amount]);
        else
        {
            Vector3 end = vector3Targets[1];
            if (arguments.Contains(Keys.x))
                end.x *= (float)arguments[Keys.x];
            if (arguments.Contains(Keys.y))
                end.y *= (float)arguments[Keys.y];
            if (arguments.Contains(Keys.z))
                end.z *= (float)arguments[Keys.z];
            vector3Targets[1] = end;
        }
        ApplySpeed(Vector3.Distance(vector3Targets[0], vector3Targets[1]));
    }

    void PrepareScaleAdd()
    {
        BeginScaleTargets();
        if (arguments.Contains(Keys.amount))
            vector3Targets[1] += (Vector3)arguments[Keys.amount];
        else
            vector3Targets[1] = PlusComponents(vector3Targets[1], 1f);
        ApplySpeed(Vector3.Distance(vector3Targets[0], vector3Targets[1]));
    }

    void StepScale()
    {
        vector3Targets[2] = Ease(vector3Targets[0], vector3Targets[1], percentage);
        transform.localScale = vector3Targets[2];
        if (percentage == 1f)
            transform.localScale = vector3Targets[1];
    }
}
