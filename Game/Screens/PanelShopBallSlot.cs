using System.Collections.Generic;
using KorvaEngine;

// One ball offer of the shop: picture, model, texts and the price that applies (the early one
// below the offer's unlock level), with the buy, early-buy, equip and roulette buttons. Buying
// posts web-API request 5 and equipping request 6; their replies set the balances and the
// equipped ball.
public class PanelShopBallSlot : MonoBehaviour
{
    // Below this the short price label shows the amount, from it on the long one.
    public const long LongPriceFrom = 10000000;
    // Sale kinds: only listed once owned, won in the roulette.
    public const int SaleKindOwnedOnly = 0;
    public const int SaleKindRoulette = 2;
    public const string LevelFormatKey = "ShopBallLevel";
    public const string BonusFormatKey = "ShopBallBonus";
    public const string BonusClip = "ShopBallBonus";

    public UIPanel clipPanel;
    public UITexture icon;
    public GameObject modelHolder;
    public UILabel nameLabel;
    public UILabel secondNameLabel;
    public UILabel descriptionLabel;
    public UILabel unlockLevelLabel;
    public GameObject currency0Icon;
    public GameObject currency1Icon;
    public UILabel shortPriceLabel;
    public UILabel longPriceLabel;
    public GameObject[] earlyObjects = new GameObject[0];
    public GameObject[] normalObjects = new GameObject[0];
    public GameObject[] buyableObjects = new GameObject[0];
    public GameObject buyButton;
    public GameObject earlyBuyButton;
    public GameObject equipButton;
    public GameObject rouletteButton;
    public GameObject equippedMark;
    public GameObject rouletteMark;
    public GameObject bonusBadge;
    public GameObject secondBonusBadge;
    public UILabel bonusLabel;
    public Animation bonusAnimation;
    public UILabel earlyBonusLabel;
    public Animation earlyBonusAnimation;

    Transform modelTransform;
    bool hasModel;
    BallOfferInfo offer;

    public BallOfferInfo Offer { get { return offer; } }
    public bool HasModel { get { return hasModel; } }

    void Start()
    {
        PanelBase.ListenToClicks(OnClickButton, buyButton, earlyBuyButton, equipButton, rouletteButton);
    }

    void Update()
    {
        if (hasModel && modelHolder != null && clipPanel != null)
            modelHolder.SetActive(clipPanel.IsVisible(modelTransform.position));
    }

    // The offer's fields as the ball table gives them: its name is the product id of request 5,
    // its on-sale value the sale kind, its new marker the bonus.
    bool IsSpecial() { return offer.onSale == SaleKindRoulette; }

    bool IsOwned() { return PlayerEquipment.GetInstance().HasBall(offer.ballId); }

    bool IsEquipped()
    {
        BallInfo equipped = PlayerEquipment.GetInstance().GetEquippedBall();
        return equipped != null && equipped.id == offer.ballId;
    }

    bool IsEarly() { return !IsOwned() && PlayerData.GetInstance().level < offer.levelThreshold; }

    int Currency() { return IsEarly() ? offer.currencyBelow : offer.currencyFrom; }

    int Price() { return IsEarly() ? offer.priceBelow : offer.priceFrom; }

    public void SetOffer(BallOfferInfo info)
    {
        offer = info;
        if (info == null)
            return;
        BallInfo ball = BallInfoManager.GetInstance().GetBallInfo(info.ballId);
        if (ball == null)
            Debug.LogWarning("PanelShopBallSlot: offer " + info.id + " sells ball " + info.ballId + ", which the ball table lacks");
        if (icon != null)
        {
            // Without its picture the widget would draw a blank square.
            Texture picture = BallPicture.Icon(ball);
            icon.mainTexture = picture;
            icon.gameObject.SetActive(picture != null);
        }
        if (modelHolder != null)
        {
            modelTransform = modelHolder.transform;
            GameObject prefab = BallPicture.Model(ball);
            hasModel = prefab != null;
            if (hasModel)
            {
                var model = (GameObject)Instantiate(prefab);
                GameUtil.SetParentKeepLocal(model.transform, modelTransform);
            }
            else
            {
                modelHolder.SetActive(false);
            }
        }
        string ballName = ball != null ? ball.name : "";
        SetText(nameLabel, ballName);
        SetText(secondNameLabel, ballName);
        SetText(unlockLevelLabel, Localization.instance.Format(LevelFormatKey, info.levelThreshold));
        SetText(descriptionLabel, ball != null ? ball.description : "");
        Refresh();
    }

