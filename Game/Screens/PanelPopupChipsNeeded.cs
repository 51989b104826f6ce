using System.Collections.Generic;
using KorvaEngine;

// Tells the player how many chips a grade still needs and offers the one or two chip packages
// that cover the shortfall best; it closes once a purchase has lifted the chips to the grade's
// requirement. While invitation rewards are on it names the next invitation milestone, and its
// invite button starts an invitation.
public class PanelPopupChipsNeeded : PanelCashOfferBase
{
    public const string MilestoneFormatKey = "ChipsNeededMilestone";
    // One key with the select-friends popup's invitation.
    public const string InvitationMessageKey = "InvitationMessage";

    // A chip product with the first item of its package, whose amount is the chips it gives.
    public class CashShopPackageInfo
    {
        readonly CashShopInfo product;
        readonly PackageItemInfo firstItem;

        public CashShopPackageInfo(CashShopInfo product, PackageItemInfo firstItem)
        {
            this.product = product;
            this.firstItem = firstItem;
        }

        public CashShopInfo Product { get { return product; } }
        public PackageItemInfo FirstItem { get { return firstItem; } }
    }

    public CashShopSlot PackageSlotFirst;
    public CashShopSlot PackageSlotSecond;
    public CashShopSlot PackageSlotSingle;
    public UISprite GradeIcon;
    public UILabel ShortfallLabel;
    public GameObject RewardBlock;
    public Transform FrameTransform;
    public GameObject InviteButton;
    public UILabel RewardTextLabel;
    public UILabel RewardAmountLabel;
    public Vector3 positionWithoutHint;
    public Vector3 frameScaleWithoutHint = Vector3.one;
    public Vector3 positionWithHint;
    public Vector3 frameScaleWithHint = Vector3.one;

    int targetGrade;

    public int TargetGrade
    {
        get { return targetGrade; }
        set { targetGrade = value; }
    }

    void Start()
    {
        if (InviteButton != null)
            UIEventListener.Get(InviteButton).onClick = OnClickInvite;
    }

    void OnDisable() { StopListening(); }

    // The chip products with a package item, by the chips they give, smallest first.
    public static List<CashShopPackageInfo> BuildPackageList()
    {
        ShopInfoManager shop = ShopInfoManager.GetInstance();
        var packages = new List<CashShopPackageInfo>();
        foreach (CashShopInfo product in shop.GetProducts((CommonDefine.ProductType)1))
        {
            PackageItemInfo item = shop.GetFirstPackageItem(product.packageId);
            if (item != null)
                packages.Add(new CashShopPackageInfo(product, item));
        }
        // A stable sort: packages of one amount keep their table order.
        var ordered = new List<CashShopPackageInfo>(packages.Count);
        foreach (CashShopPackageInfo package in packages)
        {
            int at = ordered.Count;
            while (at > 0 && ordered[at - 1].FirstItem.amount > package.FirstItem.amount)
                --at;
            ordered.Insert(at, package);
        }
        return ordered;
    }

    // The first package that covers the shortfall and the one after it, or the largest alone;
    // false for an empty list.
    public static bool ChooseOffer(List<CashShopPackageInfo> packages, long shortfall,
                                   out CashShopPackageInfo first, out CashShopPackageInfo second)
    {
        first = second = null;
        if (packages.Count == 0)
            return false;
        for (int i = 0; i < packages.Count; ++i)
        {
            if (packages[i].FirstItem.amount >= shortfall)
            {
                first = packages[i];
                second = i + 1 < packages.Count ? packages[i + 1] : null;
                return true;
            }
        }
        first = packages[packages.Count - 1];
        return true;
    }

    public long GetRequirement()
    {
        return AccountInfoManager.GetInstance().GetGradeMin((CommonDefine.UserGrade)targetGrade);
    }

    public override void OnOpen(bool firstTime)
    {
        List<CashShopPackageInfo> packages = BuildPackageList();
        long need = GetRequirement();
        long shortfall = need - PlayerData.GetInstance().money;
        if (shortfall < 0)
            shortfall = 0;
        CashShopPackageInfo first, second;
        if (!ChooseOffer(packages, shortfall, out first, out second))
        {
            // Nothing to offer: no slot shows a product it does not have.
            Debug.LogWarning(name + ": no chip product has a package item; no package is offered");
            SetActive(PackageSlotFirst, false);
            SetActive(PackageSlotSecond, false);
            SetActive(PackageSlotSingle, false);
        }
        else if (second == null)
        {
            SetActive(PackageSlotFirst, false);
            SetActive(PackageSlotSecond, false);
            SetActive(PackageSlotSingle, true);
            Bind(PackageSlotSingle, first);
        }
        else
        {
            SetActive(PackageSlotFirst, true);
            SetActive(PackageSlotSecond, true);
            SetActive(PackageSlotSingle, false);
            Bind(PackageSlotFirst, first);
            Bind(PackageSlotSecond, second);
        }
        if (GradeIcon != null)
            GradeIcon.spriteName = AccountInfoManager.GetGradeIconName(targetGrade);
        Localization texts = Localization.instance;
        if (ShortfallLabel != null)
            ShortfallLabel.text = texts.Format(LabelHelper.CountFormatKey, shortfall);
        ShowHint(texts);
        // Clears the shop's notices too; a reopening listens once.
        StartListening();
    }

    void ShowHint(Localization texts)
    {
        AccountRewardInfo milestone;
        bool hint = AccountRewardManager.GetInstance().NextInviteReward(PlayerData.GetInstance().invitesCounted, out milestone) &&
                    GameConfig.GetInstance().RewardsEnabled;
        if (hint)
        {
            int required = AccountRewardManager.InviteThreshold((CommonDefine.RewardType)milestone.rewardType);
            if (RewardTextLabel != null)
                RewardTextLabel.text = texts.Format(MilestoneFormatKey, required);
            if (RewardAmountLabel != null)
                RewardAmountLabel.text = texts.Format(LabelHelper.CountFormatKey, milestone.amount);
        }
        if (RewardBlock != null)
            RewardBlock.SetActive(hint);
        if (FrameTransform != null)
            FrameTransform.localScale = hint ? frameScaleWithHint : frameScaleWithoutHint;
        transform.localPosition = hint ? positionWithHint : positionWithoutHint;
    }

    // Only a purchase that lifts the chips to the grade's requirement closes it.
    public override void OnPurchaseFinished(bool success, CashShopInfo product)
    {
        if (success && PlayerData.GetInstance().money >= GetRequirement())
            Close();
    }

    void OnClickInvite(GameObject clicked)
    {
        if (clicked != InviteButton)
            return;
        if (PlayerData.GetInstance().IsSocialLinked())
        {
            SocialRequests.SendInvitation(Localization.instance.Get(InvitationMessageKey), null);
            return;
        }
        SocialRequests.RequestFriends(ok =>
        {
            if (ok)
                PopupController.GetInstance().ShowDailyPopup();
        });
    }

    static void Bind(CashShopSlot slot, CashShopPackageInfo package)
    {
        if (slot != null)
            slot.SetProduct(package.Product);
    }

    static void SetActive(CashShopSlot slot, bool active)
    {
        if (slot != null)
            slot.gameObject.SetActive(active);
    }
}
