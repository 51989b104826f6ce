using System.Globalization;
using KorvaEngine;

// On the drop prefab: logs where it was placed, in the UI root's units.
public class PlacedReport : MonoBehaviour
{
    void Start()
    {
        Transform root = GameObject.Find("UI Root").transform;
        Vector3 p = root.InverseTransformPoint(transform.position);
        Debug.Log("probe placed frame " + Time.frameCount + " under " + transform.parent.name + " at " +
                  p.x.ToString("F1", CultureInfo.InvariantCulture) + " " + p.y.ToString("F1", CultureInfo.InvariantCulture));
    }
}
