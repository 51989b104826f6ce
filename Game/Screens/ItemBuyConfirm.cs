using System;
using System.Globalization;
using KorvaEngine;

// The buy confirmation of an item slot: the item's title, description and price, and a buy
// button that raises the slot's callback. It closes with its closing clip and deactivates only
// once that clip has ended.
public class ItemBuyConfirm : GameBehaviour
{
    public const string TitleKeyPattern = "ItemTitle{0}";
    public const string DescriptionKeyPattern = "ItemDescription{0}";

    public GameObject buyButton;
    public string openClip;
    public string closeClip;
    // Looked up on the object when not set.
    public Animation animationTarget;
    public UILabel titleLabel;
    public UILabel descriptionLabel;
    public UILabel priceLabel;
    public Action onBuy;
    public int itemCode;

    bool started;
    bool closing;

    public void Show(Action buyCallback)
    {
        closing = false;
        SetActive(true);
        PlayClip(openClip);
        onBuy = buyCallback;
        string code = itemCode.ToString(CultureInfo.InvariantCulture);
        if (titleLabel != null)
            titleLabel.text = Localization.instance.Get(string.Format(TitleKeyPattern, code));
        if (descriptionLabel != null)
            descriptionLabel.text = Localization.instance.Get(string.Format(DescriptionKeyPattern, code));
        if (priceLabel != null)
            priceLabel.text = InGameItemSlot.GetPrice(itemCode).ToString(CultureInfo.InvariantCulture);
    }

    public void Close()
    {
        if (!IsOpen())
            return;
        closing = true;
        PlayClip(closeClip);
    }

    public bool IsOpen() { return IsActiveSelf() && !closing; }

    void Start()
    {
        if (started)
            return;
        started = true;
        if (animationTarget == null)
            animationTarget = GetAnimation();
        if (buyButton != null)
            UIEventListener.Get(buyButton).onClick = OnClickBuy;
    }

    void OnClickBuy(GameObject clicked)
    {
        if (clicked != buyButton)
            return;
        Action callback = onBuy;
        if (callback != null)
            callback();
    }

    void Update()
    {
        if (closing && (animationTarget == null || !animationTarget.isPlaying))
        {
            closing = false;
            SetActive(false);
        }
    }

    void PlayClip(string clip)
    {
        if (animationTarget == null)
            animationTarget = GetAnimation();
        if (animationTarget != null && !string.IsNullOrEmpty(clip))
            animationTarget.Play(clip);
    }
}
