using KorvaEngine;

// On a UI root: logs each language change that reaches it, with how many have.
public class LanguageCounter : MonoBehaviour
{
    int mCount;

    void OnLanguageChanged(Localization loc)
    {
        ++mCount;
        Debug.Log("probe language " + name + " " + loc.currentLanguage + " " + mCount);
    }
}
