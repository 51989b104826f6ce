using System.Globalization;
using KorvaEngine;

// The account values as the login found them: the first balance, the experience total and the
// third value of the same block.
public class PanelLoginSummary : PanelBase
{
    public UILabel firstLabel;
    public UILabel secondLabel;
    public UILabel thirdLabel;

    public override void OnOpen(bool firstTime)
    {
        PlayerData player = PlayerData.GetInstance();
        Show(firstLabel, player.loginCurrency0);
        Show(secondLabel, player.loginMoney);
        Show(thirdLabel, player.loginCurrency2);
    }

    static void Show(UILabel label, long value)
    {
        if (label != null)
            label.text = value.ToString(CultureInfo.InvariantCulture);
    }
}
