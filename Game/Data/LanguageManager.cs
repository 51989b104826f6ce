using System.Collections.Generic;
using KorvaEngine;

// The game's language component: a prefab in the resources, made on first use and kept for the
// run. It chooses the language at start (the saved choice, else the device's), hands its language
// files to the widget kit's localization and switches the kit fonts to the language's font group
// from the font table that ships with the game.
public class LanguageManager : MonoBehaviour
{
    public const string FontTablePath = "FontTable";
    public const string FontFolder = "Fonts/";
    public const string FontRecordTag = "Font";
    const string NoChoice = "-";
    // The player's choice, apart from the kit localization's own entry: the kit saves its default
    // language there on waking, before this component exists, which would pass for a choice.
    public const string LanguageKey = "GameLanguage";

    // The languages by index, their language files' names.
    public static readonly string[] LanguageNames =
    {
        "English", "French", "Spanish", "Italian", "Russian",
        "ChineseSimplified", "ChineseTraditional", "Turkish", "German", "Korean",
    };
    // The font group of each language; group 3 is in the table but no language's.
    static readonly int[] FontGroups = { 0, 1, 2, 4, 5, 6, 7, 8, 9, 10 };
    // The system languages that choose a language when nothing is saved (else index 0).
    static readonly KeyValuePair<int, int>[] SystemLanguageIndices =
    {
        new KeyValuePair<int, int>(14, 1), new KeyValuePair<int, int>(34, 2), new KeyValuePair<int, int>(21, 3),
        new KeyValuePair<int, int>(30, 4), new KeyValuePair<int, int>(37, 7), new KeyValuePair<int, int>(15, 8),
        new KeyValuePair<int, int>(23, 9),
    };

    static LanguageManager mInstance;

    public TextAsset[] languageFiles;
    public UIFont[] fonts;
    public List<LocalInfo> fontTable = new List<LocalInfo>();
    public string currentName = "";

    public static LanguageManager GetInstance()
    {
        if (mInstance == null)
        {
            var prefab = Resources.Load(UILiterals.LanguageManagerPrefab, typeof(GameObject)) as GameObject;
            if (prefab == null)
            {
                Debug.LogError("The language manager's prefab " + UILiterals.LanguageManagerPrefab + " is not in the resources");
                return null;
            }
            var go = (GameObject)Instantiate(prefab);
            go.name = UILiterals.LanguageManagerPrefab;
            mInstance = go.GetComponent<LanguageManager>();
            if (mInstance == null)
                Debug.LogError("The language manager's prefab " + UILiterals.LanguageManagerPrefab + " has no language manager");
        }
        return mInstance;
    }

    void Awake()
    {
        mInstance = this;
        DontDestroyOnLoad(gameObject);
        currentName = PlayerPrefs.GetString(LanguageKey, NoChoice);
        if (currentName == NoChoice)
            currentName = LanguageNames[IndexForSystemLanguage((int)Application.systemLanguage)];
        var table = Resources.Load(FontTablePath, typeof(TextAsset)) as TextAsset;
        if (table != null)
            LoadFontTable(table.text);
        else
            Debug.LogError("LanguageManager: no font table " + FontTablePath + " in the resources");
        if (languageFiles != null)
            Localization.instance.languages = (TextAsset[])languageFiles.Clone();
        ApplyLanguage(currentName);
    }

    void OnDestroy()
    {
        if (mInstance == this)
            mInstance = null;
    }

    public static int IndexForSystemLanguage(int systemLanguage)
    {
        foreach (KeyValuePair<int, int> entry in SystemLanguageIndices)
        {
            if (entry.Key == systemLanguage)
                return entry.Value;
        }
        return 0;
    }

    // The font group of a language name; -1 for a name outside the list.
    public static int FontGroupOf(string name)
    {
        int index = System.Array.IndexOf(LanguageNames, name);
        return index >= 0 ? FontGroups[index] : -1;
    }

    public string[] GetLanguageNames()
    {
        if (languageFiles == null)
            return new string[0];
        var names = new string[languageFiles.Length];
        for (int i = 0; i < names.Length; ++i)
            names[i] = languageFiles[i] != null ? languageFiles[i].name : "";
        return names;
    }

