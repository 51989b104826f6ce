using System.Globalization;
using KorvaEngine;

// A development picker that puts any of the 24 hurdle objects on the lane for a test game, laid
// out on a 320 x 480 canvas scaled to the screen. A game on a picked hurdle is never uploaded.
public class HurdlePicker : MonoBehaviour
{
    public const int HurdleCount = 24;
    const int Columns = 4;

    public float designWidth = 320f;
    public float designHeight = 480f;
    public bool expanded;

    // The toggle's label, wider than its 70-unit button at the skin's size, wraps at a smaller one.
    const int ToggleLabelSize = 10;
    GUIStyle toggleStyle;

    void Awake()
    {
        DevelopmentOnly.Allows(this);
    }

    void OnGUI()
    {
        if (designWidth <= 0f || designHeight <= 0f)
            return;
        GUI.matrix = Matrix4x4.TRS(new Vector3(1f, 1f, 1f), Quaternion.identity,
                                   new Vector3(Screen.width / designWidth, Screen.height / designHeight, 1f));
        if (toggleStyle == null)
        {
            toggleStyle = new GUIStyle(GUI.skin.buttonStyle);
            toggleStyle.fontSize = ToggleLabelSize;
            toggleStyle.wordWrap = true;
        }
        if (GUI.Button(new Rect(150f, 430f, 70f, 50f), "Choose a hurdle", toggleStyle))
            expanded = !expanded;
        if (!expanded)
            return;
        GUI.Label(new Rect(0f, 200f, 300f, 300f), "Hurdle " + HurdleObjectLoader.GetInstance().CurrentType.ToString(CultureInfo.InvariantCulture));
        for (int n = 0; n < HurdleCount; ++n)
        {
            var place = new Rect(50f * (n % Columns), 220f + 30f * (n / Columns), 50f, 30f);
            if (GUI.Button(place, n.ToString(CultureInfo.InvariantCulture)))
                Pick(n);
        }
    }

    public void Pick(int hurdle)
    {
        if (!enabled || hurdle < 0 || hurdle >= HurdleCount)
            return;
        HurdleObject shown = HurdleObjectLoader.GetInstance().Show(hurdle);
        PlayLogRecorder.GetInstance().DisableUpload();
        Debug.Log("HurdlePicker: hurdle " + hurdle.ToString(CultureInfo.InvariantCulture) + (shown != null ? " shown" : " not found") +
                  ", uploads off");
    }
}
