using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;

// One pin-set offer: picture, name and description from the pin-set table, the price in its
// currency (the long label from 10,000,000), buy while not owned, equip while owned and not
// equipped. Buying posts web-API request 7 and equipping request 8; the replies' balances (the
// login's member names) and pin set (the request's own key) become the player's.
public class ShopPinSlot : MonoBehaviour
{
    public const long LongPriceFrom = 10000000;
    public const string DiscountFormatKey = "ShopDiscount";
    public const string DiscountClip = "ShopPinDiscount";

    public UITexture picture;
    public UILabel nameLabel;
    public UILabel descriptionLabel;
    public GameObject currency0Mark;
    public GameObject currency1Mark;
    public UILabel shortPriceLabel;
    public UILabel longPriceLabel;
    public GameObject[] notOwnedObjects = new GameObject[0];
    public GameObject buyButton;
    public GameObject equipButton;
    public GameObject equippedMark;
    public GameObject discountBadge;
    public UILabel discountLabel;
    public Animation discountAnimation;

    PinOfferInfo offer;
    bool bound;

    public PinOfferInfo Offer { get { return offer; } }

    void Start()
    {
        Bind();
    }

    void Bind()
    {
        if (bound)
            return;
        bound = true;
        foreach (GameObject button in new[] { buyButton, equipButton })
        {
            if (button != null)
                UIEventListener.Get(button).onClick = OnClick;
        }
    }

    public void Set(PinOfferInfo info)
    {
        offer = info;
        Bind();
        if (info == null)
            return;
        PinInfo pins = BallInfoManager.GetInstance().GetPinInfo(info.pinSetId);
        if (pins == null)
            Debug.LogWarning("ShopPinSlot: offer " + info.id + " sells pin set " + info.pinSetId + ", which the pin-set table lacks");
        if (picture != null && pins != null)
        {
            Texture texture = BallPicture.PinIcon(pins);
            if (texture != null)
                picture.mainTexture = texture;
        }
        SetText(nameLabel, pins != null ? pins.name : "");
        SetText(descriptionLabel, pins != null ? pins.description : "");
        Refresh();
    }

    bool IsOwned() { return PlayerEquipment.GetInstance().HasPin(offer.pinSetId); }

    public void Refresh()
    {
        if (offer == null)
            return;
        bool owned = IsOwned();
        bool equipped = ShopPinList.EquippedId() == offer.pinSetId;
        // The table's new marker is the offer's discount.
        bool discounted = !owned && offer.newMarker != 0;
        SetActive(buyButton, !owned);
        SetActive(discountBadge, discounted);
        SetActive(equipButton, owned && !equipped);
        SetActive(equippedMark, owned && equipped);
        if (notOwnedObjects != null)
        {
            foreach (GameObject target in notOwnedObjects)
                SetActive(target, !owned);
        }
        SetActive(currency0Mark, offer.currency == 0);
        SetActive(currency1Mark, offer.currency != 0);
        string price = Localization.instance.Format(LabelHelper.CountFormatKey, (long)offer.price);
        SetText(shortPriceLabel, offer.price < LongPriceFrom ? price : "");
        SetText(longPriceLabel, offer.price < LongPriceFrom ? "" : price);
        if (discounted)
        {
            SetText(discountLabel, Localization.instance.Format(DiscountFormatKey, offer.newMarker));
            if (discountAnimation != null)
                discountAnimation.Play(DiscountClip);
        }
        else if (discountAnimation != null)
        {
            discountAnimation.Stop();
        }
    }

    public bool CanAfford()
    {
        PlayerData player = PlayerData.GetInstance();
        long balance = offer.currency == 0 ? player.currency0 : player.money;
        return balance >= (long)offer.price;
    }

    void OnClick(GameObject clicked)
    {
        if (offer == null)
            return;
        if (clicked == buyButton)
        {
            if (CanAfford())
                Buy();
            else
                ShopManager.OpenCurrencyShop(offer.currency);
        }
        else if (clicked == equipButton)
        {
            Equip();
        }
    }

    public virtual void Equip()
    {
        VMApi.GetInstance().RequestApi8(PlayerData.GetInstance().loginId, offer.pinSetId, OnEquipReply);
    }

    public virtual void Buy()
    {
        ShopUI shop = ShopUI.GetInstance();
        if (shop != null)
            shop.ShowWaiting();
        Debug.Log("shop: buy pin-set offer " + offer.id);
        VMApi.GetInstance().RequestApi7(PlayerData.GetInstance().loginId, offer.id.ToString(CultureInfo.InvariantCulture), OnBuyReply);
    }

    public void OnBuyReply(bool success, int code, string text)
    {
        if (!ShopManager.TakeEquipmentReply(success, code, text, offer.currency, "pin-set offer " + offer.id))
            return;
        PlayerEquipment.GetInstance().AddPin(offer.pinSetId);
        Debug.Log("shop: pin set " + offer.pinSetId + " bought");
        ShopManager.GetInstance().OnPinSetBought();
    }

    public void OnEquipReply(bool success, int code, string text)
    {
        if (!success)
        {
            Debug.LogWarning("ShopPinSlot: equipping pin set " + offer.pinSetId + " was refused (code " + code + ")");
            PopupController.GetInstance().ShowMessagePopup(0);
            return;
        }
        var reply = JsonCodec.Parse(text) as Dictionary<string, object>;
        long pinSet;
        if (reply != null && JsonCodec.TryGetLong(reply, VMApi.GetInstance().Key('M'), out pinSet) && pinSet >= int.MinValue && pinSet <= int.MaxValue)
        {
            PlayerEquipment.GetInstance().EquipPin((int)pinSet);
            Debug.Log("shop: pin set " + pinSet + " equipped");
            ShopManager.GetInstance().OnPinSetEquipped();
        }
    }

    static void SetActive(GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }

    static void SetText(UILabel label, string text)
    {
        if (label != null)
            label.text = text;
    }
}
