using KorvaEngine;

// The lobby's way into the special shop: its screen opens with its two companion panels, all
// three set in the scene.
public class ShopEntryController : MonoBehaviour
{
    static ShopEntryController sInstance;

    public PanelBase shopPanel;
    public PanelBase[] companions = new PanelBase[2];

    public static ShopEntryController GetInstance()
    {
        if (sInstance == null)
            sInstance = (ShopEntryController)FindObjectOfType(typeof(ShopEntryController));
        return sInstance;
    }

    void Awake() { sInstance = this; }

    void OnDestroy()
    {
        if (sInstance == this)
            sInstance = null;
    }

    public static void Open()
    {
        ShopEntryController entry = GetInstance();
        if (entry == null)
        {
            Debug.LogError("ShopEntryController: no special shop in the scene to open");
            return;
        }
        entry.OpenShop();
    }

    public void OpenShop()
    {
        if (shopPanel == null)
        {
            Debug.LogError("ShopEntryController: the special shop has no panel");
            return;
        }
        var present = new System.Collections.Generic.List<PanelBase>();
        if (companions != null)
        {
            foreach (PanelBase companion in companions)
            {
                if (companion != null)
                    present.Add(companion);
            }
        }
        PanelManager.ShowPanel(shopPanel, present.Count > 0 ? present.ToArray() : null);
    }
}
