using System.Collections.Generic;
using KorvaEngine;

// The pin sets' variant tables and model prefabs, loaded once from the pin-set bundle for the
// whole process; pins get copies of the prefabs.
public class PinModelCache
{
    // The pin-set bundle's name in the bundle table.
    public const string BundleName = "pinset";

    static PinModelCache s_Instance;

    Dictionary<string, PinVariantTable> variantTables = new Dictionary<string, PinVariantTable>();
    Dictionary<string, Dictionary<int, GameObject>> modelPrefabs = new Dictionary<string, Dictionary<int, GameObject>>();
    // Model names whose missing variant table was reported, so that each is reported once.
    HashSet<string> reportedMissing = new HashSet<string>();

    public static PinModelCache GetInstance()
    {
        if (s_Instance == null)
            s_Instance = new PinModelCache();
        return s_Instance;
    }

    public void LoadVariantTables()
    {
        variantTables.Clear();
        reportedMissing.Clear();
        foreach (PinInfo row in BallInfoManager.GetInstance().GetPinSets())
        {
            string name = row.modelName ?? "";
            if (variantTables.ContainsKey(name))
                continue;
            GameObject prefab = LoadFromBundle(BowlingRules.VariantTableName(name));
            PinVariantTable table = prefab != null ? prefab.GetComponent<PinVariantTable>() : null;
            if (table == null)
                Debug.LogError("PinModelCache: pin set \"" + name + "\" has no variant table in the pin-set bundle");
            variantTables[name] = table;
        }
    }

    public PinVariantTable GetVariantTable(string modelName)
    {
        PinVariantTable table;
        variantTables.TryGetValue(modelName ?? "", out table);
        return table;
    }

    // A new, inactive copy of the model of that pin number, or null when the pin set's variant
    // table never loaded or its model is missing (the pin then keeps the model it has).
    public GameObject GetPinModel(string modelName, int pinNumber)
    {
        modelName = modelName ?? "";
        Dictionary<int, GameObject> prefabs;
        if (!modelPrefabs.TryGetValue(modelName, out prefabs))
        {
            prefabs = new Dictionary<int, GameObject>();
            modelPrefabs[modelName] = prefabs;
        }
        PinVariantTable table = GetVariantTable(modelName);
        if (table == null || table.variants == null || table.variants.Length == 0)
        {
            if (reportedMissing.Add(modelName))
                Debug.LogError("PinModelCache: no variant table for pin set \"" + modelName + "\"; its pins keep their models");
            return null;
        }
        int index = Mathf.Clamp(pinNumber - 1, 0, table.variants.Length - 1);
        int variant = table.variants[index];
        GameObject prefab;
        if (!prefabs.TryGetValue(variant, out prefab) || prefab == null)
        {
            prefab = LoadFromBundle(BowlingRules.PinModelName(modelName, variant));
            if (prefab == null)
            {
                Debug.LogError("PinModelCache: no model " + BowlingRules.PinModelName(modelName, variant) + " in the pin-set bundle");
                return null;
            }
            prefab.SetActive(false);
            prefabs[variant] = prefab;
        }
        return (GameObject)Object.Instantiate(prefab);
    }

    public void UnloadAll()
    {
        foreach (Dictionary<int, GameObject> prefabs in modelPrefabs.Values)
        {
            foreach (GameObject prefab in prefabs.Values)
            {
                if (prefab != null)
                    Object.Destroy(prefab);
            }
        }
        modelPrefabs.Clear();
    }

    static GameObject LoadFromBundle(string assetName)
    {
        BundleDownloader loader = BundleDownloader.GetInstance();
        return loader != null ? loader.LoadAsset<GameObject>(BundleName, assetName) : null;
    }
}
