using KorvaEngine;

// The ball change popup: the shop's equipment page (its ball and pin-set tabs) outside the shop,
// with both balances kept current; its slots buy and equip through the game server.
public class PanelPopupChangeBall : PanelShopBall
{
    public UILabel balance1Label;
    public UILabel balance0Label;

    long shownBalance1 = -1;
    long shownBalance0 = -1;

    public override void OnOpen(bool firstTime)
    {
        if (firstTime)
            SelectTab(0);
        RefreshBalances();
    }

    public override void OnUpdate()
    {
        PlayerData player = PlayerData.GetInstance();
        if (player.money != shownBalance1 || player.currency0 != shownBalance0)
            RefreshBalances();
    }

    public void RefreshBalances()
    {
        PlayerData player = PlayerData.GetInstance();
        shownBalance1 = player.money;
        shownBalance0 = player.currency0;
        if (balance1Label != null)
            balance1Label.text = Localization.instance.Format(LabelHelper.CountFormatKey, shownBalance1);
        if (balance0Label != null)
            balance0Label.text = Localization.instance.Format(LabelHelper.CountFormatKey, shownBalance0);
    }
}
