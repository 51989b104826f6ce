using System.Globalization;
using KorvaEngine;

// Puts the hurdle object of a type on the lane from the hurdle bundle; at most one at a time.
public class HurdleObjectLoader
{
    // The hurdle bundle's name, and the prefix of its prefabs' names (followed by the type).
    public const string BundleName = "hurdle";

    static HurdleObjectLoader s_Instance;

    HurdleObject current;
    int currentType = -1;

    public static HurdleObjectLoader GetInstance()
    {
        if (s_Instance == null)
            s_Instance = new HurdleObjectLoader();
        return s_Instance;
    }

    public HurdleObject Current { get { return current; } }
    public int CurrentType { get { return currentType; } }

    public HurdleObject Show(int type)
    {
        if (type == currentType)
            return current;
        Hide();
        if (type >= 0)
        {
            BundleDownloader loader = BundleDownloader.GetInstance();
            string assetName = BundleName + type.ToString(CultureInfo.InvariantCulture);
            GameObject prefab = loader != null ? loader.LoadAsset<GameObject>(BundleName, assetName) : null;
            if (prefab != null)
            {
                GameObject made = (GameObject)Object.Instantiate(prefab);
                made.SetActive(true);
                current = made.GetComponent<HurdleObject>();
                if (current == null)
                {
                    Debug.LogError("HurdleObjectLoader: " + assetName + " has no hurdle object component");
                    Object.DestroyImmediate(made);
                }
            }
            else
            {
                Debug.LogWarning("HurdleObjectLoader: no " + assetName + " in the hurdle bundle");
            }
        }
        currentType = type;
        return current;
    }

    public void Hide()
    {
        if (current != null)
            Object.DestroyImmediate(current.gameObject);
        current = null;
    }
}
