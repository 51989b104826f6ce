using System.Globalization;
using KorvaEngine;

// A ticket option's check box with the rate and the price of its ticket type.
public class SlotMachineTicketOptionItem : MonoBehaviour
{
    public const string RateKey = "SlotOptionRate";

    public UILabel rateLabel;
    public UILabel priceLabel;
    public UICheckbox checkbox;

    public void Set(bool isChecked, int key)
    {
        SlotMachineInfoManager table = SlotMachineInfoManager.GetInstance();
        var ticket = (CommonDefine.SlotMachineTicketType)key;
        if (rateLabel != null)
            rateLabel.text = Localization.instance.Format(RateKey, (float)(table.GetRate(ticket) / 1000000.0));
        if (priceLabel != null)
            priceLabel.text = table.GetTicketValue(ticket).ToString(CultureInfo.InvariantCulture);
        if (checkbox != null)
            checkbox.isChecked = isChecked;
    }

    public bool IsChecked()
    {
        return checkbox != null && checkbox.isChecked;
    }
}