    // A name outside the list changes no font, but still switches the texts and is saved.
    public void ApplyLanguage(string name)
    {
        int group = FontGroupOf(name);
        bool fontsChanged = false;
        if (group >= 0)
        {
            foreach (LocalInfo info in fontTable)
                fontsChanged |= ApplyFont(info.targetFontName, info.data[group]);
        }
        Localization localization = Localization.instance;
        string before = localization.currentLanguage;
        localization.currentLanguage = name;
        // A language file that loaded has told the kit's receivers itself. Where none did, fonts
        // that changed still move the labels, which hear it from here (they take the localization).
        if (fontsChanged && localization.currentLanguage == before)
            UIRoot.Broadcast(UILiterals.LanguageChangedMessage, localization);
        PlayerPrefs.SetString(LanguageKey, localization.currentLanguage ?? name);
        Debug.Log("language: " + name + ", font group " + group);
    }

    public UIFont FindFont(string name)
    {
        if (fonts == null)
            return null;
        foreach (UIFont font in fonts)
        {
            if (font != null && font.name == name)
                return font;
        }
        return null;
    }

    // The kit's shared label scale is its language scale, and the font's two further values are
    // the offsets its labels take in a language's layout; labels apply both when the language
    // change reaches them. A scale of 0 or less (a record without it) would hide every label:
    // it counts as 1.
    // False when no font of that name is loaded.
    public bool ApplyFont(string name, LocalData settings)
    {
        UIFont font = FindFont(name);
        if (font == null)
            return false;
        font.dynamicFont = string.IsNullOrEmpty(settings.fontName) ? null : Resources.Load(FontFolder + settings.fontName, typeof(Font)) as Font;
        font.verticalSpacing = (int)settings.verticalSpacing;
        font.horizontalSpacing = (int)settings.horizontalSpacing;
        font.labelOffsetX = (int)settings.fontValueA;
        font.labelOffsetY = (int)settings.fontValueB;
        if (settings.labelScale > 0f)
        {
            UILabel.languageScale = settings.labelScale;
        }
        else
        {
            Debug.LogWarning("language: the label scale " + settings.labelScale + " of " + name + " is no scale; 1 is used");
            UILabel.languageScale = 1f;
        }
        return true;
    }

    // A value that is no number is reported and read as 0; the rest of the table is read.
    public void LoadFontTable(string text)
    {
        fontTable.Clear();
        var reader = new TagReader(text ?? "");
        while (reader.ReadNext())
        {
            if (reader.Tag != FontRecordTag || !reader.IsOpening)
                continue;
            var info = new LocalInfo { targetFontName = "", data = new LocalData[LocalInfo.GroupCount] };
            for (int g = 0; g < LocalInfo.GroupCount; ++g)
                info.data[g].fontName = "";
            while (reader.ReadUntilClose(FontRecordTag))
            {
                if (reader.IsOpening)
                    SetField(ref info, reader.Tag, reader.Value);
            }
            fontTable.Add(info);
        }
    }

    // "target", then per group g: "font<g>", "hspace<g>", "vspace<g>", "scale<g>", "valueA<g>", "valueB<g>".
    static void SetField(ref LocalInfo info, string tag, string value)
    {
        if (tag == "target")
        {
            info.targetFontName = value;
            return;
        }
        string[] prefixes = { "font", "hspace", "vspace", "scale", "valueA", "valueB" };
        for (int p = 0; p < prefixes.Length; ++p)
        {
            if (!tag.StartsWith(prefixes[p], System.StringComparison.Ordinal))
                continue;
            int group;
            if (!int.TryParse(tag.Substring(prefixes[p].Length), System.Globalization.NumberStyles.None, System.Globalization.CultureInfo.InvariantCulture, out group) ||
                group < 0 || group >= LocalInfo.GroupCount)
                continue;
            if (p == 0)
            {
                info.data[group].fontName = value;
                return;
            }
            float number;
            if (!float.TryParse(value, System.Globalization.NumberStyles.Float, System.Globalization.CultureInfo.InvariantCulture, out number))
            {
                Debug.LogError("LanguageManager: font table field " + tag + " \"" + value + "\" is no number");
                number = 0f;
            }
            switch (p)
            {
                case 1: info.data[group].horizontalSpacing = number; break;
                case 2: info.data[group].verticalSpacing = number; break;
                case 3: info.data[group].labelScale = number; break;
                case 4: info.data[group].fontValueA = number; break;
                default: info.data[group].fontValueB = number; break;
            }
            return;
        }
    }
}
