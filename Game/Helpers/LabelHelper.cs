using System.Collections;
using KorvaEngine;

// Label text measuring with a fallback text, and an animated number count on a label.
public static class LabelHelper
{
    // The localization key of the count's format, with the number as its one argument.
    public const string CountFormatKey = "CountFormat";

    // The printed size of text in the label's font, scaled by the label's local scale; zero
    // without a label, font or transform.
    public static Vector2 MeasureText(UILabel label, string text)
    {
        if (label == null || label.font == null || label.cachedTransform == null)
            return Vector2.zero;
        Vector2 size = label.font.MeasureText(text, true, UIFont.SymbolMode.Tinted);
        Vector3 scale = label.cachedTransform.localScale;
        return new Vector2(size.x * scale.x, size.y * scale.y);
    }

    // The fallback when the label's font prints text with no width (no glyphs for its language).
    public static string TextOrFallback(UILabel label, string text, string fallback)
    {
        return MeasureText(label, text).x == 0f ? fallback : text;
    }

    // Counts the label's number from one value to another between delay and endTime seconds of
    // game time from now; started by the screen with StartCoroutine.
    public static IEnumerator CountUp(UILabel label, float delay, float endTime, long from, long to, bool showStartValue)
    {
        float duration = endTime - delay;
        float start = GameBehaviour.GetTime() + delay;
        if (showStartValue)
            Show(label, from);
        yield return new WaitForSeconds(delay);
        while (GameBehaviour.GetTime() < start + duration)
        {
            float t = Mathf.Clamp01((GameBehaviour.GetTime() - start) / duration);
            long value = (long)((float)(to - from) * t) + from;
            Show(label, value);
            yield return null;
        }
        Show(label, to);
    }

    static void Show(UILabel label, long value)
    {
        if (label != null)
            label.text = Localization.instance.Format(CountFormatKey, value);
    }
}
