using System.Collections.Generic;
using KorvaEngine;

// Short texts in ten languages, one handed out at random in the localization's current language.
// Every key of the first language is equally likely.
public class RandomTextTable
{
    public const string TableFile = "random_text_table.txt";
    const string KeyTag = "key";

    static RandomTextTable s_Instance;

    // Language code -> key -> text.
    readonly Dictionary<string, Dictionary<string, string>> m_Texts = new Dictionary<string, Dictionary<string, string>>();
    readonly List<string> m_Keys = new List<string>();

    public static RandomTextTable GetInstance()
    {
        if (s_Instance == null)
            s_Instance = new RandomTextTable();
        return s_Instance;
    }

    public static void Load()
    {
        GetInstance().ReadTable();
    }

    public void ReadTable()
    {
        m_Keys.Clear();
        m_Texts.Clear();
        string[] languages = TextTable.LanguageNames;
        var tables = new Dictionary<string, string>[languages.Length];
        for (int i = 0; i < tables.Length; ++i)
            tables[i] = new Dictionary<string, string>();
        string key = "";
        var texts = new string[languages.Length];
        TableRows.ReadSkippingBadRows(TableFile,
            () =>
            {
                key = "";
                for (int i = 0; i < texts.Length; ++i)
                    texts[i] = null;
            },
            (tag, value) =>
            {
                if (tag == KeyTag)
                {
                    key = value;
                    return;
                }
                int index = System.Array.IndexOf(languages, tag);
                if (index >= 0)
                    texts[index] = value;
            },
            () =>
            {
                // A row with a text in the first language is drawn, and its missing texts are
                // empty; a row without one is never drawn, its other texts only looked up.
                bool drawn = texts[0] != null;
                for (int i = 0; i < texts.Length; ++i)
                {
                    if (texts[i] != null || drawn)
                        tables[i][key] = texts[i] ?? "";
                }
            });
        for (int i = 0; i < languages.Length; ++i)
            m_Texts[languages[i]] = tables[i];
        m_Keys.AddRange(tables[0].Keys);
    }

    public string GetRandomText()
    {
        if (m_Keys.Count == 0)
            return "";
        return GetText(m_Keys[Random.Range(0, m_Keys.Count)]);
    }

    // The key's text in the current language; the key itself when either is missing.
    public string GetText(string key)
    {
        return GetText(key, Localization.instance.currentLanguage);
    }

    public string GetText(string key, string language)
    {
        Dictionary<string, string> texts;
        string text;
        if (key != null && m_Texts.TryGetValue(language ?? "", out texts) && texts.TryGetValue(key, out text))
            return text;
        return key;
    }
}
