using System.Globalization;
using KorvaEngine;

// The balances over the slot machine and the roulette: both currencies and the spin tickets,
// each redrawn when it changed. While a spin runs the bar is not interactive: its shop buttons
// take no touches.
public class PanelStatusBar : PanelBase
{
    public UILabel firstBalanceLabel;
    public UILabel secondBalanceLabel;
    public UILabel ticketLabel;
    public GameObject firstShopButton;
    public GameObject ticketShopButton;

    public bool interactive = true;

    long lastFirstBalance = -1;
    long lastSecondBalance = -1;
    int lastTickets = -1;

    void Start()
    {
        ListenToClicks(OnClickButton, firstShopButton, ticketShopButton);
    }

    void OnClickButton(GameObject clicked)
    {
        if (!interactive)
            return;
        if (clicked == firstShopButton)
            ShopUI.OpenState3();
        else if (clicked == ticketShopButton)
            ShopUI.OpenState6();
    }

    public override void OnOpen(bool firstTime)
    {
        lastFirstBalance = -1;
        lastSecondBalance = -1;
        lastTickets = -1;
        RefreshBalances();
        RefreshTickets();
    }

    public override void OnUpdate()
    {
        RefreshBalances();
        RefreshTickets();
        foreach (GameObject button in new[] { firstShopButton, ticketShopButton })
        {
            if (button != null && button.collider != null)
                button.collider.enabled = interactive;
        }
    }

    public void RefreshBalances()
    {
        PlayerData player = PlayerData.GetInstance();
        if (player.currency0 != lastFirstBalance)
        {
            lastFirstBalance = player.currency0;
            BalanceCounter.Show(firstBalanceLabel, lastFirstBalance);
        }
        if (player.money != lastSecondBalance)
        {
            lastSecondBalance = player.money;
            BalanceCounter.Show(secondBalanceLabel, lastSecondBalance);
        }
    }

    public void RefreshTickets()
    {
        int tickets = PlayerData.GetInstance().currency2;
        if (tickets == lastTickets)
            return;
        lastTickets = tickets;
        if (ticketLabel != null)
            ticketLabel.text = tickets.ToString(CultureInfo.InvariantCulture);
    }
}
