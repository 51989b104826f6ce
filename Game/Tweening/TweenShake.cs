using System.Collections;
using KorvaEngine;

// Shakes put the object back on its start every step and displace it by a fresh random offset
// that shrinks linearly to nothing; the curve plays no part.
public partial class Tween
{
    public static void ShakePosition(GameObject target, Vector3 amount, float time)
    {
        ShakePosition(target, new ShortFormArgs(Keys.amount, amount, time));
    }

    public static void ShakePosition(GameObject target, Hashtable args)
    {
        LaunchKind(target, NormalizeArgs(args), Words.shake, Words.position);
    }

    public static void ShakeScale(GameObject target, Vector3 amount, float time)
    {
        ShakeScale(target, new ShortFormArgs(Keys.amount, amount, time));
    }

    public static void ShakeScale(GameObject target, Hashtable args)
    {
        LaunchKind(target, NormalizeArgs(args), Words.shake, Words.scale);
    }

    public static void ShakeRotation(GameObject target, Vector3 amount, float time)
    {
        ShakeRotation(target, new ShortFormArgs(Keys.amount, amount, time));
    }

    public static void ShakeRotation(GameObject target, Hashtable args)
    {
        LaunchKind(target, NormalizeArgs(args), Words.shake, Words.rotation);
    }

    // amount, else the components x, y, z given, from zero.
    Vector3 ShakeAmount()
    {
        if (arguments.Contains(Keys.amount))
            return (Vector3)arguments[Keys.amount];
        return PlusComponents(Vector3.zero, 1f);
    }

    void PrepareShake()
    {
        vector3Targets = new Vector3[3];
        switch (variant)
        {
        case Words.position:
            vector3Targets[0] = isLocal ? transform.localPosition : transform.position;
            applyStep = StepShakePosition;
            break;
        case Words.scale:
            vector3Targets[0] = transform.localScale;
            applyStep = StepShakeScale;
            break;
        case Words.rotation:
            vector3Targets[0] = transform.eulerAngles;
            applyStep = StepShakeRotation;
            break;
        }
        vector3Targets[1] = ShakeAmount();
    }

    // The offset shrinks to nothing at percentage 1. A reversed ping-pong half completes at 0
    // and so keeps an offset of up to the full amount, as a reversed shake ends at full size.
    void DrawShakeOffset()
    {
        float share = 1f - percentage;
        Vector3 amount = vector3Targets[1];
        float x = KorvaEngine.Random.Range(-amount.x * share, amount.x * share);
        float y = KorvaEngine.Random.Range(-amount.y * share, amount.y * share);
        float z = KorvaEngine.Random.Range(-amount.z * share, amount.z * share);
        vector3Targets[2] = new Vector3(x, y, z);
    }

    void StepShakePosition()
    {
        preUpdate = transform.position;
        if (isLocal)
            transform.localPosition = vector3Targets[0];
        else
            transform.position = vector3Targets[0];
        DrawShakeOffset();
        if (isLocal)
            transform.localPosition += vector3Targets[2];
        else
            transform.position += vector3Targets[2];
        HandPositionToBody();
    }

    void StepShakeScale()
    {
        transform.localScale = vector3Targets[0];
        DrawShakeOffset();
        transform.localScale += vector3Targets[2];
    }

    void StepShakeRotation()
    {
        preUpdate = transform.eulerAngles;
        transform.eulerAngles = vector3Targets[0];
        DrawShakeOffset();
        transform.Rotate(vector3Targets[2], (Space)space);
        HandRotationToBody();
    }
}
