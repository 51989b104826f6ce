using System.Collections;
using System.Globalization;
using KorvaEngine;

// A small draggable window with the frame rate, averaged over `frequency` seconds and tinted by
// how smooth it is.
public class FpsDisplay : MonoBehaviour
{
    public const string Suffix = " FPS";

    public string text = "";
    public GUIStyle style;
    public Rect windowRect = new Rect(10f, 10f, 75f, 50f);
    public bool updateColor = true;
    public bool allowDrag = true;
    public float frequency = 0.5f;
    public int decimals = 1;
    public float accumulated;
    public int frames;
    public Color color = Color.white;

    public static Color ColourOf(float fps)
    {
        if (fps >= 30f)
            return Color.green;
        if (fps > 10f)
            return Color.red;
        return Color.yellow;
    }

    void Start()
    {
        StartCoroutine(Measure());
    }

    void Update()
    {
        // A frame of no duration (a paused or stepped clock) would add infinity to the sum.
        float duration = Time.deltaTime;
        if (duration <= 0f)
            return;
        accumulated += Time.timeScale / duration;
        ++frames;
    }

    IEnumerator Measure()
    {
        while (true)
        {
            // Nothing measured yet (the first pass, or only empty frames): keep the last reading.
            if (frames > 0)
            {
                // Tinted by the reading as shown: a steady 30 frames per second sums in single
                // precision to just under 30 and would show "30.0" in the colour below it.
                int places = Mathf.Clamp(decimals, 0, 10);
                double fps = System.Math.Round((double)accumulated / frames, places);
                text = fps.ToString("F" + places, CultureInfo.InvariantCulture);
                color = ColourOf((float)fps);
            }
            accumulated = 0f;
            frames = 0;
            yield return new WaitForSeconds(frequency);
        }
    }

    void OnGUI()
    {
        if (style == null)
        {
            style = new GUIStyle(GUI.skin.labelStyle);
            style.GetStyleState0.textColor = Color.white;
            style.alignment = TextAnchor.MiddleCenter;
        }
        GUI.color = updateColor ? color : Color.white;
        windowRect = GUI.Window(0, windowRect, DrawWindow, "");
    }

    void DrawWindow(int id)
    {
        GUI.Label(new Rect(0f, 0f, windowRect.width, windowRect.height), text + Suffix, style);
        if (allowDrag)
            GUI.DragWindow(new Rect(0f, 0f, Screen.width, Screen.height));
    }
}
