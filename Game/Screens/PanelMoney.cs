using KorvaEngine;

// A companion of the result menus: the money balance, shown as it stands when it opens; after a
// won match counted from the balance before the game to the one after it.
public class PanelMoney : PanelBase
{
    public UILabel moneyLabel;

    public override void OnOpen(bool firstTime)
    {
        if (moneyLabel != null)
            moneyLabel.text = Localization.instance.Format(LabelHelper.CountFormatKey, PlayerData.GetInstance().money);
    }

    public void AnimateMoney(float delay, float endTime, long from, long to)
    {
        StopAllCoroutines();
        StartCoroutine(LabelHelper.CountUp(moneyLabel, delay, endTime, from, to, true));
    }
}
