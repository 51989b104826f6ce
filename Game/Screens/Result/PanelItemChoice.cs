using System.Globalization;
using KorvaEngine;

// Between the opponent found and the match's intro: the item value the server holds for this
// match, which the player takes by going on. However it closes (its button, the back key), the
// match ready phase goes on to the intro, so the preparation never waits on a popup that is gone.
public class PanelItemChoice : PanelBase
{
    public const string ValueFormatKey = "ItemChoiceValue";

    public UILabel valueLabel;

    public override void OnOpen(bool firstTime)
    {
        InGameItemController items = InGameItemController.GetInstance();
        int value = items != null ? items.GetPendingValue() : 0;
        if (valueLabel != null)
            valueLabel.text = Localization.instance.Format(ValueFormatKey, value.ToString(CultureInfo.InvariantCulture));
        Debug.Log("item choice: pending value " + value);
    }

    public override void OnClose()
    {
        // The phase change's closing of every popup reaches it closed too.
        if (IsActiveSelf())
            Debug.Log("item choice: the match is accepted");
    }
}
