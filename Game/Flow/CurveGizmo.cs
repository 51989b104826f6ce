using KorvaEngine;

// Draws, for inspection, the quadratic curve from a start point through this object to a target.
public class CurveGizmo : MonoBehaviour
{
    public GameObject target;
    public QuadraticBezier curve = new QuadraticBezier();
    public Vector3 startPoint = Vector3.zero;

    void Update()
    {
        if (target != null)
            curve.Set(startPoint, transform.position, target.transform.position);
    }

    void OnDrawGizmos()
    {
        if (target != null)
            curve.DrawGizmo();
    }
}
