using KorvaEngine;

// Beside a label, an input's label or a sprite: puts the localized text of its key there when it
// starts, is enabled, or the language changes.
public class UITextLocalizer : MonoBehaviour
{
    public string key;

    string mLanguage;
    bool mStarted = false;

    public void OnLanguageChanged(Localization loc)
    {
        if (mLanguage != loc.currentLanguage)
            Localize();
    }

    void Start()
    {
        mStarted = true;
        if (Localization.instance != null)
            Localize();
    }

    void OnEnable()
    {
        if (mStarted && Localization.instance != null)
            Localize();
    }

    public void Localize()
    {
        Localization loc = Localization.instance;
        UIWidget w = GetComponent<UIWidget>();
        UILabel lbl = w as UILabel;
        if (string.IsNullOrEmpty(mLanguage) && string.IsNullOrEmpty(key) && lbl != null)
            key = lbl.text;
        string val = string.IsNullOrEmpty(key) ? string.Empty : loc.Get(key);
        if (lbl != null)
        {
            // The label of a text input shows the text as the input's default.
            UIInput input = UITools.FindComponentUpwards<UIInput>(lbl.gameObject);
            if (input != null && input.label == lbl)
                input.defaultText = val;
            else
                lbl.text = val;
            lbl.ApplyLanguageLayout(loc);
        }
        else
        {
            UISprite sp = w as UISprite;
            if (sp != null)
            {
                sp.spriteName = val;
                sp.MakePixelPerfect();
            }
        }
        mLanguage = loc.currentLanguage;
    }
}
