using System.Collections;
using KorvaEngine;

// Look tweens turn the object until it faces a point or object: the end facing comes from letting
// the engine face the target once, undone before anything shows; every angle turns the short way.
public partial class Tween
{
    public static void LookTo(GameObject target, Vector3 lookAt, float time)
    {
        LookTo(target, new ShortFormArgs(Keys.lookat, lookAt, time));
    }

    public static void LookTo(GameObject target, Hashtable args)
    {
        args = NormalizeArgs(args);
        var looked = args.Contains(Keys.lookat) ? args[Keys.lookat] as Transform : null;
        if (looked != null)
        {
            args[Keys.position] = looked.position;
            args[Keys.rotation] = looked.eulerAngles;
        }
        LaunchKind(target, args, Words.look, Words.to);
    }

    public static void LookFrom(GameObject target, Vector3 lookAt, float time)
    {
        LookFrom(target, new ShortFormArgs(Keys.lookat, lookAt, time));
    }

    // Faces the target at once and rotates back to the facing the object had.
    public static void LookFrom(GameObject target, Hashtable args)
    {
        args = NormalizeArgs(args);
        Transform transform = target.transform;
        Vector3 current = transform.eulerAngles;
        FaceLookTarget(transform, args);
        int axis = AxisOf(args);
        if (axis >= 0)
        {
            Vector3 turned = transform.eulerAngles;
            Vector3 kept = current;
            kept[axis] = turned[axis];
            transform.eulerAngles = kept;
        }
        args[Keys.rotation] = current;
        LaunchKind(target, args, Words.rotate, Words.to);
    }

    // The axis word as an index, -1 for none or another text.
    static int AxisOf(Hashtable args)
    {
        if (!args.Contains(Keys.axis))
            return -1;
        switch ((string)args[Keys.axis])
        {
        case Keys.x:
            return 0;
        case Keys.y:
            return 1;
        case Keys.z:
            return 2;
        default:
            return -1;
        }
    }

    // A destroyed transform, or a value that is neither a transform nor a point, turns nothing.
    static void FaceLookTarget(Transform transform, Hashtable args)
    {
        Vector3 up = args.Contains(Keys.up) ? (Vector3)args[Keys.up] : Defaults.up;
        object lookAt = args[Keys.lookat];
        if (lookAt is Transform)
        {
            if ((Transform)lookAt != null)
                transform.LookAt((Transform)lookAt, up);
        }
        else if (lookAt is Vector3)
            transform.LookAt((Vector3)lookAt, up);
    }

    void PrepareLook()
    {
        vector3Targets = new Vector3[3];
        Vector3 worldAngles = transform.eulerAngles;
        vector3Targets[0] = isLocal ? transform.localEulerAngles : transform.eulerAngles;
        if (arguments.Contains(Keys.lookat))
            FaceLookTarget(transform, arguments);
        else
            Dispose();
        vector3Targets[1] = isLocal ? transform.localEulerAngles : transform.eulerAngles;
        transform.eulerAngles = worldAngles;
        int axis = AxisOf(arguments);
        if (axis >= 0)
        {
            Vector3 end = vector3Targets[0];
            end[axis] = vector3Targets[1][axis];
            vector3Targets[1] = end;
        }
        vector3Targets[1] = new Vector3(ShortestAngleLerp(vector3Targets[0].x, vector3Targets[1].x, 1f),
                                        ShortestAngleLerp(vector3Targets[0].y, vector3Targets[1].y, 1f),
                                        ShortestAngleLerp(vector3Targets[0].z, vector3Targets[1].z, 1f));
        ApplySpeed(Vector3.Distance(vector3Targets[0], vector3Targets[1]));
    }

    void StepLook()
    {
        vector3Targets[2] = Ease(vector3Targets[0], vector3Targets[1], percentage);
        if (isLocal)
            transform.localRotation = Quaternion.Euler(vector3Targets[2]);
        else
            transform.rotation = Quaternion.Euler(vector3Targets[2]);
    }
}
