using KorvaEngine;

// The game's language component: a prefab in the resources, made on first use and kept for the
// run, that hands its language files to the widget kit's localization.
public class LanguageManager : MonoBehaviour
{
    static LanguageManager mInstance;

    public TextAsset[] languageFiles;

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
        }
        return mInstance;
    }

    void Awake()
    {
        mInstance = this;
        DontDestroyOnLoad(gameObject);
        if (languageFiles != null)
            Localization.instance.languages = (TextAsset[])languageFiles.Clone();
    }

    void OnDestroy()
    {
        if (mInstance == this)
            mInstance = null;
    }
}
