using System.Collections.Generic;
using KorvaEngine;

// The texts of the current language by key, read from a language file (key = text lines). Selecting
// a language loads its file, remembers the choice and tells every UI root, so labels and text
// localizers re-apply their texts and layout. One instance lives for the whole run.
public class Localization : MonoBehaviour
{
    static Localization mInstance;

    public string defaultLanguage = UILiterals.DefaultLanguage;
    public TextAsset[] languages;

    Dictionary<string, string> mDictionary = new Dictionary<string, string>();
    string mLanguage;

    public static bool exists { get { return mInstance != null; } }

    // Creates the localization, and the game's language component with it, on first use.
    public static Localization instance
    {
        get
        {
            if (mInstance == null)
            {
                mInstance = Object.FindObjectOfType(typeof(Localization)) as Localization;
                if (mInstance == null)
                {
                    var go = new GameObject(UILiterals.LocalizationObject);
                    DontDestroyOnLoad(go);
                    mInstance = go.AddComponent<Localization>();
                    LanguageManager.GetInstance();
                }
            }
            return mInstance;
        }
    }

    public string currentLanguage
    {
        get { return mLanguage; }
        set
        {
            if (mLanguage == value)
                return;
            defaultLanguage = value;
            if (!string.IsNullOrEmpty(value))
            {
                if (languages != null)
                {
                    for (int i = 0; i < languages.Length; ++i)
                    {
                        TextAsset asset = languages[i];
                        if (asset != null && asset.name == value)
                        {
                            Load(asset);
                            return;
                        }
                    }
                }
                var found = Resources.Load(value, typeof(TextAsset)) as TextAsset;
                if (found != null)
                {
                    Load(found);
                    return;
                }
            }
            mDictionary.Clear();
            PlayerPrefs.DeleteKey(UILiterals.LanguagePreferenceKey);
        }
    }

    void Awake()
    {
        // A label woken earlier may have found this component by search before its own awake.
        if (mInstance == null || mInstance == this)
        {
            mInstance = this;
            DontDestroyOnLoad(gameObject);
            currentLanguage = PlayerPrefs.GetString(UILiterals.LanguagePreferenceKey, defaultLanguage);
            if (string.IsNullOrEmpty(mLanguage) && languages != null && languages.Length > 0 && languages[0] != null)
                currentLanguage = languages[0].name;
        }
        else
        {
            Destroy(gameObject);
        }
    }

    void OnEnable()
    {
        if (mInstance == null)
            mInstance = this;
    }

    void OnDestroy()
    {
        if (mInstance == this)
            mInstance = null;
    }

    // The choice is saved only once its file was read.
    public void Load(TextAsset asset)
    {
        mDictionary = new ByteReader(asset).ReadDictionary();
        mLanguage = asset.name;
        PlayerPrefs.SetString(UILiterals.LanguagePreferenceKey, mLanguage);
        UIRoot.Broadcast(UILiterals.LanguageChangedMessage, this);
    }

    public void LoadBuiltInLanguages()
    {
        string[] paths = UILiterals.BuiltInLanguagePaths;
        languages = new TextAsset[paths.Length];
        for (int i = 0; i < paths.Length; ++i)
            languages[i] = Resources.Load(paths[i], typeof(TextAsset)) as TextAsset;
        if (languages[0] != null)
            currentLanguage = languages[0].name;
        else
            UIDebugLog.Log("No built-in language file at " + paths[0]);
    }

    // The platform's text of the key, else its plain text, else the key itself.
    public string Get(string key)
    {
        if (key == null)
            return null;
        string value;
        if (mDictionary.TryGetValue(key + UILiterals.LocalizedKeySuffix, out value))
            return value;
        if (mDictionary.TryGetValue(key, out value))
            return value;
        return key;
    }

    // A text whose placeholders do not match the arguments is shown as it stands.
    public string Format(string key, params object[] args)
    {
        string text = Get(key);
        if (text == null)
            return null;
        try
        {
            return string.Format(text, args);
        }
        catch (System.FormatException e)
        {
            Debug.LogWarning("The text of '" + key + "' cannot be formatted: " + e.Message);
            return text;
        }
    }

    public static string Localize(string key)
    {
        return exists ? mInstance.Get(key) : key;
    }
}
