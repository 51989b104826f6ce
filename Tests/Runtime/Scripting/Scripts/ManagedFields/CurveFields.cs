using System.Globalization;
using System.Text;
using KorvaEngine;

// A curve field and a curve array, then a field after them.
public class CurveFields : MonoBehaviour
{
    public AnimationCurve curve;
    public AnimationCurve[] curves;
    public int after;

    public static void Fill(CurveFields fields)
    {
        fields.curve = new AnimationCurve(new Keyframe(0f, 1f, 0f, 2f), new Keyframe(1f, 3f, 2f, 0f));
        fields.curve.postWrapMode = WrapMode.Loop;
        fields.curves = new AnimationCurve[] { AnimationCurve.Linear(0f, 0f, 2f, 1f), null };
        fields.after = 42;
    }

    public static void Clear(CurveFields fields)
    {
        fields.curve = null;
        fields.curves = null;
        fields.after = 0;
    }

    static void Append(StringBuilder text, AnimationCurve curve)
    {
        if (curve == null)
        {
            text.Append("null");
            return;
        }
        text.Append('[');
        foreach (Keyframe key in curve.keys)
            text.AppendFormat(CultureInfo.InvariantCulture, "({0},{1},{2},{3})", key.time, key.value, key.inTangent, key.outTangent);
        text.Append(' ').Append(curve.preWrapMode).Append('/').Append(curve.postWrapMode).Append(']');
    }

    public static string Describe(CurveFields fields)
    {
        StringBuilder text = new StringBuilder();
        Append(text, fields.curve);
        text.Append(" {");
        if (fields.curves == null)
            text.Append("null");
        else
            foreach (AnimationCurve element in fields.curves)
                Append(text, element);
        text.Append("} ").Append(fields.after);
        return text.ToString();
    }
}
