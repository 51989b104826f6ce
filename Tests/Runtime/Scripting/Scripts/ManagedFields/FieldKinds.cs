using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using KorvaEngine;

// One field of every stored kind, filled with known values by Fill and listed by Describe.
public class FieldKinds : MonoBehaviour
{
    public bool flag;
    public int number;
    public byte small;
    public float ratio;
    public double precise;
    public string text;
    public string nothing;
    public Vector2 v2;
    public Vector3 v3;
    public Vector4 v4;
    public Rect area;
    public Quaternion rotation;
    public Matrix4x4 matrix;
    public Bounds box;
    public Color tint;
    public Color32 packed;
    public LayerMask mask;
    public Mood mood;
    public Level level;
    public Transform target;
    public FieldKinds partner;
    public RectOffset offset;
    public GUIStyle style;
    public Item item;
    public int[] numbers;
    public List<float> ratios;
    public bool[] flags;
    public List<string> names;
    public Vector3[] points;
    public Color32[] colours;
    public List<Item> items;
    public Transform[] targets;
    public RectOffset[] offsets;
    public List<GUIStyle> styles;
    public Mood[] moods;

    public static void Fill(FieldKinds f, Transform target, FieldKinds partner)
    {
        f.flag = true;
        f.number = -7;
        f.small = 200;
        f.ratio = 0.25f;
        f.precise = 2.5;
        f.text = "h\u00e9llo";
        f.nothing = null;
        f.v2 = new Vector2(1f, 2f);
        f.v3 = new Vector3(3f, 4f, 5f);
        f.v4 = new Vector4(6f, 7f, 8f, 9f);
        f.area = new Rect(10f, 11f, 12f, 13f);
        f.rotation = new Quaternion(0f, 0f, 0.6f, 0.8f);
        f.matrix = Matrix4x4.identity;
        f.matrix[0, 3] = 5f;
        f.matrix[2, 1] = 6f;
        f.box = new Bounds(new Vector3(1f, 1f, 1f), new Vector3(4f, 4f, 4f));
        f.tint = new Color(0.5f, 0.25f, 1f, 1f);
        f.packed = new Color32(1, 2, 3, 4);
        f.mask.value = 0x30;
        f.mood = Mood.Angry;
        f.level = Level.High;
        f.target = target;
        f.partner = partner;
        f.offset = new RectOffset(1, 2, 3, 4);
        f.style = new GUIStyle();
        f.style.name = "Title";
        f.style.fontSize = 14;
        f.style.wordWrap = true;
        f.style.fixedWidth = 32f;
        f.item = new Item(3, "box");
        f.numbers = new int[] { 5, -6, 7 };
        f.ratios = new List<float>(8);
        f.ratios.Add(0.5f);
        f.ratios.Add(1.5f);
        f.flags = new bool[] { true, false, true };
        f.names = new List<string> { "a", null, "ccc" };
        f.points = new Vector3[] { new Vector3(1f, 2f, 3f) };
        f.colours = new Color32[] { new Color32(9, 8, 7, 6) };
        f.items = new List<Item> { new Item(1, "x"), null, new Item(2, "y") };
        f.targets = new Transform[] { target, null };
        f.offsets = new RectOffset[] { new RectOffset(4, 3, 2, 1), null };
        GUIStyle second = new GUIStyle();
        second.name = "A";
        f.styles = new List<GUIStyle> { second, null };
        f.moods = new Mood[] { Mood.Calm, Mood.Angry };
    }

