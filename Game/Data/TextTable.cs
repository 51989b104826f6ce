using System.Collections.Generic;

// The game's texts by id in ten languages, given in the widget kit's current language so that a
// table's texts follow the language the player chose.
public class TextTable
{
    public const string TableFile = "text_table.txt";
    const string IdTag = "id";
    // The columns are the language manager's languages, named as its language files.
    public static readonly string[] LanguageNames = LanguageManager.LanguageNames;

    static TextTable s_Instance;

    Dictionary<string, Dictionary<string, string>> languages = new Dictionary<string, Dictionary<string, string>>();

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
        TableRows.ReadSkippingBadRows(TableFile,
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

    // The text of the id in the widget kit's current language; the id itself when either is
    // missing. Until the kit has read a language file it has no language: the first one stands.
    public string GetText(string id)
    {
        string language = Localization.instance.currentLanguage;
        return GetText(id, string.IsNullOrEmpty(language) ? LanguageNames[0] : language);
    }

    public string GetText(string id, string language)
    {
        Dictionary<string, string> texts;
        string text;
        if (id != null && languages.TryGetValue(language ?? "", out texts) && texts.TryGetValue(id, out text))
            return text;
        return id;
    }
}
