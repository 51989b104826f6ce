using System;
using KorvaEngine;

// Paths as Catmull-Rom splines: a control-point array holds one phantom point before the first
// path point and one after the last. Measuring, placing and drawing build their control points
// anew on every call.
public partial class Tween
{
    // The control points of a running move along a path.
    public class PathSpline
    {
        public Vector3[] points;

        public PathSpline(Vector3[] controlPoints)
        {
            points = new Vector3[controlPoints.Length];
            Array.Copy(controlPoints, points, controlPoints.Length);
        }

        public Vector3 Interpolate(float t)
        {
            return Tween.Interpolate(points, t);
        }
    }

    const int SamplesPerPathPoint = 20;
    const string GizmoMode = "gizmo";
    const string OverlayMode = "overlay";

    // The path with a mirrored point at each end; a closed path wraps its ends instead.
    public static Vector3[] MakeControlPoints(Vector3[] path)
    {
        if (path.Length < 2)
            throw new IndexOutOfRangeException("A path needs at least two points; it has " + path.Length + ".");
        int n = path.Length;
        var controls = new Vector3[n + 2];
        Array.Copy(path, 0, controls, 1, n);
        controls[0] = controls[1] + (controls[1] - controls[2]);
        controls[n + 1] = controls[n] + (controls[n] - controls[n - 1]);
        if (controls[1] == controls[n])
        {
            var wrapped = new Vector3[controls.Length];
            Array.Copy(controls, wrapped, controls.Length);
            wrapped[0] = wrapped[n - 1];
            wrapped[n + 1] = wrapped[2];
            controls = wrapped;
        }
        return controls;
    }

    // The curve point at fraction t of the sections (not of the distance). A fraction outside
    // 0..1, or not a number, is clamped so that the sections looked at stay inside the array.
    public static Vector3 Interpolate(Vector3[] points, float t)
    {
        if (points.Length < 4)
            throw new IndexOutOfRangeException("A spline needs at least four control points; it has " + points.Length + ".");
        if (!(t > 0f))
            t = 0f;
        else if (t > 1f)
            t = 1f;
        int sections = points.Length - 3;
        int i = Math.Min((int)Mathf.Floor(t * sections), sections - 1);
        float u = t * sections - i;
        Vector3 a = points[i];
        Vector3 b = points[i + 1];
        Vector3 d = points[i + 2];
        Vector3 e = points[i + 3];
        return 0.5f * ((-a + 3f * b - 3f * d + e) * (u * u * u) + (2f * a - 5f * b + 4f * d - e) * (u * u) + (-a + d) * u + 2f * b);
    }

    static Vector3[] PositionsOf(Transform[] path)
    {
        var points = new Vector3[path.Length];
        for (int i = 0; i < path.Length; ++i)
            points[i] = path[i].position;
        return points;
    }

    // A copy of a Vector3[] path, or the positions of a Transform[] one (any other value is an
    // invalid cast).
    static Vector3[] PathPointsOf(object path)
    {
        if (path is Vector3[])
            return (Vector3[])((Vector3[])path).Clone();
        return PositionsOf((Transform[])path);
    }

    static float SampleFraction(int i, int samples)
    {
        return (float)((double)i / samples);
    }

    public static float PathLength(Vector3[] path)
    {
        Vector3[] controls = MakeControlPoints(path);
        Vector3 previous = Interpolate(controls, 0f);
        float length = 0f;
        int samples = SamplesPerPathPoint * path.Length;
        for (int i = 1; i <= samples; ++i)
        {
            Vector3 current = Interpolate(controls, SampleFraction(i, samples));
            length = (float)((double)length + Vector3.Distance(previous, current));
            previous = current;
        }
        return length;
    }

    public static float PathLength(Transform[] path)
    {
        return PathLength(PositionsOf(path));
    }

    public static Vector3 PathPoint(Vector3[] path, float fraction)
    {
        return Interpolate(MakeControlPoints(path), fraction);
    }

    public static Vector3 PathPoint(Transform[] path, float fraction)
    {
        return PathPoint(PositionsOf(path), fraction);
    }

    // The rotation is left as it is.
    public static void PlaceOnPath(Transform target, Vector3[] path, float fraction)
    {
        target.position = PathPoint(path, fraction);
    }

    public static void PlaceOnPath(Transform target, Transform[] path, float fraction)
    {
        PlaceOnPath(target, PositionsOf(path), fraction);
    }

