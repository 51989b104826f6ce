using KorvaEngine;

// Rotations as Euler angles in degrees: to given angles the shorter way, or by added angles
// (add: degrees, by: turns). With a rigid body the step puts the rotation back and hands the new
// one to the body.
public partial class Tween
{
    void HandRotationToBody()
    {
        postUpdate = transform.eulerAngles;
        if (!usesPhysics)
            return;
        transform.eulerAngles = preUpdate;
        rigidbody.MoveRotation(Quaternion.Euler(postUpdate));
    }

    void PrepareRotateTo()
    {
        vector3Targets = new Vector3[3];
        vector3Targets[0] = vector3Targets[1] = isLocal ? transform.localEulerAngles : transform.eulerAngles;
        vector3Targets[1] = VectorFromArgs(arguments, Keys.rotation, vector3Targets[1], source => source.eulerAngles);
        Vector3 start = vector3Targets[0];
        Vector3 end = vector3Targets[1];
        vector3Targets[1] = new Vector3(ShortestAngleLerp(start.x, end.x, 1f), ShortestAngleLerp(start.y, end.y, 1f),
                                        ShortestAngleLerp(start.z, end.z, 1f));
        ApplySpeed(Vector3.Distance(vector3Targets[0], vector3Targets[1]));
    }

    void StepRotateTo()
    {
        preUpdate = transform.eulerAngles;
        vector3Targets[2] = Ease(vector3Targets[0], vector3Targets[1], percentage);
        SetRotation(Quaternion.Euler(vector3Targets[2]));
        if (percentage == 1f)
            SetRotation(Quaternion.Euler(vector3Targets[1]));
        HandRotationToBody();
    }

    void SetRotation(Quaternion rotation)
    {
        if (isLocal)
            transform.localRotation = rotation;
        else
            transform.rotation = rotation;
    }

    void BeginRotateByTargets()
    {
        vector3Targets = new Vector3[4];
        vector3Targets[0] = vector3Targets[1] = vector3Targets[3] = transform.eulerAngles;
    }

    void PrepareRotateAdd()
    {
        BeginRotateByTargets();
        if (arguments.Contains(Keys.amount))
            vector3Targets[1] += (Vector3)arguments[Keys.amount];
        else
            vector3Targets[1] = PlusComponents(vector3Targets[1], 1f);
        ApplySpeed(Vector3.Distance(vector3Targets[0], vector3Targets[1]));
    }

    void PrepareRotateBy()
    {
        BeginRotateByTargets();
        if (arguments.Contains(Keys.amount))
            vector3Targets[1] += Vector3.Scale((Vector3)arguments[Keys.amount], new Vector3(360f, 360f, 360f));
        else
            vector3Targets[1] = PlusComponents(vector3Targets[1], 360f);
        ApplySpeed(Vector3.Distance(vector3Targets[0], vector3Targets[1]));
    }

    // The rotation grows by the increment of the eased angles, so turns beyond 360 degrees are
    // made in full and rotations made by other code in between remain.
    void StepRotateBy()
    {
        preUpdate = transform.eulerAngles;
        vector3Targets[2] = Ease(vector3Targets[0], vector3Targets[1], percentage);
        transform.Rotate(vector3Targets[2] - vector3Targets[3], (Space)space);
        vector3Targets[3] = vector3Targets[2];
        HandRotationToBody();
    }
}
