using System.Globalization;
using KorvaEngine;

// The spin tickets the player holds, with a button to the ticket shop.
public class SlotMachineTicketBalance : GameBehaviour
{
    public UILabel balanceLabel;
    public GameObject shopButton;

    int shownBalance = -1;

    void Start()
    {
        if (shopButton != null)
            UIEventListener.Get(shopButton).onClick = OnShopButton;
    }

    void OnShopButton(GameObject clicked)
    {
        if (clicked == shopButton)
            ShopUI.OpenState6();
    }

    void Update()
    {
        int balance = PlayerData.GetInstance().currency2;
        if (balance == shownBalance)
            return;
        shownBalance = balance;
        if (balanceLabel != null)
            balanceLabel.text = balance.ToString(CultureInfo.InvariantCulture);
    }
}
