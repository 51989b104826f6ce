using KorvaEngine;

// A cubic Bezier path given by its ends and their handles (each handle relative to its end), with
// the polynomial's coefficients kept until one of the four changes.
public class CubicBezierPath
{
    public Vector3 start;
    public Vector3 startHandle;
    public Vector3 endHandle;
    public Vector3 end;

    Vector3 cachedStart;
    Vector3 cachedStartHandle;
    Vector3 cachedEndHandle;
    Vector3 cachedEnd;
    Vector3 a;
    Vector3 b;
    Vector3 c;

    public void Set(Vector3 startPoint, Vector3 startHandleOffset, Vector3 endHandleOffset, Vector3 endPoint)
    {
        start = startPoint;
        startHandle = startHandleOffset;
        endHandle = endHandleOffset;
        end = endPoint;
    }

    public Vector3 Evaluate(float t)
    {
        if (start != cachedStart || startHandle != cachedStartHandle || endHandle != cachedEndHandle || end != cachedEnd)
        {
            c = 3f * startHandle;
            b = 3f * ((end + endHandle) - (start + startHandle)) - c;
            a = end - start - c - b;
            cachedStart = start;
            cachedStartHandle = startHandle;
            cachedEndHandle = endHandle;
            cachedEnd = end;
        }
        return a * (t * t * t) + b * (t * t) + c * t + start;
    }
}
