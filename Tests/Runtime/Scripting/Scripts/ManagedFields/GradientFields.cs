using System.Globalization;
using System.Text;
using KorvaEngine;

// A gradient field and a gradient array (not stored), then a field after them.
public class GradientFields : MonoBehaviour
{
    public Gradient gradient;
    public Gradient[] gradients;
    public int after;

    public static void Fill(GradientFields fields)
    {
        fields.gradient = new Gradient();
        fields.gradient.SetKeys(
            new GradientColorKey[] { new GradientColorKey(new Color(1f, 0f, 0f), 0f), new GradientColorKey(new Color(0f, 0f, 1f), 1f) },
            new GradientAlphaKey[] { new GradientAlphaKey(1f, 0f), new GradientAlphaKey(0f, 1f) });
        fields.gradients = new Gradient[] { new Gradient() };
        fields.after = 42;
    }

    public static void Clear(GradientFields fields)
    {
        fields.gradient = null;
        fields.gradients = null;
        fields.after = 0;
    }

    public static string Describe(GradientFields fields)
    {
        StringBuilder text = new StringBuilder();
        if (fields.gradient == null)
            text.Append("null");
        else
        {
            foreach (GradientColorKey key in fields.gradient.colorKeys)
                text.AppendFormat(CultureInfo.InvariantCulture, "c({0},{1},{2}@{3})", key.color.r, key.color.g, key.color.b, key.time);
            foreach (GradientAlphaKey key in fields.gradient.alphaKeys)
                text.AppendFormat(CultureInfo.InvariantCulture, "a({0}@{1})", key.alpha, key.time);
        }
        text.Append(fields.gradients == null ? " no array " : " array ").Append(fields.after);
        return text.ToString();
    }
}
