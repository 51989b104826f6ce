using System.Collections.Generic;
using KorvaEngine;

// The shop screen: opens one of eight shop states from anywhere in the game, keeps the states
// opened so that Back returns to the previous one, and closes the shop when the last one goes.
// States 1 and 2 share the equipment page, on its first and second tab.
public class ShopUI : MonoBehaviour
{
    public enum State { First = 0, Balls = 1, Pins = 2, Currency0 = 3, Currency1 = 4, Fifth = 5, Sixth = 6, Seventh = 7 }

    public const int StateCount = 8;

    static ShopUI sInstance;

    // The page panels: state 0, states 1 and 2 (with two tabs), states 3 to 7.
    public PanelBase[] pages = new PanelBase[7];
    public PanelShopResult resultPanel;
    public PanelShopNoticePopup noticePopup;
    // The fixed panel that opens with the result panel and the frame.
    public PanelBase fixedPanel;
    public PanelShopWaiting waitingPanel;
    public AudioClip openSound;
    public AudioClip tabSound;
    // The two sounds of a purchase with game currency, and of a change that spends none.
    public AudioClip purchaseSound;
    public AudioClip balanceSound;
    public AudioClip changeSound;
    // The store purchases' sounds by product type.
    public AudioClip type0PurchaseSound;
    public AudioClip type1PurchaseSound;
    public AudioClip type2PurchaseSound;
    public AudioClip type4PurchaseSound;
    public AudioClip ballPackagePurchaseSound;
    public AudioClip packagePurchaseSound;
    public AudioClip defaultPurchaseSound;

    readonly List<int> history = new List<int>();

    public static ShopUI GetInstance()
    {
        if (sInstance == null)
            sInstance = (ShopUI)FindObjectOfType(typeof(ShopUI));
        return sInstance;
    }

    public static void OpenState0() { OpenOnCurrent(0); }
    public static void OpenState1() { OpenOnCurrent(1); }
    public static void OpenState2() { OpenOnCurrent(2); }
    public static void OpenState3() { OpenOnCurrent(3); }
    public static void OpenState4() { OpenOnCurrent(4); }
    public static void OpenState5() { OpenOnCurrent(5); }
    public static void OpenState6() { OpenOnCurrent(6); }
    public static void OpenState7() { OpenOnCurrent(7); }

    static void OpenOnCurrent(int state)
    {
        ShopUI shop = GetInstance();
        if (shop == null)
            Debug.LogError("ShopUI: no shop in the scene to open state " + state);
        else
            shop.Open(state);
    }

    void Awake()
    {
        sInstance = this;
    }

    void OnDestroy()
    {
        if (sInstance == this)
            sInstance = null;
    }

    public bool IsOpen() { return history.Count > 0; }

    // The states opened, oldest first.
    public int[] GetHistory() { return history.ToArray(); }

    public PanelBase GetPanel(int state)
    {
        if (state == 0)
            return Page(0);
        if (state == 1 || state == 2)
            return Page(1);
        if (state >= 3 && state < StateCount)
            return Page(state - 1);
        return null;
    }

    PanelBase Page(int index)
    {
        return pages != null && index < pages.Length ? pages[index] : null;
    }

    public void Open(int state)
    {
        PanelBase panel = GetPanel(state);
        if (panel == null)
        {
            Debug.LogError("ShopUI: no panel for shop state " + state);
            return;
        }
        PanelBase[] companions = null;
        if (history.Count > 0)
        {
            int newest = history[history.Count - 1];
            if (newest == state)
                return;
            ClosePanel(GetPanel(newest));
            // A state opened again leaves its older place: Back must not return to it twice.
            history.Remove(state);
        }
        else
        {
            if (noticePopup != null)
            {
                noticePopup.onClose -= Back;
                noticePopup.onClose += Back;
            }
            companions = new PanelBase[] { resultPanel, noticePopup, fixedPanel };
            ShopManager.GetInstance().ClearNotices();
            if (state == 0)
                PlayClip(openSound);
        }
        // A new page of an open shop takes the old page's place on the shop's level: a level of
        // its own would hide the header, frame and tab bar below it.
        if (companions != null)
            PanelManager.ShowPanel(panel, companions);
        else
            ShowInPlace(panel);
        history.Add(state);
        if (resultPanel != null)
            resultPanel.SetStateText(state);
        SelectTabFor(state, panel);
        AchievementProgress.GetInstance().ReportIfTracked(CommonDefine.AchievementType.ShopOpened);
    }

    public void Back()
    {
        if (history.Count == 0)
            return;
        int newest = history[history.Count - 1];
        history.RemoveAt(history.Count - 1);
        ClosePanel(GetPanel(newest));
        if (history.Count == 0)
        {
            CloseAll();
            return;
        }
        int now = history[history.Count - 1];
        PanelBase panel = GetPanel(now);
        ShowInPlace(panel);
        if (resultPanel != null)
            resultPanel.SetStateText(now);
        SelectTabFor(now, panel);
    }

    // Closes the shop from any state: the open page, the frame and its companions; reports the notices.
    public void CloseAll()
    {
        if (noticePopup != null)
            noticePopup.onClose -= Back;
        if (history.Count > 0)
            ClosePanel(GetPanel(history[history.Count - 1]));
        history.Clear();
        ClosePanel(noticePopup);
        ClosePanel(resultPanel);
        ClosePanel(fixedPanel);
        ShopManager.GetInstance().FlushNotices();
    }

    // The second closing routine: every shop panel at once.
    public void CloseEverything()
    {
        if (pages != null)
        {
            foreach (PanelBase page in pages)
                ClosePanel(page);
        }
        CloseAll();
    }

    // The purchase sound of a product, by its product type: types 0, 1, 2 and 4 each their own,
    // type 3 one when its package starts with a ball and another otherwise, any other the default.
    public AudioClip GetPurchaseSound(CashShopInfo product)
    {
        if (product == null)
            return defaultPurchaseSound;
        switch ((int)product.productType)
        {
            case 0: return type0PurchaseSound;
            case 1: return type1PurchaseSound;
            case 2: return type2PurchaseSound;
            case 4: return type4PurchaseSound;
            case 3:
            {
                PackageItemInfo first = ShopInfoManager.GetInstance().GetFirstPackageItem(product.packageId);
                return first != null && first.itemType == 4 ? ballPackagePurchaseSound : packagePurchaseSound;
            }
            default: return defaultPurchaseSound;
        }
    }

    public void ShowWaiting()
    {
        if (waitingPanel != null)
            waitingPanel.ShowPurchase();
    }

    public void ShowOtherWaiting()
    {
        if (waitingPanel != null)
            waitingPanel.ShowOther();
    }

    public void HideWaiting()
    {
        ClosePanel(waitingPanel);
    }

    // At once, on the current level, whatever the closing page still plays.
    static void ShowInPlace(PanelBase panel)
    {
        PanelManager.GetInstance().RunRequest(new PanelRequest(panel, null, false));
    }

    void SelectTabFor(int state, PanelBase panel)
    {
        var equipment = panel as PanelShopBall;
        if (equipment == null)
            return;
        if (state == 1)
            equipment.SelectTab(0);
        else if (state == 2)
            equipment.SelectTab(1);
    }

    static void ClosePanel(PanelBase panel)
    {
        if (panel != null)
            panel.Close();
    }

    public static void PlayClip(AudioClip clip)
    {
        SoundManager.PlayOnce(clip);
    }
}
