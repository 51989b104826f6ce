using System.Globalization;
using KorvaEngine;

// A tab's count badge: shown from a count of 1, with the count as its text.
public class ShopCountBadge : GameBehaviour
{
    public UILabel countLabel;

    public void Show(int count)
    {
        gameObject.SetActive(count >= 1);
        if (countLabel != null)
            countLabel.text = count.ToString(CultureInfo.InvariantCulture);
    }
}
