using System.Text;
using KorvaEngine;

// The kit's shared pure functions: index and angle wrapping, colour packing and hexadecimal text,
// pixel and texture-coordinate rectangles, the half-pixel offset, keeping content inside an area,
// frame-rate independent springs and damping, and the pointer's distance to a widget's quad.
// The springs work in whole milliseconds (at most 1000 per call), so one long step and several
// short ones of the same total give the same result.
public static class UIMath
{
    const float InverseByte = 1f / 255f;

    public static float LerpUnclamped(float from, float to, float factor)
    {
        return from * (1f - factor) + to * factor;
    }

    public static int ClampToIndex(int value, int max)
    {
        return value < 0 ? 0 : (value < max ? value : max - 1);
    }

    public static int WrapIndex(int value, int max)
    {
        if (max < 1)
            return 0;
        while (value < 0)
            value += max;
        while (value >= max)
            value -= max;
        return value;
    }

    public static float NormalizeAngle(float angle)
    {
        while (angle > 180f)
            angle -= 360f;
        while (angle < -180f)
            angle += 360f;
        return angle;
    }

    public static float Fraction(float value)
    {
        return value - Mathf.FloorToInt(value);
    }

    public static int HexDigitValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return 15;
    }

    public static char HexDigitChar(int n)
    {
        if (n > 15)
            return 'F';
        if (n >= 10)
            return (char)(n + 55);
        return (char)(n + 48);
    }

    public static string ToHexString(int n)
    {
        return (n & 0xFFFFFF).ToString("X6");
    }

    // Channels are not clamped: one outside 0..1 spills into its neighbours' bytes.
    public static int PackColor(Color c)
    {
        int packed = Mathf.RoundToInt(c.r * 255f) << 24;
        packed |= Mathf.RoundToInt(c.g * 255f) << 16;
        packed |= Mathf.RoundToInt(c.b * 255f) << 8;
        packed |= Mathf.RoundToInt(c.a * 255f);
        return packed;
    }

    public static Color UnpackColor(int v)
    {
        return new Color(((v >> 24) & 255) * InverseByte, ((v >> 16) & 255) * InverseByte,
                         ((v >> 8) & 255) * InverseByte, (v & 255) * InverseByte);
    }

    public static Color UnpackColor(uint v)
    {
        return UnpackColor((int)v);
    }

    public static string ToBinaryString(int value, int bits)
    {
        var text = new StringBuilder();
        for (int i = bits; i > 0;)
        {
            if (i == 8 || i == 16 || i == 24)
                text.Append(UILiterals.BinaryGroupSeparator);
            --i;
            text.Append((value & (1 << (i & 31))) != 0 ? '1' : '0');
        }
        return text.ToString();
    }

    // Pixel rectangles count rows from the top, texture coordinates from the bottom.
    public static Rect PixelRectToUV(Rect r, int width, int height)
    {
        if (width == 0 || height == 0)
            return r;
        float left = r.xMin / width;
        float right = r.xMax / width;
        float bottom = 1f - r.yMax / height;
        float top = 1f - r.yMin / height;
        return Rect.MinMaxRect(left, bottom, right, top);
    }

    public static Rect UVRectToPixels(Rect r, int width, int height, bool round)
    {
        float left = r.xMin * width;
        float right = r.xMax * width;
        float top = (1f - r.yMax) * height;
        float bottom = (1f - r.yMin) * height;
        if (round)
        {
            left = Mathf.RoundToInt(left);
            right = Mathf.RoundToInt(right);
            top = Mathf.RoundToInt(top);
            bottom = Mathf.RoundToInt(bottom);
        }
        return Rect.MinMaxRect(left, top, right, bottom);
    }

    public static Rect RoundRectEdges(Rect r)
    {
        r.xMin = Mathf.RoundToInt(r.xMin);
        r.yMin = Mathf.RoundToInt(r.yMin);
        r.xMax = Mathf.RoundToInt(r.xMax);
        r.yMax = Mathf.RoundToInt(r.yMax);
        return r;
    }

    public static Rect SnapUVRectToPixels(Rect r, int width, int height)
    {
        return PixelRectToUV(RoundRectEdges(UVRectToPixels(r, width, height, true)), width, height);
    }

    // The platforms whose texel centres lie half a pixel off.
    static bool HasHalfPixelOffset()
    {
        int platform = (int)Application.platform;
        return platform == 2 || platform == 5 || platform == 7 || platform == 10;
    }

    public static Vector3 HalfPixelOffset(Vector3 p)
    {
        if (HasHalfPixelOffset())
        {
            p.x -= 0.5f;
            p.y += 0.5f;
        }
        return p;
    }

    public static Vector3 HalfPixelOffset(Vector3 p, Vector3 scale)
    {
        if (HasHalfPixelOffset())
        {
            if (Mathf.RoundToInt(scale.x) == (Mathf.RoundToInt(scale.x * 0.5f) << 1))
                p.x -= 0.5f;
            if (Mathf.RoundToInt(scale.y) == (Mathf.RoundToInt(scale.y * 0.5f) << 1))
                p.y += 0.5f;
        }
        return p;
    }

    public static Vector2 KeepInsideOffset(Vector2 minRect, Vector2 maxRect, Vector2 minArea, Vector2 maxArea)
    {
        return new Vector2(KeepInside(minRect.x, maxRect.x, minArea.x, maxArea.x),
                           KeepInside(minRect.y, maxRect.y, minArea.y, maxArea.y));
    }

    // Content wider than the area is allowed to move only as far as keeps the area covered.
    static float KeepInside(float minRect, float maxRect, float minArea, float maxArea)
    {
        float content = maxRect - minRect;
        float area = maxArea - minArea;
        if (content > area)
        {
            float diff = content - area;
            minArea -= diff;
            maxArea += diff;
        }
        float offset = 0f;
        if (minRect < minArea)
            offset += minArea - minRect;
        if (maxRect > maxArea)
            offset -= maxRect - maxArea;
        return offset;
    }

    // The closed form of decaying the velocity every millisecond: the distance moved, and the
    // velocity decayed in place. Strength lies strictly between 0 and 1000.
    public static Vector3 DampenVelocity(ref Vector3 velocity, float strength, float deltaTime)
    {
        float factor;
        float total = Dampening(strength, deltaTime, out factor);
        Vector3 result = velocity * factor;
        velocity *= total;
        return result * 0.06f;
    }

    public static Vector2 DampenVelocity(ref Vector2 velocity, float strength, float deltaTime)
    {
        float factor;
        float total = Dampening(strength, deltaTime, out factor);
        Vector2 result = velocity * factor;
        velocity *= total;
        return result * 0.06f;
    }

    static float Dampening(float strength, float deltaTime, out float distanceFactor)
    {
        if (deltaTime > 1f)
            deltaTime = 1f;
        float dampening = 1f - strength * 0.001f;
        int ms = Mathf.RoundToInt(deltaTime * 1000f);
        float total = Mathf.Pow(dampening, ms);
        distanceFactor = (total - 1f) / Mathf.Log(dampening);
        return total;
    }

    public static float SpringFactor(float strength, float deltaTime)
    {
        if (deltaTime > 1f)
            deltaTime = 1f;
        int ms = Mathf.RoundToInt(deltaTime * 1000f);
        float step = strength * 0.001f;
        float f = 0f;
        for (int i = 0; i < ms; ++i)
            f = Mathf.Lerp(f, 1f, step);
        return f;
    }

    public static float SpringTowards(float from, float to, float strength, float deltaTime)
    {
        if (deltaTime > 1f)
            deltaTime = 1f;
        int ms = Mathf.RoundToInt(deltaTime * 1000f);
        float step = strength * 0.001f;
        for (int i = 0; i < ms; ++i)
            from = Mathf.Lerp(from, to, step);
        return from;
    }

    public static Vector2 SpringTowards(Vector2 from, Vector2 to, float strength, float deltaTime)
    {
        return Vector2.Lerp(from, to, SpringFactor(strength, deltaTime));
    }

    public static Vector3 SpringTowards(Vector3 from, Vector3 to, float strength, float deltaTime)
    {
        return Vector3.Lerp(from, to, SpringFactor(strength, deltaTime));
    }

    public static Quaternion SpringTowards(Quaternion from, Quaternion to, float strength, float deltaTime)
    {
        return Quaternion.Slerp(from, to, SpringFactor(strength, deltaTime));
    }

    public static float StepAngleTowards(float from, float to, float maxAngle)
    {
        float d = NormalizeAngle(to - from);
        if (maxAngle < Mathf.Abs(d))
            d = maxAngle * Mathf.Sign(d);
        return from + d;
    }

    public static float DistanceToSegment(Vector2 point, Vector2 a, Vector2 b)
    {
        float l2 = (b - a).sqrMagnitude;
        if (l2 == 0f)
            return (point - a).magnitude;
        float t = Vector2.Dot(point - a, b - a) / l2;
        if (t < 0f)
            return (point - a).magnitude;
        if (t > 1f)
            return (point - b).magnitude;
        return (point - (a + t * (b - a))).magnitude;
    }

    public static float DistanceToQuad(Vector2[] corners, Vector2 point)
    {
        // Crossing count; the first pass pairs corner 0 with itself and never counts.
        bool inside = false;
        for (int i = 0, j = 4; i < 5; j = i, ++i)
        {
            Vector2 a = corners[WrapIndex(i, 4)];
            Vector2 b = corners[WrapIndex(j, 4)];
            if ((point.y < a.y) != (point.y < b.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        if (inside)
            return 0f;
        float best = -1f;
        for (int i = 0; i < 4; ++i)
        {
            float d = DistanceToSegment(point, corners[i], corners[WrapIndex(i + 1, 4)]);
            if (d < best || best < 0f)
                best = d;
        }
        return best;
    }

    public static float DistanceToQuad(Vector3[] worldCorners, Vector2 point, Camera cam)
    {
        var screen = new Vector2[4];
        for (int i = 0; i < 4; ++i)
        {
            Vector3 p = cam.WorldToScreenPoint(worldCorners[i]);
            screen[i] = new Vector2(p.x, p.y);
        }
        return DistanceToQuad(screen, point);
    }

    // Widget helpers.

    // Top-left, bottom-left, bottom-right and top-right, padding included, in world space.
    public static Vector3[] GetWidgetCorners(UIWidget w)
    {
        Vector2 size = w.relativeSize;
        Vector2 offset = w.pivotOffset;
        Vector4 pad = w.relativePadding;
        float x0 = offset.x * size.x - pad.x;
        float y0 = offset.y * size.y + pad.y;
        float x1 = x0 + size.x + pad.x + pad.z;
        float y1 = y0 - size.y - pad.y - pad.w;
        Transform t = w.cachedTransform;
        return new[] { t.TransformPoint(x0, y0, 0f), t.TransformPoint(x0, y1, 0f),
                       t.TransformPoint(x1, y1, 0f), t.TransformPoint(x1, y0, 0f) };
    }

    // The widget's quad in its own space, padding left out.
    static void GetQuadCorners(UIWidget w, Vector3[] corners)
    {
        Vector2 size = w.relativeSize;
        Vector2 offset = w.pivotOffset;
        float cx = (offset.x + 0.5f) * size.x;
        float cy = (offset.y - 0.5f) * size.y;
        Vector2 half = size * 0.5f;
        corners[0] = new Vector3(cx - half.x, cy - half.y, 0f);
        corners[1] = new Vector3(cx - half.x, cy + half.y, 0f);
        corners[2] = new Vector3(cx + half.x, cy - half.y, 0f);
        corners[3] = new Vector3(cx + half.x, cy + half.y, 0f);
    }

    public static Bounds GetWidgetBoundsWorld(Transform t)
    {
        UIWidget[] widgets = t.GetComponentsInChildren<UIWidget>();
        if (widgets.Length == 0)
            return new Bounds(t.position, Vector3.zero);
        Vector3 min, max;
        EncloseWidgets(widgets, Matrix4x4.identity, out min, out max);
        var b = new Bounds(min, Vector3.zero);
        b.Encapsulate(max);
        return b;
    }

    public static Bounds GetWidgetBoundsLocal(Transform root, Transform child)
    {
        UIWidget[] widgets = child.GetComponentsInChildren<UIWidget>();
        Vector3 min, max;
        // No root is the scene root: the space is the world's (a control at the top of the scene
        // measured against its missing parent).
        Matrix4x4 toSpace = root != null ? root.worldToLocalMatrix : Matrix4x4.identity;
        if (widgets.Length > 0 && EncloseWidgets(widgets, toSpace, out min, out max))
        {
            var b = new Bounds(min, Vector3.zero);
            b.Encapsulate(max);
            return b;
        }
        return new Bounds(Vector3.zero, Vector3.zero);
    }

    // The smallest and largest corner of the enabled widgets, in the space the matrix takes world
    // positions to; false when no widget is enabled.
    static bool EncloseWidgets(UIWidget[] widgets, Matrix4x4 toSpace, out Vector3 min, out Vector3 max)
    {
        min = new Vector3(float.MaxValue, float.MaxValue, float.MaxValue);
        max = new Vector3(-float.MaxValue, -float.MaxValue, -float.MaxValue);
        var corners = new Vector3[4];
        bool used = false;
        for (int i = 0; i < widgets.Length; ++i)
        {
            UIWidget w = widgets[i];
            if (!w.enabled)
                continue;
            GetQuadCorners(w, corners);
            for (int j = 0; j < 4; ++j)
            {
                Vector3 v = toSpace.MultiplyPoint3x4(w.cachedTransform.TransformPoint(corners[j]));
                max = Vector3.Max(v, max);
                min = Vector3.Min(v, min);
            }
            used = true;
        }
        return used;
    }

    public static Bounds GetWidgetBoundsLocal(Transform t)
    {
        return GetWidgetBoundsLocal(t, t);
    }

    // Sprite helpers.

    // The area inside a sliced sprite's border, in root's local space; the widget's box for any
    // other type.
    public static Bounds GetSpriteInnerBoundsLocal(Transform root, UISprite sprite)
    {
        Transform t = sprite.cachedTransform;
        if (sprite.type != UISprite.Type.Sliced)
            return GetWidgetBoundsLocal(root, t);
        Matrix4x4 toLocal = root.worldToLocalMatrix;
        Vector2 size = sprite.relativeSize;
        Vector2 offset = sprite.pivotOffset;
        float cx = (offset.x + 0.5f) * size.x;
        float cy = (offset.y - 0.5f) * size.y;
        Vector2 half = size * 0.5f;
        Vector3 s = t.localScale;
        Vector4 b = sprite.border;
        if (s.x != 0f)
        {
            b.x /= s.x;
            b.z /= s.x;
        }
        if (s.y != 0f)
        {
            b.y /= s.y;
            b.w /= s.y;
        }
        float left = cx - half.x + b.x;
        float right = cx + half.x - b.z;
        float bottom = cy - half.y + b.y;
        float top = cy + half.y - b.w;
        var box = new Bounds(toLocal.MultiplyPoint3x4(t.TransformPoint(left, bottom, 0f)), Vector3.zero);
        box.Encapsulate(toLocal.MultiplyPoint3x4(t.TransformPoint(left, top, 0f)));
        box.Encapsulate(toLocal.MultiplyPoint3x4(t.TransformPoint(right, top, 0f)));
        box.Encapsulate(toLocal.MultiplyPoint3x4(t.TransformPoint(right, bottom, 0f)));
        return box;
    }
}
