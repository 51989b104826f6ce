using System.Collections.Generic;

// The game's texts by id in ten languages.
public class TextTable
{
    public const string TableFile = "text_table.txt";
    const string IdTag = "id";
    public static readonly string[] LanguageNames =
    {
        "English", "Korean", "Japanese", "ChineseSimplified", "ChineseTraditional",
        "French", "German", "Spanish", "Portuguese", "Russian",
    };

    static TextTable s_Instance;

    Dictionary<string, Dictionary<string, string>> languages = new Dictionary<string, Dictionary<string, string>>();
    // The language whose texts GetText gives.
    string currentLanguage = LanguageNames[0];

    public static TextTable GetInstance()
    {
        if (s_Instance == null)
            s_Instance = new TextTable();
        return s_Instance;
    }

    public void Load()
    {
        languages.Clear();
        var tables = new Dictionary<string, string>[LanguageNames.Length];
        for (int i = 0; i < tables.Length; ++i)
            tables[i] = new Dictionary<string, string>();
        string id = "";
        var texts = new string[LanguageNames.Length];
        TableRows.Read(TableFile,
            () =>
            {
                id = "";
                for (int i = 0; i < texts.Length; ++i)
                    texts[i] = "";
            },
            (tag, value) =>
            {
                if (tag == IdTag)
                {
                    id = value;
                    return;
                }
                int index = System.Array.IndexOf(LanguageNames, tag);
                if (index >= 0)
                    texts[index] = value;
            },
            () =>
            {
                if (tables[0].ContainsKey(id))
                    throw new TableRows.RowException("text " + id + " is listed twice");
                for (int i = 0; i < texts.Length; ++i)
                    tables[i].Add(id, texts[i]);
            });
        for (int i = 0; i < tables.Length; ++i)
            languages[LanguageNames[i]] = tables[i];
    }

    public void SetLanguage(string name) { currentLanguage = name; }

    // The text of the id in the current language; the id itself when either is missing.
    public string GetText(string id)
    {
        Dictionary<string, string> texts;
        string text;
        if (id != null && languages.TryGetValue(currentLanguage ?? "", out texts) && texts.TryGetValue(id, out text))
            return text;
        return id;
    }
}
