using KorvaEngine;

// A quadratic Bezier curve that keeps the point it computed last.
public class QuadraticBezier
{
    public Vector3 p0;
    public Vector3 p1;
    public Vector3 p2;
    public Vector3 lastPoint;

    public void Set(Vector3 start, Vector3 control, Vector3 end)
    {
        p0 = start;
        p1 = control;
        p2 = end;
    }

    public Vector3 Evaluate(float t)
    {
        float u = 1f - t;
        lastPoint = u * u * p0 + 2f * u * t * p1 + t * t * p2;
        return lastPoint;
    }

    // White lines through the points at 0, 1/60 ... 59/60.
    public void DrawGizmo()
    {
        GameUtil.DrawCurveGizmo(p0, Evaluate);
    }
}
