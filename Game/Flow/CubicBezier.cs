using KorvaEngine;

public class CubicBezier
{
    public Vector3 p0;
    public Vector3 p1;
    public Vector3 p2;
    public Vector3 p3;

    public void Set(Vector3 start, Vector3 control1, Vector3 control2, Vector3 end)
    {
        p0 = start;
        p1 = control1;
        p2 = control2;
        p3 = end;
    }

    public Vector3 Evaluate(float t)
    {
        float u = 1f - t;
        return u * u * u * p0 + 3f * u * u * t * p1 + 3f * u * t * t * p2 + t * t * t * p3;
    }

    // White lines through the points at 0, 1/60 ... 59/60.
    public void DrawGizmo()
    {
        GameUtil.DrawCurveGizmo(p0, Evaluate);
    }
}
