using System;
using System.Globalization;
using System.IO;
using System.Text;
using KorvaEngine;

// The widget half of the layout dumps that the end-to-end runs ask for with KORVA_LAYOUT_DUMP:
// the player tells this object the file of each touch-script screenshot after the frame's late
// update, and it writes every visible widget and every touch collider of the UI cameras as they
// are drawn in that frame: kind, screen rectangle (pixels, origin top-left), depth, panel and
// panel-manager level, a label's text with its printed text's extent, and whether it takes
// touches. Without the setting nothing is created.
public class UILayoutDump : MonoBehaviour
{
    public const string ObjectName = "UILayoutDump";
    const string Setting = "KORVA_LAYOUT_DUMP";

    static UILayoutDump sInstance;

    public static void AttachWhenRequested()
    {
        if (sInstance != null || string.IsNullOrEmpty(Environment.GetEnvironmentVariable(Setting)))
            return;
        GameObject go = new GameObject(ObjectName);
        DontDestroyOnLoad(go);
        sInstance = go.AddComponent<UILayoutDump>();
    }

    // The plugin message channel's argument: the file to write.
    public void DumpLayout(string path)
    {
        if (string.IsNullOrEmpty(path))
            return;
        try
        {
            File.WriteAllText(path, Describe(), new UTF8Encoding(false));
        }
        catch (Exception e)
        {
            Debug.LogError("UILayoutDump: " + path + " is not written: " + e.Message);
        }
    }

    static string Describe()
    {
        var sb = new StringBuilder();
        sb.Append("{\"screen\": [").Append(Screen.width.ToString(CultureInfo.InvariantCulture)).Append(", ")
          .Append(Screen.height.ToString(CultureInfo.InvariantCulture)).Append("],\n\"widgets\": [");
        bool first = true;
        foreach (KorvaEngine.Object found in FindObjectsOfType(typeof(UIWidget)))
        {
            UIWidget w = found as UIWidget;
            if (w == null || !w.enabled || !UITools.IsActiveInScene(w.gameObject) || !w.isVisible)
                continue;
            Camera cam = CameraFor(w.gameObject.layer);
            if (cam == null)
                continue;
            Rect rect;
            if (!GeometryRect(w, cam, out rect))
                continue;
            sb.Append(first ? "\n" : ",\n");
            first = false;
            sb.Append("  {\"kind\": ").Append(Quote(w.GetType().Name));
            sb.Append(", \"path\": ").Append(Quote(PathOf(w.gameObject)));
            sb.Append(", \"rect\": ").Append(RectText(rect));
            sb.Append(", \"depth\": ").Append(w.depth.ToString(CultureInfo.InvariantCulture));
            // Nearer the camera is drawn later: how panels stack.
            sb.Append(", \"z\": ").Append(Number(cam.WorldToViewportPoint(w.cachedTransform.position).z));
            sb.Append(", \"panel\": ").Append(Quote(w.panel != null ? PathOf(w.panel.gameObject) : ""));
            sb.Append(", \"level\": ").Append(ManagerLevel(w.cachedTransform).ToString(CultureInfo.InvariantCulture));
            sb.Append(", \"chain\": ").Append(Chain(w.cachedTransform));
            Vector4 border = w.border;
            if (w is UISlicedSprite && border != Vector4.zero)
            {
                float left = ParentLength(w.cachedTransform, border.x, cam), bottom = ParentLength(w.cachedTransform, border.y, cam);
                float right = ParentLength(w.cachedTransform, border.z, cam), top = ParentLength(w.cachedTransform, border.w, cam);
                sb.Append(", \"inner\": ").Append(RectText(Rect.MinMaxRect(rect.xMin + left, rect.yMin + top, rect.xMax - right,
                                                                             rect.yMax - bottom)));
            }
            UILabel label = w as UILabel;
            if (label != null)
            {
                sb.Append(", \"text\": ").Append(Quote(label.text));
                sb.Append(", \"printed\": ").Append(Quote(label.printedText ?? ""));
                if (label.lineWidth > 0)
                    sb.Append(", \"lineWidth\": ").Append(Number(ParentLength(label.cachedTransform, label.lineWidth, cam)));
            }
            sb.Append("}");
        }
        sb.Append("\n],\n\"pressables\": [");
        first = true;
        foreach (KorvaEngine.Object found in FindObjectsOfType(typeof(Collider)))
        {
            Collider c = found as Collider;
            if (c == null || !c.enabled || !UITools.IsActiveInScene(c.gameObject))
                continue;
            UICamera ui = UICamera.FindCameraForLayer(c.gameObject.layer);
            if (ui == null || !ui.enabled || ((int)ui.eventReceiverMask & (1 << c.gameObject.layer)) == 0)
                continue;
            Rect rect = BoundsRect(c.bounds, ui.cachedCamera);
            sb.Append(first ? "\n" : ",\n");
            first = false;
            sb.Append("  {\"path\": ").Append(Quote(PathOf(c.gameObject)));
            sb.Append(", \"rect\": ").Append(RectText(rect));
            sb.Append(", \"widget\": ").Append(c.GetComponentInChildren<UIWidget>() != null ? "true" : "false");
            UIPanel panel = UITools.FindComponentUpwards<UIPanel>(c.gameObject);
            if (panel != null && panel.clipping != UIDrawCall.Clipping.None)
                sb.Append(", \"clip\": ").Append(RectText(ClipRect(panel, ui.cachedCamera)));
            sb.Append(", \"level\": ").Append(ManagerLevel(c.transform).ToString(CultureInfo.InvariantCulture));
            sb.Append(", \"chain\": ").Append(Chain(c.transform));
            sb.Append("}");
        }
        sb.Append("\n]}\n");
        return sb.ToString();
    }

