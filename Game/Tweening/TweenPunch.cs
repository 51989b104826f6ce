using System.Collections;
using KorvaEngine;

// Punches swing the object along the damped punch curve, moving and turning it by the swing's
// change since the last step so that they add to other motion; scale punches set start + swing.
public partial class Tween
{
    public static void PunchPosition(GameObject target, Vector3 amount, float time)
    {
        PunchPosition(target, new ShortFormArgs(Keys.amount, amount, time));
    }

    public static void PunchPosition(GameObject target, Hashtable args)
    {
        LaunchPunch(target, args, Words.position);
    }

    public static void PunchRotation(GameObject target, Vector3 amount, float time)
    {
        PunchRotation(target, new ShortFormArgs(Keys.amount, amount, time));
    }

    public static void PunchRotation(GameObject target, Hashtable args)
    {
        LaunchPunch(target, args, Words.rotation);
    }

    public static void PunchScale(GameObject target, Vector3 amount, float time)
    {
        PunchScale(target, new ShortFormArgs(Keys.amount, amount, time));
    }

    public static void PunchScale(GameObject target, Hashtable args)
    {
        LaunchPunch(target, args, Words.scale);
    }

    // A punch always runs with the punch marker, whatever ease was given.
    static void LaunchPunch(GameObject target, Hashtable args, string variantWord)
    {
        args = NormalizeArgs(args);
        args[Keys.ease] = EaseType.punch.ToString();
        LaunchKind(target, args, Words.punch, variantWord);
    }

    // Elements: 0 the amount, 1 the current swing, 2 the previous swing (position and rotation)
    // or the start scale, 3 the start world angles (position).
    void PreparePunch()
    {
        vector3Targets = new Vector3[4];
        Vector3 amount = Vector3.zero;
        if (arguments.Contains(Keys.amount))
            amount = (Vector3)arguments[Keys.amount];
        switch (variant)
        {
        case Words.position:
            if (!arguments.Contains(Keys.amount))
                amount = PlusComponents(amount, 1f);
            vector3Targets[3] = transform.eulerAngles;
            applyStep = StepPunchPosition;
            break;
        case Words.rotation:
            amount = ComponentsOver(amount);
            applyStep = StepPunchRotation;
            break;
        case Words.scale:
            amount = ComponentsOver(amount);
            vector3Targets[2] = transform.localScale;
            applyStep = StepPunchScale;
            break;
        }
        vector3Targets[0] = amount;
    }

    // x, y and z given replace those components of the vector.
    Vector3 ComponentsOver(Vector3 vector)
    {
        if (arguments.Contains(Keys.x))
            vector.x = (float)arguments[Keys.x];
        if (arguments.Contains(Keys.y))
            vector.y = (float)arguments[Keys.y];
        if (arguments.Contains(Keys.z))
            vector.z = (float)arguments[Keys.z];
        return vector;
    }

    void Swing()
    {
        Vector3 amount = vector3Targets[0];
        Vector3 swing = vector3Targets[1];
        for (int axis = 0; axis < 3; ++axis)
        {
            if (amount[axis] > 0f)
                swing[axis] = PunchCurve(amount[axis], percentage);
            else if (amount[axis] < 0f)
                swing[axis] = -PunchCurve(Mathf.Abs(amount[axis]), percentage);
        }
        vector3Targets[1] = swing;
    }

    void StepPunchPosition()
    {
        preUpdate = transform.position;
        bool looks = arguments.Contains(Keys.lookat);
        Vector3 angles = transform.eulerAngles;
        if (looks)
            transform.eulerAngles = vector3Targets[3];
        Swing();
        transform.Translate(vector3Targets[1] - vector3Targets[2], (Space)space);
        vector3Targets[2] = vector3Targets[1];
        if (looks)
            transform.eulerAngles = angles;
        HandPositionToBody();
    }

    void StepPunchRotation()
    {
        preUpdate = transform.eulerAngles;
        Swing();
        transform.Rotate(vector3Targets[1] - vector3Targets[2], (Space)space);
        vector3Targets[2] = vector3Targets[1];
        HandRotationToBody();
    }

    void StepPunchScale()
    {
        Swing();
        transform.localScale = vector3Targets[2] + vector3Targets[1];
    }
}
