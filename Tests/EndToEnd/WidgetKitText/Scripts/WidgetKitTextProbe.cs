using KorvaEngine;

// On the UI camera of the kit's text level: logs what localization answers, what the dynamic
// font measures, what the wrapped label prints, switches languages, fills the text list and
// shows the tooltip at the pointer, and logs where its window lands on screen.
public class WidgetKitTextProbe : MonoBehaviour
{
    public UIFont dynamicFont;
    public UILabel wrapped;
    public UILabel localized;
    public UIInput input;
    public UITextList textList;
    public UISprite tooltipBackground;
    public UILabel scaled;

    int mFrame;
    GameObject mSecond;

    static string ScaleOf(UILabel label)
    {
        Vector3 s = label.cachedTransform.localScale;
        Vector3 p = label.cachedTransform.localPosition;
        return s.x + " " + s.y + " at " + p.x + " " + p.y;
    }

    static string Escape(string text)
    {
        return text.Replace("\n", "\\n");
    }

    void Update()
    {
        ++mFrame;
        Localization loc = Localization.instance;
        if (mFrame == 2)
        {
            // The language files' bytes as imported: the mark and the CR LF line ends kept.
            foreach (TextAsset file in loc.languages)
            {
                byte[] bytes = file.bytes;
                int ends = 0;
                long sum = 0;
                for (int i = 0; i < bytes.Length; ++i)
                {
                    sum += bytes[i] * (long)(i % 251 + 1);
                    if (bytes[i] == 13 && i + 1 < bytes.Length && bytes[i + 1] == 10)
                        ++ends;
                }
                Debug.Log("probe text asset " + file.name + " bytes " + bytes.Length + " head " +
                          (bytes.Length >= 3 ? bytes[0].ToString("x2") + bytes[1].ToString("x2") + bytes[2].ToString("x2") : "short") +
                          " crlf " + ends + " sum " + sum);
            }
            Debug.Log("probe language now " + loc.currentLanguage + " saved " + PlayerPrefs.GetString("Language", "(none)"));
            Debug.Log("probe get Greeting = " + loc.Get("Greeting"));
            Debug.Log("probe get Title = " + loc.Get("Title"));
            Debug.Log("probe get Duplicate = " + loc.Get("Duplicate"));
            Debug.Log("probe get Missing key = " + loc.Get("Missing key"));
            Debug.Log("probe get Lines = " + Escape(loc.Get("Lines")));
            Debug.Log("probe format Pins = " + loc.Format("Pins", 7));
            Debug.Log("probe format Score = " + loc.Format("Score", 3, 10));
            Debug.Log("probe format Broken = " + loc.Format("Broken", 7));
            Debug.Log("probe localized label = " + localized.text);
            Debug.Log("probe wrapped printed = " + Escape(wrapped.printedText));
            foreach (string text in new[] { "Dynamic Caf\u00e9", "AVAV Wo", "The quick brown fox" })
            {
                dynamicFont.PrepareText(text);
                Vector2 size = dynamicFont.MeasureText(text, true, UIFont.SymbolMode.None);
                Debug.Log("probe measure " + Mathf.RoundToInt(size.x * dynamicFont.size) + " " + text);
            }
            for (int i = 1; i <= 3; ++i)
                textList.Add("Line " + i);
        }
        else if (mFrame == 4)
        {
            loc.currentLanguage = "French";
        }
        else if (mFrame == 5)
        {
            Debug.Log("probe after French saved " + PlayerPrefs.GetString("Language", "(none)") + " label " + localized.text +
                      " format " + loc.Format("Pins", 7));
            Debug.Log("probe scaled French " + ScaleOf(scaled) + " shared " + UILabel.languageScale);
            loc.currentLanguage = "Klingon";
            Debug.Log("probe after Klingon get Title = " + loc.Get("Title") + " saved " + PlayerPrefs.HasKey("Language") +
                      " language " + loc.currentLanguage);
        }
        else if (mFrame == 6)
        {
            loc.currentLanguage = "English";
            Debug.Log("probe back to English label " + localized.text);
            Debug.Log("probe scaled English " + ScaleOf(scaled) + " shared " + UILabel.languageScale);
            // The current language again: nothing is loaded or announced.
            loc.currentLanguage = "English";
            mSecond = new GameObject("second localization");
            mSecond.AddComponent<Localization>();
        }
        else if (mFrame == 7)
        {
            Debug.Log("probe second localization gone " + (mSecond == null) + " instance kept " + (Localization.instance == loc) +
                      " " + Object.FindObjectsOfType(typeof(Localization)).Length);
        }
        else if (mFrame == 30)
        {
            Vector3 pointer = Input.mousePosition;
            Debug.Log("probe tooltip at " + pointer.x + " " + pointer.y);
            UITooltip.ShowText("Tip: 7 pins");
        }
        else if (mFrame == 85)
        {
            Vector3[] corners = UIMath.GetWidgetCorners(tooltipBackground);
            Camera cam = camera;
            Vector3 low = cam.WorldToScreenPoint(corners[0]);
            Vector3 high = cam.WorldToScreenPoint(corners[2]);
            Debug.Log("probe tooltip corners " + low.x + " " + low.y + " " + high.x + " " + high.y + " alpha " +
                      tooltipBackground.color.a);
            Debug.Log("probe text list = " + Escape(textList.textLabel.text));
        }
    }
}
