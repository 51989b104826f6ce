using System.Collections;
using KorvaEngine;

// The balances repeated on popups over the lobby. A change of the chips counts on the label; its
// clip waits for the count's start and is left out when nothing changes.
public class PanelCurrencyBar : PanelBase
{
    public UILabel firstBalanceLabel;
    public UILabel secondBalanceLabel;
    public Animation balanceAnimation;
    public string increaseClip = "increase";
    public string decreaseClip = "decrease";
    public string idleClip = "idle";

    long lastFirstBalance = -1;
    long lastSecondBalance = -1;
    bool balancesEnabled = true;

    public override void OnOpen(bool firstTime)
    {
        lastSecondBalance = PlayerData.GetInstance().money;
        BalanceCounter.Show(secondBalanceLabel, lastSecondBalance);
        BalanceCounter.PlayIdle(balanceAnimation, idleClip);
        balancesEnabled = true;
        Debug.Log("currency bar: chips " + lastSecondBalance);
    }

    public override void OnUpdate()
    {
        PlayerData player = PlayerData.GetInstance();
        if (player.currency0 != lastFirstBalance)
        {
            BalanceCounter.Show(firstBalanceLabel, player.currency0);
            lastFirstBalance = player.currency0;
            Debug.Log("currency bar: gold " + lastFirstBalance);
        }
        if (balancesEnabled && player.money != lastSecondBalance)
            Animate(0f, BalanceCounter.EndSeconds, lastSecondBalance, player.money);
    }

    // Also the match result screen's count of its own values.
    public void Animate(float delay, float endTime, long from, long to)
    {
        StopAllCoroutines();
        if (from != to)
            StartCoroutine(PlayBalanceClip(delay, BalanceCounter.ClipFor(from, to, increaseClip, decreaseClip)));
        StartCoroutine(LabelHelper.CountUp(secondBalanceLabel, delay, endTime, from, to, true));
        lastSecondBalance = to;
        Debug.Log("currency bar: chips " + from + " to " + to);
    }

    public IEnumerator PlayBalanceClip(float delay, string clip)
    {
        yield return new WaitForSeconds(delay);
        BalanceCounter.PlayClip(balanceAnimation, clip, idleClip);
    }

    public void Enable() { balancesEnabled = true; }
    public void Disable() { balancesEnabled = false; }

    void OnDisable()
    {
        StopAllCoroutines();
    }
}
