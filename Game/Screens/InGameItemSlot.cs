using System.Globalization;
using KorvaEngine;

// An in-game item button: the owned count, or the buy state when none is owned, and a buy
// confirmation. The use goes to the game server; the count changes when the server confirms it
// and the play phase passes the item code down. Item 100, the special item, has no count and
// shows only while the game allows another use.
public class InGameItemSlot : GameBehaviour
{
    public const int SpecialItemCode = 100;
    // Counts of this many characters and more take the long label.
    public const int LongCountLength = 3;

    // May be absent.
    public GameObject countObject;
    public UILabel shortCountLabel;
    public UILabel longCountLabel;
    public GameObject useButton;
    public GameObject disabledCover;
    public ItemBuyConfirm confirmation;
    // When false the slot is hidden after the local ball is released.
    public bool keepAfterThrow;
    public int itemCode;

    void Start()
    {
        if (useButton != null)
            UIEventListener.Get(useButton).onClick = OnClickUse;
    }

    public void Refresh()
    {
        int count = GetCount();
        if (IsUsable())
        {
            SetObject(useButton, true);
            SetObject(disabledCover, false);
            if (countObject != null)
            {
                countObject.SetActive(true);
                WriteCount(count);
            }
        }
        else
        {
            if (countObject != null)
                countObject.SetActive(false);
            if (itemCode != SpecialItemCode)
            {
                SetObject(useButton, false);
                SetObject(disabledCover, true);
            }
        }
        if (itemCode == SpecialItemCode)
            SetActive(IsSpecialItemAllowed());
    }

    public void Recheck()
    {
        bool keep = IsActiveSelf() && keepAfterThrow && IsUsable();
        SetActive(keep);
        if (confirmation != null)
            confirmation.Close();
    }

    public void CloseConfirm()
    {
        if (confirmation != null)
            confirmation.Close();
    }

    public void OnItemUsed(int code)
    {
        if (code != itemCode)
            return;
        if (code == SpecialItemCode)
        {
            CloseConfirm();
            SetActive(false);
            return;
        }
        SetObject(useButton, false);
        SetObject(disabledCover, true);
        WriteCount(GetCount());
    }

    public bool IsUsable()
    {
        return GetCount() >= 1 || CanAfford();
    }

    public bool CanAfford()
    {
        return PlayerData.GetInstance().currency0 >= GetPrice(itemCode);
    }

    public void Use(bool buy)
    {
        ServerConnectionManager server = ServerConnectionManager.GetInstance();
        if (itemCode == SpecialItemCode)
            server.Request3051();
        else
            server.Request3008(itemCode, buy);
    }

    void OnClickUse(GameObject clicked)
    {
        if (clicked != useButton)
            return;
        if (GetCount() > 0)
        {
            Use(false);
            return;
        }
        if (confirmation == null)
        {
            Debug.LogError(name + ": item " + itemCode + " has no buy confirmation");
            return;
        }
        if (confirmation.IsOpen())
        {
            confirmation.Close();
            return;
        }
        confirmation.Show(Buy);
    }

    void Buy()
    {
        if (CanAfford())
        {
            Use(true);
            confirmation.Close();
        }
        else
        {
            ShopUI.OpenState3();
        }
    }

    // Item 100's price is the configuration's, every other item's the shop table's.
    public static long GetPrice(int itemCode)
    {
        return ShopInfoManager.GetInstance().GetItemValue(itemCode);
    }

    int GetCount()
    {
        return PlayerData.GetInstance().GetItemCount((CommonDefine.InGameItem)itemCode);
    }

    void WriteCount(int count)
    {
        string text = count.ToString(CultureInfo.InvariantCulture);
        bool isLong = text.Length >= LongCountLength;
        if (shortCountLabel != null)
            shortCountLabel.text = isLong ? "" : text;
        if (longCountLabel != null)
            longCountLabel.text = isLong ? text : "";
    }

    static bool IsSpecialItemAllowed()
    {
        GameConfig config = GameConfig.GetInstance();
        InGameItemController game = InGameItemController.GetInstance();
        int uses = game != null ? game.GetContinueCount() : 0;
        GameSession thrower = PanelInGameTurn.CurrentThrower();
        int frame = thrower != null ? thrower.GetFrameNumber() : 0;
        return uses < config.PlayerThresholdA && frame >= config.PlayerThresholdB;
    }

    static void SetObject(GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }
}