    public static string Describe(FieldKinds f)
    {
        StringBuilder s = new StringBuilder();
        s.Append("flag=").Append(f.flag).Append("; number=").Append(N(f.number)).Append("; small=").Append(N(f.small));
        s.Append("; ratio=").Append(N(f.ratio)).Append("; precise=").Append(N(f.precise));
        s.Append("; text=").Append(Q(f.text)).Append("; nothing=").Append(Q(f.nothing));
        s.Append("; v2=").Append(T(f.v2.x, f.v2.y)).Append("; v3=").Append(T(f.v3.x, f.v3.y, f.v3.z));
        s.Append("; v4=").Append(T(f.v4.x, f.v4.y, f.v4.z, f.v4.w));
        s.Append("; area=").Append(T(f.area.x, f.area.y, f.area.width, f.area.height));
        s.Append("; rotation=").Append(T(f.rotation.x, f.rotation.y, f.rotation.z, f.rotation.w));
        s.Append("; matrix=").Append(T(f.matrix[0, 0], f.matrix[0, 3], f.matrix[2, 1], f.matrix[3, 0], f.matrix[3, 3]));
        s.Append("; box=").Append(T(f.box.center.x, f.box.center.y, f.box.center.z, f.box.extents.x, f.box.extents.y, f.box.extents.z));
        s.Append("; tint=").Append(T(f.tint.r, f.tint.g, f.tint.b, f.tint.a));
        s.Append("; packed=").Append(C(f.packed)).Append("; mask=").Append(N(f.mask.value));
        s.Append("; mood=").Append(f.mood).Append("; level=").Append(f.level);
        s.Append("; target=").Append(f.target == null ? "null" : f.target.name);
        s.Append("; partner=").Append(f.partner == null ? "null" : (f.partner == f ? "self" : "other"));
        s.Append("; offset=").Append(R(f.offset)).Append("; style=").Append(S(f.style));
        s.Append("; item=").Append(I(f.item));
        s.Append("; numbers=").Append(L(f.numbers, x => N(x))).Append("; ratios=").Append(L(f.ratios, x => N(x)));
        s.Append("; flags=").Append(L(f.flags, x => x.ToString())).Append("; names=").Append(L(f.names, Q));
        s.Append("; points=").Append(L(f.points, p => T(p.x, p.y, p.z))).Append("; colours=").Append(L(f.colours, C));
        s.Append("; items=").Append(L(f.items, I));
        s.Append("; targets=").Append(L(f.targets, t => t == null ? "null" : t.name));
        s.Append("; offsets=").Append(L(f.offsets, R)).Append("; styles=").Append(L(f.styles, S));
        s.Append("; moods=").Append(L(f.moods, m => m.ToString()));
        return s.ToString();
    }

    // The capacity of the ratios list's backing array.
    public static int RatiosCapacity(FieldKinds f)
    {
        return f.ratios == null ? -1 : f.ratios.Capacity;
    }

    public static void RenameStyle(FieldKinds f, string name)
    {
        f.style.name = name;
    }

    public static string StyleName(FieldKinds f)
    {
        return f.style.name;
    }

    static string N(IFormattable value)
    {
        return value.ToString(value is float || value is double ? "R" : null, CultureInfo.InvariantCulture);
    }

    static string Q(string value)
    {
        return value == null ? "null" : "\"" + value + "\"";
    }

    static string T(params float[] values)
    {
        string[] parts = new string[values.Length];
        for (int i = 0; i < values.Length; ++i)
            parts[i] = N(values[i]);
        return "(" + String.Join(",", parts) + ")";
    }

    static string C(Color32 c)
    {
        return "(" + c.r + "," + c.g + "," + c.b + "," + c.a + ")";
    }

    static string R(RectOffset o)
    {
        return o == null ? "null" : "(" + o.left + "," + o.right + "," + o.top + "," + o.bottom + ")";
    }

    static string S(GUIStyle g)
    {
        return g == null ? "null" : Q(g.name) + "/" + g.fontSize + "/" + g.wordWrap + "/" + N(g.fixedWidth);
    }

    static string I(Item i)
    {
        return i == null ? "null" : "(" + i.count + "," + Q(i.label) + ")";
    }

    static string L<T>(IEnumerable<T> values, Func<T, string> describe)
    {
        if (values == null)
            return "null";
        List<string> parts = new List<string>();
        foreach (T value in values)
            parts.Add(describe(value));
        return "[" + String.Join(",", parts.ToArray()) + "]";
    }
}
