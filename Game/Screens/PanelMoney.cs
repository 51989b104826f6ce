using KorvaEngine;

// A companion of the result menu: the money balance, counted from the balance before the game to
// the one after it.
public class PanelMoney : PanelBase
{
    public UILabel moneyLabel;

    public void AnimateMoney(float delay, float endTime, long from, long to)
    {
        StopAllCoroutines();
        StartCoroutine(LabelHelper.CountUp(moneyLabel, delay, endTime, from, to, true));
    }
}