    public static void PlaceOnPath(GameObject target, Vector3[] path, float fraction)
    {
        PlaceOnPath(target.transform, path, fraction);
    }

    public static void PlaceOnPath(GameObject target, Transform[] path, float fraction)
    {
        PlaceOnPath(target.transform, PositionsOf(path), fraction);
    }

    // The straight polyline through the points.
    public static void DrawLine(Vector3[] line) { DrawLineGizmos(line, Defaults.gizmoColor); }
    public static void DrawLine(Vector3[] line, Color color) { DrawLineGizmos(line, color); }
    public static void DrawLine(Transform[] line) { DrawLineGizmos(line, Defaults.gizmoColor); }
    public static void DrawLine(Transform[] line, Color color) { DrawLineGizmos(line, color); }

    public static void DrawLineGizmos(Vector3[] line) { DrawLineGizmos(line, Defaults.gizmoColor); }
    public static void DrawLineGizmos(Transform[] line) { DrawLineGizmos(line, Defaults.gizmoColor); }

    public static void DrawLineGizmos(Vector3[] line, Color color)
    {
        if (line.Length > 0)
            DrawLineSegments(line, color, GizmoMode);
    }

    public static void DrawLineGizmos(Transform[] line, Color color)
    {
        if (line.Length > 0)
            DrawLineSegments(PositionsOf(line), color, GizmoMode);
    }

    public static void DrawLineOverlay(Vector3[] line) { DrawLineOverlay(line, Defaults.gizmoColor); }
    public static void DrawLineOverlay(Transform[] line) { DrawLineOverlay(line, Defaults.gizmoColor); }

    public static void DrawLineOverlay(Vector3[] line, Color color)
    {
        if (line.Length > 0)
            DrawLineSegments(line, color, OverlayMode);
    }

    public static void DrawLineOverlay(Transform[] line, Color color)
    {
        if (line.Length > 0)
            DrawLineSegments(PositionsOf(line), color, OverlayMode);
    }

    // The curve through the points.
    public static void DrawPath(Vector3[] path) { DrawPathGizmos(path, Defaults.gizmoColor); }
    public static void DrawPath(Vector3[] path, Color color) { DrawPathGizmos(path, color); }
    public static void DrawPath(Transform[] path) { DrawPathGizmos(path, Defaults.gizmoColor); }
    public static void DrawPath(Transform[] path, Color color) { DrawPathGizmos(path, color); }

    public static void DrawPathGizmos(Vector3[] path) { DrawPathGizmos(path, Defaults.gizmoColor); }
    public static void DrawPathGizmos(Transform[] path) { DrawPathGizmos(path, Defaults.gizmoColor); }

    public static void DrawPathGizmos(Vector3[] path, Color color)
    {
        if (path.Length > 0)
            DrawPathSegments(path, color, GizmoMode);
    }

    public static void DrawPathGizmos(Transform[] path, Color color)
    {
        if (path.Length > 0)
            DrawPathSegments(PositionsOf(path), color, GizmoMode);
    }

    public static void DrawPathOverlay(Vector3[] path) { DrawPathOverlay(path, Defaults.gizmoColor); }
    public static void DrawPathOverlay(Transform[] path) { DrawPathOverlay(path, Defaults.gizmoColor); }

    public static void DrawPathOverlay(Vector3[] path, Color color)
    {
        if (path.Length > 0)
            DrawPathSegments(path, color, OverlayMode);
    }

    public static void DrawPathOverlay(Transform[] path, Color color)
    {
        if (path.Length > 0)
            DrawPathSegments(PositionsOf(path), color, OverlayMode);
    }

    // The overlay mode draws nothing.
    static void DrawLineSegments(Vector3[] points, Color color, string mode)
    {
        Gizmos.color = color;
        for (int i = 0; i < points.Length - 1; ++i)
        {
            if (mode == GizmoMode)
                Gizmos.DrawLine(points[i], points[i + 1]);
        }
    }

    static void DrawPathSegments(Vector3[] points, Color color, string mode)
    {
        Vector3[] controls = MakeControlPoints(points);
        Vector3 previous = Interpolate(controls, 0f);
        Gizmos.color = color;
        int samples = SamplesPerPathPoint * points.Length;
        for (int i = 1; i <= samples; ++i)
        {
            Vector3 current = Interpolate(controls, SampleFraction(i, samples));
            if (mode == GizmoMode)
                Gizmos.DrawLine(current, previous);
            previous = current;
        }
    }
}
