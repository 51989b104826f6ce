using KorvaEngine;

// A text input whose text is kept in the preferences under a key (none when the key is empty).
// A password field is never written there: the preferences are plain text.
public class UIPersistentInput : UIInput
{
    public string playerPrefsKey;

    public override string text
    {
        get { return base.text; }
        set
        {
            base.text = value;
            SaveToPlayerPrefs(value);
        }
    }

    void Start()
    {
        onSubmit = SaveToPlayerPrefs;
        if (!string.IsNullOrEmpty(playerPrefsKey) && PlayerPrefs.HasKey(playerPrefsKey) && !password)
            text = PlayerPrefs.GetString(playerPrefsKey);
    }

    // The text typed so far survives the application going away.
    void OnApplicationQuit()
    {
        SaveToPlayerPrefs(text);
    }

    public void SaveToPlayerPrefs(string val)
    {
        if (string.IsNullOrEmpty(playerPrefsKey) || password)
            return;
        PlayerPrefs.SetString(playerPrefsKey, val);
    }
}
