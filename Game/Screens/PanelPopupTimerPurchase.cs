using KorvaEngine;

// Buys the restart of the player's server-side timer with currency type 0 (request 3018 with 1);
// short of its price it opens the shop's page of that currency instead. It closes once the server
// confirms (message 4030).
public class PanelPopupTimerPurchase : PanelBase
{
    public GameObject buyButton;
    public UILabel firstValueLabel;
    public UILabel secondValueLabel;
    public UILabel priceLabel;

    ServerConnectionManager timerSource;

    public override void OnOpen(bool firstTime)
    {
        if (firstTime && buyButton != null)
            UIEventListener.Get(buyButton).onClick = OnClickBuy;
        GameConfig config = GameConfig.GetInstance();
        Localization texts = Localization.instance;
        SetText(firstValueLabel, texts.Format(LabelHelper.CountFormatKey, config.TimerValueA));
        SetText(secondValueLabel, texts.Format(LabelHelper.CountFormatKey, config.TimerValueB));
        SetText(priceLabel, texts.Format(LabelHelper.CountFormatKey, config.TimerPrice));
        Unsubscribe();
        timerSource = ServerConnectionManager.GetInstance();
        timerSource.OnTimerRestarted += OnTimerRestarted;
    }

    public override void OnClose()
    {
        Unsubscribe();
    }

    void OnDestroy()
    {
        Unsubscribe();
    }

    void Unsubscribe()
    {
        if (timerSource != null)
            timerSource.OnTimerRestarted -= OnTimerRestarted;
        timerSource = null;
    }

    void OnClickBuy(GameObject clicked)
    {
        if (clicked != buyButton)
            return;
        if (PlayerData.GetInstance().currency0 >= GameConfig.GetInstance().TimerPrice)
            ServerConnectionManager.GetInstance().Request3018(1);
        else
            ShopUI.OpenState3();
    }

    void OnTimerRestarted()
    {
        if (gameObject.activeSelf)
            Close();
    }

    static void SetText(UILabel label, string text)
    {
        if (label != null)
            label.text = text ?? "";
    }
}