    public void Refresh()
    {
        if (offer == null)
            return;
        bool special = IsSpecial();
        bool owned = IsOwned();
        bool equipped = IsEquipped();
        bool early = IsEarly();
        bool bonusShown = !owned && offer.newMarker != 0;
        bool buyable = !special && !owned;
        SetActive(rouletteButton, special && !owned);
        SetActive(rouletteMark, special && !owned);
        SetActive(buyButton, buyable && !early);
        SetActive(earlyBuyButton, buyable && early);
        SetActive(bonusBadge, bonusShown && !special);
        SetActive(secondBonusBadge, bonusShown && !special);
        SetActive(equipButton, owned && !equipped);
        SetActive(equippedMark, owned && equipped);
        SetAll(earlyObjects, early);
        SetAll(normalObjects, !early);
        SetAll(buyableObjects, buyable);
        SetActive(currency0Icon, !special && Currency() == 0);
        SetActive(currency1Icon, !special && Currency() != 0);
        long amount = Price();
        string price = Localization.instance.Format(LabelHelper.CountFormatKey, amount);
        SetText(shortPriceLabel, amount < LongPriceFrom ? price : "");
        SetText(longPriceLabel, amount < LongPriceFrom ? "" : price);
        if (!bonusShown)
        {
            Stop(bonusAnimation);
            Stop(earlyBonusAnimation);
        }
        else
        {
            string bonus = Localization.instance.Format(BonusFormatKey, offer.newMarker);
            SetText(early ? earlyBonusLabel : bonusLabel, bonus);
            Animation animation = early ? earlyBonusAnimation : bonusAnimation;
            if (animation != null)
                animation.Play(BonusClip);
        }
    }

    public bool CanAfford()
    {
        PlayerData player = PlayerData.GetInstance();
        long balance = IsCurrency0() ? player.currency0 : player.money;
        return balance >= (long)Price();
    }

    public bool IsCurrency0() { return Currency() == 0; }

    public void OpenCurrencyShop()
    {
        ShopManager.OpenCurrencyShop(Currency());
    }

    void OnClickButton(GameObject clicked)
    {
        if (offer == null)
            return;
        if (clicked == buyButton || clicked == earlyBuyButton)
        {
            if (CanAfford())
                Buy(clicked == earlyBuyButton);
            else
                OpenCurrencyShop();
        }
        else if (clicked == equipButton)
        {
            int ballId = offer.ballId;
            VMApi.GetInstance().RequestApi6(PlayerData.GetInstance().loginId, ballId, OnEquipReply);
        }
        else if (clicked == rouletteButton)
        {
            ShopUI shop = ShopUI.GetInstance();
            if (shop != null)
                shop.CloseAll();
            PhaseManager phases = PhaseManager.GetInstance();
            if (phases != null)
                phases.ChangePhase((int)CommonDefine.Phase.Roulette);
        }
    }

    public void Buy(bool early)
    {
        ShopUI shop = ShopUI.GetInstance();
        if (shop != null)
            shop.ShowWaiting();
        VMApi.GetInstance().RequestApi5(PlayerData.GetInstance().loginId, offer.name, early, OnBuyReply);
    }

    void OnBuyReply(bool success, int code, string text)
    {
        if (!ShopManager.TakeEquipmentReply(success, code, text, Currency(), "ball " + offer.name))
            return;
        PlayerEquipment.GetInstance().AddBall(offer.ballId);
        Debug.Log("shop: ball " + offer.name + " bought");
        ShopManager.GetInstance().OnBallBought();
    }

    void OnEquipReply(bool success, int code, string text)
    {
        if (!success)
        {
            PopupController.GetInstance().ShowMessagePopup(0);
            return;
        }
        var reply = JsonCodec.Parse(text) as Dictionary<string, object>;
        long ballId;
        if (reply != null && JsonCodec.TryGetLong(reply, VMApi.GetInstance().Key('M'), out ballId))
        {
            // Ball ids are 32-bit: a wider one would wrap onto another ball.
            if (ballId < int.MinValue || ballId > int.MaxValue)
            {
                Debug.LogWarning("shop: the equip reply's ball " + ballId + " is no ball id; nothing equipped");
            }
            else
            {
                PlayerEquipment.GetInstance().EquipBall((int)ballId);
                Debug.Log("shop: ball " + ballId + " equipped");
            }
        }
        ShopManager.GetInstance().OnBallEquipped();
    }

    static void SetActive(GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }

    static void SetAll(GameObject[] targets, bool active)
    {
        if (targets == null)
            return;
        foreach (GameObject target in targets)
            SetActive(target, active);
    }

    static void SetText(UILabel label, string text)
    {
        if (label != null)
            label.text = text;
    }

    static void Stop(Animation animation)
    {
        if (animation != null)
            animation.Stop();
    }
}
