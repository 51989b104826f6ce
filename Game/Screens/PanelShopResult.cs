using KorvaEngine;

// The shop's title bar: the localized title of the open shop state.
public class PanelShopResult : PanelBase
{
    // Formatted with the state's number.
    public const string StateTitleKey = "ShopStateTitle";

    public UILabel titleLabel;

    public void SetStateText(int state)
    {
        if (titleLabel != null)
            titleLabel.text = Localization.instance.Format(StateTitleKey, state);
    }
}
