using KorvaEngine;

// Fills the popup list on this object with the localization's languages; a pick switches to it.
public class LanguageSelection : MonoBehaviour
{
    UIPopupList mList;

    void Start()
    {
        mList = GetComponent<UIPopupList>();
        if (mList == null)
        {
            Debug.LogWarning("LanguageSelection on " + name + ": no popup list to fill");
            return;
        }
        UpdateList();
        mList.eventReceiver = gameObject;
        mList.functionName = "OnLanguagePicked";
    }

    void UpdateList()
    {
        Localization loc = Localization.instance;
        if (loc == null || loc.languages == null || loc.languages.Length == 0)
            return;
        mList.items.Clear();
        for (int i = 0; i < loc.languages.Length; ++i)
        {
            TextAsset asset = loc.languages[i];
            if (asset != null)
                mList.items.Add(asset.name);
        }
        mList.selection = loc.currentLanguage;
    }

    void OnLanguagePicked(string language)
    {
        if (Localization.exists)
            Localization.instance.currentLanguage = language;
    }
}
