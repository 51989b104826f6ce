using KorvaEngine;

// The shop's tab bar: one tab per shop state 1 to 7, with a badge on the equipment tabs for new
// offers and on the currency pages' tabs for a discounted product, and count badges of the offers
// the player could buy now.
public class PanelShopTabs : PanelBase
{
    // The product types whose discount the four product badges show, in the badges' order.
    public static readonly int[] BadgeProductTypes = { 0, 1, 3, 2 };

    // For states 1 to 7, in order.
    public GameObject[] tabButtons = new GameObject[7];
    public GameObject ballOffersNewBadge;
    public GameObject pinOffersNewBadge;
    // Discounts of product types 0, 1, 3 and 2.
    public GameObject[] productBadges = new GameObject[4];
    public ShopBallCountBadge ballCountBadge;
    public ShopPinCountBadge pinCountBadge;

    void Start()
    {
        foreach (GameObject tab in tabButtons)
        {
            if (tab != null)
                UIEventListener.Get(tab).onClick = OnClick;
        }
    }

    public override void OnOpen(bool firstTime)
    {
        RefreshCounters();
        RefreshBadges();
    }

    public override void OnPrepare()
    {
        RefreshCounters();
        RefreshBadges();
    }

    public void OnClick(GameObject clicked)
    {
        for (int k = 0; k < tabButtons.Length; ++k)
        {
            if (tabButtons[k] != null && clicked == tabButtons[k])
            {
                ShopUI shop = ShopUI.GetInstance();
                if (shop != null)
                    shop.Open(k + 1);
                else
                    Debug.LogError(name + ": no shop for the tab of state " + (k + 1));
                return;
            }
        }
    }

    public void RefreshBadges()
    {
        ShopManager shop = ShopManager.GetInstance();
        SetActive(ballOffersNewBadge, shop.HasNewBallOffers());
        SetActive(pinOffersNewBadge, shop.HasNewPinOffers());
        for (int i = 0; i < productBadges.Length && i < BadgeProductTypes.Length; ++i)
            SetActive(productBadges[i], shop.HasDiscount((CommonDefine.ProductType)BadgeProductTypes[i]));
    }

    public void RefreshCounters()
    {
        ShopManager shop = ShopManager.GetInstance();
        if (ballCountBadge != null)
            ballCountBadge.Show(shop.CountAffordableBallOffers());
        if (pinCountBadge != null)
            pinCountBadge.Show(shop.CountAffordablePinOffers());
    }

    static void SetActive(GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }
}
