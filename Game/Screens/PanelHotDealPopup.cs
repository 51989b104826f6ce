using System;
using System.Globalization;
using KorvaEngine;

// A time-limited cash offer that the hot-deal manager opens: the product's name, description and
// picture, its two values, the limited badge and the time left, redrawn once per whole second;
// the popup closes when its time runs out and when a purchase succeeds.
public class PanelHotDealPopup : PanelCashOfferBase
{
    public const string ValueFormatKey = "OfferValue";
    public const string DaysFormatKey = "HotDealDays";
    public const string HoursFormatKey = "HotDealHours";
    public const string MinutesFormatKey = "HotDealMinutes";
    public const string SecondsFormatKey = "HotDealSeconds";
    public const string NoLimitKey = "HotDealNoLimit";
    public const string ExpiredKey = "HotDealExpired";

    public UILabel nameLabel;
    public UILabel descriptionLabel;
    public UITexture image;
    public UILabel timerLabel;
    public GameObject limitedBadge;
    public UILabel firstValueLabel;
    public UILabel secondValueLabel;
    public GameObject buyButton;

    CashShopInfo product;
    int shownSeconds;

    public CashShopInfo Product { get { return product; } }

    void Start()
    {
        if (buyButton != null)
            UIEventListener.Get(buyButton).onClick = OnClickBuy;
    }

    public void SetProduct(int key)
    {
        CashShopInfo found = ShopInfoManager.GetInstance().FindCashShopInfoById(key);
        if (found == null)
        {
            Debug.LogWarning(name + ": no cash product " + key + " to offer");
            return;
        }
        product = found;
        SetText(nameLabel, product.text1);
        SetText(descriptionLabel, product.text2);
        // Shown once its picture is there: an empty texture widget draws a blank square.
        if (image != null)
            image.gameObject.SetActive(false);
        if (!string.IsNullOrEmpty(product.text3))
        {
            CashShopInfo requested = product;
            WWWManager.GetInstance().Request(product.text3, request =>
            {
                // A later product's picture replaces nothing of this one's.
                if (request.IsSuccess() && image != null && product == requested)
                {
                    image.mainTexture = request.GetTexture();
                    image.gameObject.SetActive(true);
                }
            });
        }
        RefreshTimer(true);
        Localization texts = Localization.instance;
        SetText(firstValueLabel, texts.Format(ValueFormatKey, product.referenceAmount.ToString("0.0", CultureInfo.InvariantCulture)));
        SetText(secondValueLabel, texts.Format(ValueFormatKey, product.price.ToString("0.0", CultureInfo.InvariantCulture)));
    }

    public override void OnOpen(bool firstTime) { StartListening(); }

    public override void OnClose() { StopListening(); }

    public override void OnUpdate()
    {
        RefreshTimer(false);
    }

    void RefreshTimer(bool force)
    {
        if (product == null)
            return;
        if (limitedBadge != null)
            limitedBadge.SetActive(product.saleKind != 0);
        TimeSpan remaining;
        if (!ShopInfoManager.GetInstance().GetSaleRemaining(product, out remaining))
        {
            shownSeconds = 0;
            SetText(timerLabel, Localization.instance.Get(NoLimitKey));
            return;
        }
        int seconds = (int)Math.Max(int.MinValue, Math.Min(int.MaxValue, remaining.Ticks / TimeSpan.TicksPerSecond));
        if (!force && seconds == shownSeconds)
            return;
        shownSeconds = seconds;
        if (remaining.Ticks > 0)
        {
            SetText(timerLabel, FormatRemaining(remaining));
            return;
        }
        SetText(timerLabel, Localization.instance.Get(ExpiredKey));
        if (gameObject.activeSelf)
            Close();
    }

    // The day, hour, minute or second format by the size of the time left, each given whole days,
    // hours, minutes and seconds.
    public static string FormatRemaining(TimeSpan remaining)
    {
        string key = remaining.Ticks >= TimeSpan.TicksPerDay ? DaysFormatKey
                   : remaining.Ticks >= TimeSpan.TicksPerHour ? HoursFormatKey
                   : remaining.Ticks >= TimeSpan.TicksPerMinute ? MinutesFormatKey
                   : SecondsFormatKey;
        return Localization.instance.Format(key, (int)(remaining.Ticks / TimeSpan.TicksPerDay), remaining.Hours,
                                            remaining.Minutes, remaining.Seconds);
    }

    void OnClickBuy(GameObject clicked)
    {
        if (clicked == buyButton && product != null)
            ShopManager.GetInstance().Buy(product.id);
    }

    static void SetText(UILabel label, string text)
    {
        if (label != null)
            label.text = text ?? "";
    }
}
