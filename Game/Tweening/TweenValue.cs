using System.Collections;
using KorvaEngine;

// Value tweens write nothing on the object: the current value goes to the caller as the update
// message's parameter, a fresh boxed copy each step, and exactly the end value at the end.
public partial class Tween
{
    const string UpdateParamKey = Keys.updatemessage + Keys.param;

    // Needs an update message, from and to; the variant follows the run-time type of from.
    public static void ValueTo(GameObject target, Hashtable args)
    {
        args = NormalizeArgs(args);
        if (!args.Contains(Keys.updatemessage) || !args.Contains(Keys.from) || !args.Contains(Keys.to))
        {
            Debug.LogWarning("Tween.ValueTo needs updatemessage, from and to: nothing launched.");
            return;
        }
        string variantWord = ValueVariantOf(args[Keys.from]);
        if (variantWord == null)
        {
            Debug.LogWarning("Tween.ValueTo: from is no float, Vector2, Vector3, Color or Rect: nothing launched.");
            return;
        }
        if (!args.Contains(Keys.ease))
            args[Keys.ease] = EaseType.linear.ToString();
        LaunchKind(target, args, Words.value, variantWord);
    }

    static string ValueVariantOf(object from)
    {
        if (from is Vector2)
            return Words.vector2;
        if (from is Vector3)
            return Words.vector3;
        if (from is Rect)
            return Words.rect;
        if (from is float)
            return Words.floatVariant;
        if (from is Color)
            return Words.color;
        return null;
    }

    void PrepareValueTargets()
    {
        switch (variant)
        {
        case Words.floatVariant:
            floatTargets = new float[3];
            floatTargets[0] = (float)arguments[Keys.from];
            floatTargets[1] = (float)arguments[Keys.to];
            ApplySpeed(floatTargets[1] - floatTargets[0]);
            applyStep = StepValueFloat;
            break;
        case Words.vector2:
            vector2Targets = new Vector2[3];
            vector2Targets[0] = (Vector2)arguments[Keys.from];
            vector2Targets[1] = (Vector2)arguments[Keys.to];
            ApplySpeed(Vector3.Distance(new Vector3(vector2Targets[0].x, vector2Targets[0].y, 0f), new Vector3(vector2Targets[1].x, vector2Targets[1].y, 0f)));
            applyStep = StepValueVector2;
            break;
        case Words.vector3:
            vector3Targets = new Vector3[3];
            vector3Targets[0] = (Vector3)arguments[Keys.from];
            vector3Targets[1] = (Vector3)arguments[Keys.to];
            ApplySpeed(Vector3.Distance(vector3Targets[0], vector3Targets[1]));
            applyStep = StepValueVector3;
            break;
        // Colours and rectangles have no distance: speed is not read.
        case Words.color:
            colorTargets = new Color[1, 3];
            colorTargets[0, 0] = (Color)arguments[Keys.from];
            colorTargets[0, 1] = (Color)arguments[Keys.to];
            applyStep = StepValueColor;
            break;
        case Words.rect:
            rectTargets = new Rect[3];
            rectTargets[0] = (Rect)arguments[Keys.from];
            rectTargets[1] = (Rect)arguments[Keys.to];
            applyStep = StepValueRect;
            break;
        }
    }

    void StepValueFloat()
    {
        floatTargets[2] = easing(floatTargets[0], floatTargets[1], percentage);
        arguments[UpdateParamKey] = percentage == 1f ? floatTargets[1] : floatTargets[2];
    }

    void StepValueVector2()
    {
        Vector2 start = vector2Targets[0];
        Vector2 end = vector2Targets[1];
        vector2Targets[2] = new Vector2(easing(start.x, end.x, percentage), easing(start.y, end.y, percentage));
        arguments[UpdateParamKey] = percentage == 1f ? vector2Targets[1] : vector2Targets[2];
    }

    void StepValueVector3()
    {
        vector3Targets[2] = Ease(vector3Targets[0], vector3Targets[1], percentage);
        arguments[UpdateParamKey] = percentage == 1f ? vector3Targets[1] : vector3Targets[2];
    }

    void StepValueColor()
    {
        colorTargets[0, 2] = Ease(colorTargets[0, 0], colorTargets[0, 1], percentage);
        arguments[UpdateParamKey] = percentage == 1f ? colorTargets[0, 1] : colorTargets[0, 2];
    }

    void StepValueRect()
    {
        Rect start = rectTargets[0];
        Rect end = rectTargets[1];
        rectTargets[2] = new Rect(easing(start.x, end.x, percentage), easing(start.y, end.y, percentage),
                                  easing(start.width, end.width, percentage), easing(start.height, end.height, percentage));
        arguments[UpdateParamKey] = percentage == 1f ? rectTargets[1] : rectTargets[2];
    }

    Color Ease(Color start, Color end, float value)
    {
        return new Color(easing(start.r, end.r, value), easing(start.g, end.g, value), easing(start.b, end.b, value), easing(start.a, end.a, value));
    }
}
