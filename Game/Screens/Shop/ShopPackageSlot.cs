using System;
using KorvaEngine;

// One package of the package page: its names (the discounted name when it has a discount), its
// downloaded picture, two prices, and, for a limited sale, the time left. The buy button gives
// way to the sold-out mark once the package is bought or its sale has ended; both are checked
// every frame, the labels rewritten only when what they show changes (the time left at most once
// a second).
public class ShopPackageSlot : ShopBuySlot
{
    public const string DiscountFormatKey = "ShopDiscount";
    public const string PriceFormatKey = "ShopPackagePrice";
    public const string DayFormatKey = "ShopSaleDays";
    public const string HourFormatKey = "ShopSaleHours";
    public const string MinuteFormatKey = "ShopSaleMinutes";
    public const string SecondFormatKey = "ShopSaleSeconds";
    public const string SaleEndedKey = "ShopSaleEnded";

    public UILabel discountedNameLabel;
    public UILabel nameLabel;
    public GameObject limitedBadge;
    public UILabel countdownLabel;
    public UILabel descriptionLabel;
    public GameObject discountBadge;
    public UILabel discountLabel;
    public UITexture image;
    public UILabel firstPriceLabel;
    public UILabel secondPriceLabel;
    public GameObject soldOutMark;

    int shownSeconds;
    bool shownBought;
    bool shownOnSale;

    protected override string Kind { get { return "package"; } }

    // The product's fields as the shop table gives them: name its first text, description its
    // second, picture address its third, the discount its new marker.
    public override void Set(CashShopInfo info)
    {
        if (!BindProduct(info))
            return;
        Localization texts = Localization.instance;
        if (info.newMarker > 0)
        {
            SetText(discountedNameLabel, info.text1);
            SetText(nameLabel, "");
            SetText(discountLabel, texts.Format(DiscountFormatKey, info.newMarker));
        }
        else
        {
            SetText(discountedNameLabel, "");
            SetText(nameLabel, info.text1);
        }
        SetText(descriptionLabel, info.text2);
        if (!string.IsNullOrEmpty(info.text3))
        {
            WWWManager queue = WWWManager.GetInstance();
            if (queue != null)
                queue.Request(info.text3, OnPicture);
        }
        UpdateBuyState(true);
        UpdateCountdown(true);
        SetText(firstPriceLabel, texts.Format(PriceFormatKey, PriceText(info.referenceAmount)));
        SetText(secondPriceLabel, texts.Format(PriceFormatKey, PriceText(info.price)));
        if (discountBadge != null)
            discountBadge.SetActive(info.newMarker > 0);
    }

    void OnPicture(WWWManager.WWWObject answer)
    {
        // The slot may be gone (a rebuild) before its picture comes.
        if (this == null || image == null)
            return;
        if (answer == null || !answer.IsSuccess())
        {
            Debug.LogWarning("shop: the picture of package " + (Product != null ? Product.id : 0) + " did not come");
            return;
        }
        Texture2D texture = answer.GetTexture();
        if (texture != null)
            image.mainTexture = texture;
    }

    void Update()
    {
        if (Product == null)
            return;
        UpdateBuyState(false);
        UpdateCountdown(false);
    }

    public void UpdateBuyState(bool forced)
    {
        bool bought = ShopManager.GetInstance().WasBoughtOnce(Product.id);
        bool onSale = ShopInfoManager.GetInstance().IsOnSale(Product.id);
        if (!forced && bought == shownBought && onSale == shownOnSale)
            return;
        bool buyable = !bought && onSale;
        if (buyButton != null)
            buyButton.SetActive(buyable);
        if (soldOutMark != null)
            soldOutMark.SetActive(!buyable);
        shownBought = bought;
        shownOnSale = onSale;
    }

    public void UpdateCountdown(bool forced)
    {
        if (limitedBadge != null)
            limitedBadge.SetActive(Product.saleKind != 0);
        TimeSpan remaining;
        if (!ShopInfoManager.GetInstance().GetSaleRemaining(Product, out remaining))
        {
            shownSeconds = 0;
            return;
        }
        // Whole seconds: a label rewritten at most once a second.
        int seconds = (int)Math.Max(int.MinValue, Math.Min(int.MaxValue, remaining.Ticks / TimeSpan.TicksPerSecond));
        if (!forced && seconds == shownSeconds)
            return;
        if (countdownLabel != null)
            countdownLabel.text = CountdownText(remaining);
        shownSeconds = seconds;
    }

    // The time left in the format of its largest unit, filled with days, hours, minutes and seconds.
    public static string CountdownText(TimeSpan remaining)
    {
        Localization texts = Localization.instance;
        if (remaining.Ticks <= 0)
            return texts.Get(SaleEndedKey);
        string key;
        if (remaining.Ticks >= TimeSpan.TicksPerDay)
            key = DayFormatKey;
        else if (remaining.Ticks >= TimeSpan.TicksPerHour)
            key = HourFormatKey;
        else if (remaining.Ticks >= TimeSpan.TicksPerMinute)
            key = MinuteFormatKey;
        else
            key = SecondFormatKey;
        return texts.Format(key, remaining.Ticks / TimeSpan.TicksPerDay, remaining.Hours, remaining.Minutes, remaining.Seconds);
    }

    // Two decimals whatever the device's culture.
    static string PriceText(float value)
    {
        return value.ToString("0.00", System.Globalization.CultureInfo.InvariantCulture);
    }

    static void SetText(UILabel label, string text)
    {
        if (label != null)
            label.text = text;
    }
}