    static string PathOf(GameObject go)
    {
        Transform t = go.transform;
        string path = t.name;
        for (t = t.parent; t != null; t = t.parent)
            path = t.name + "/" + path;
        return path;
    }

    // The object's and its ancestors' instance ids, itself first: list rows share their names.
    static string Chain(Transform t)
    {
        var sb = new StringBuilder("[");
        for (bool first = true; t != null; t = t.parent, first = false)
            sb.Append(first ? "" : ", ").Append(t.gameObject.GetInstanceID().ToString(CultureInfo.InvariantCulture));
        return sb.Append("]").ToString();
    }

    static Camera CameraFor(int layer)
    {
        UICamera ui = UICamera.FindCameraForLayer(layer);
        return ui != null ? ui.cachedCamera : null;
    }

    // The panel manager's level roots are named by their number under an anchor (or the UI
    // camera); -1 for a widget outside them.
    static int ManagerLevel(Transform t)
    {
        for (; t != null; t = t.parent)
        {
            Transform parent = t.parent;
            int level;
            if (parent != null && int.TryParse(t.name, NumberStyles.None, CultureInfo.InvariantCulture, out level) &&
                (parent.GetComponent<UIAnchor>() != null || parent.GetComponent<UICamera>() != null))
                return level;
        }
        return -1;
    }

    static bool GeometryRect(UIWidget w, Camera cam, out Rect rect)
    {
        rect = new Rect();
        UIGeometry geometry = w.geometry;
        if (geometry == null || geometry.verts.size == 0)
            return false;
        Matrix4x4 toWorld = w.cachedTransform.localToWorldMatrix;
        float xMin = float.MaxValue, yMin = float.MaxValue, xMax = float.MinValue, yMax = float.MinValue;
        for (int i = 0; i < geometry.verts.size; ++i)
        {
            Vector3 p = ToScreen(cam, toWorld.MultiplyPoint3x4(geometry.verts.buffer[i]));
            xMin = Mathf.Min(xMin, p.x);
            xMax = Mathf.Max(xMax, p.x);
            yMin = Mathf.Min(yMin, p.y);
            yMax = Mathf.Max(yMax, p.y);
        }
        rect = Rect.MinMaxRect(xMin, yMin, xMax, yMax);
        return true;
    }

    static Rect BoundsRect(Bounds b, Camera cam)
    {
        Vector3 a = ToScreen(cam, b.min), z = ToScreen(cam, b.max);
        return Rect.MinMaxRect(Mathf.Min(a.x, z.x), Mathf.Min(a.y, z.y), Mathf.Max(a.x, z.x), Mathf.Max(a.y, z.y));
    }

    static Rect ClipRect(UIPanel panel, Camera cam)
    {
        Vector4 r = panel.clipRange;
        Transform t = panel.cachedTransform;
        Vector3 a = ToScreen(cam, t.TransformPoint(new Vector3(r.x - r.z * 0.5f, r.y - r.w * 0.5f, 0f)));
        Vector3 z = ToScreen(cam, t.TransformPoint(new Vector3(r.x + r.z * 0.5f, r.y + r.w * 0.5f, 0f)));
        return Rect.MinMaxRect(Mathf.Min(a.x, z.x), Mathf.Min(a.y, z.y), Mathf.Max(a.x, z.x), Mathf.Max(a.y, z.y));
    }

    // A length along the parent's x axis, in screen pixels.
    static float ParentLength(Transform t, float length, Camera cam)
    {
        Transform parent = t.parent;
        Vector3 a = parent != null ? parent.TransformPoint(Vector3.zero) : Vector3.zero;
        Vector3 b = parent != null ? parent.TransformPoint(new Vector3(length, 0f, 0f)) : new Vector3(length, 0f, 0f);
        return Vector3.Distance(ToScreen(cam, a), ToScreen(cam, b));
    }

    static Vector3 ToScreen(Camera cam, Vector3 world)
    {
        Vector3 p = cam.WorldToScreenPoint(world);
        p.y = Screen.height - p.y;
        p.z = 0f;
        return p;
    }

    static string RectText(Rect r)
    {
        return "[" + Number(r.xMin) + ", " + Number(r.yMin) + ", " + Number(r.xMax) + ", " + Number(r.yMax) + "]";
    }

    static string Number(float value)
    {
        return (Mathf.Round(value * 10f) / 10f).ToString("0.0", CultureInfo.InvariantCulture);
    }

    static string Quote(string text)
    {
        var sb = new StringBuilder("\"");
        foreach (char c in text ?? "")
        {
            if (c == '"' || c == '\\')
                sb.Append('\\').Append(c);
            else if (c < ' ')
                sb.Append("\\u").Append(((int)c).ToString("x4", CultureInfo.InvariantCulture));
            else
                sb.Append(c);
        }
        return sb.Append('"').ToString();
    }
}
