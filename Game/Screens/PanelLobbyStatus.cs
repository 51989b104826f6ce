using System;
using KorvaEngine;

// The lobby's status bar: the player's name, picture and grade, level and experience, both
// balances and the invitation badge, each redrawn only when it changed. A change of the chips
// counts up or down on the label with its clip.
public class PanelLobbyStatus : PanelBase
{
    public const int InviteModeState = 4;

    public UILabel nameLabel;
    public UITexture pictureWidget;
    public UISprite gradeWidget;
    public UILabel levelLabel;
    public UISprite experienceBar;
    public UILabel firstBalanceLabel;
    public UILabel secondBalanceLabel;
    public Animation balanceAnimation;
    public string increaseClip = "increase";
    public string decreaseClip = "decrease";
    public string idleClip = "idle";
    public GameObject firstShopButton;
    public GameObject secondShopButton;
    public GameObject playerButton;
    public InviteFriendBadge inviteBadge;

    long lastLevel = -1;
    long lastExperience = -1;
    long lastFirstBalance = -1;
    long lastSecondBalance = -1;
    bool balancesEnabled;
    bool profileShown;

    void Start()
    {
        if (ListenToClicks(OnClickButton, firstShopButton, secondShopButton, playerButton) > 0)
            Debug.LogError(name + ": the status bar misses one of its buttons");
    }

    void OnDisable()
    {
        StopAllCoroutines();
    }

    void OnClickButton(GameObject clicked)
    {
        if (clicked == firstShopButton)
            ShopUI.OpenState3();
        else if (clicked == secondShopButton)
            ShopUI.OpenState4();
        else if (clicked == playerButton)
            PopupController.GetInstance().ShowProfilePopup();
    }

    public override void OnOpen(bool firstTime)
    {
        ShowProfile();
        balancesEnabled = true;
        lastSecondBalance = PlayerData.GetInstance().money;
        BalanceCounter.Show(secondBalanceLabel, lastSecondBalance);
        BalanceCounter.PlayIdle(balanceAnimation, idleClip);
        RefreshLevel();
        profileShown = false;
    }

    public override void OnUpdate()
    {
        if (balancesEnabled)
        {
            RefreshFirstBalance();
            RefreshSecondBalance();
        }
        RefreshLevel();
        RefreshInviteBadge();
        if (!profileShown && PlayerData.GetInstance().IsSocialLinked())
            ShowProfile();
    }

    public void Enable() { balancesEnabled = true; }
    public void Disable() { balancesEnabled = false; }

    public void RefreshFirstBalance()
    {
        long balance = PlayerData.GetInstance().currency0;
        if (balance == lastFirstBalance)
            return;
        BalanceCounter.Show(firstBalanceLabel, balance);
        lastFirstBalance = balance;
    }

    public void RefreshSecondBalance()
    {
        long balance = PlayerData.GetInstance().money;
        if (balance == lastSecondBalance)
            return;
        StopAllCoroutines();
        long from = lastSecondBalance;
        BalanceCounter.PlayClip(balanceAnimation, BalanceCounter.ClipFor(from, balance, increaseClip, decreaseClip), idleClip);
        StartCoroutine(LabelHelper.CountUp(secondBalanceLabel, 0f, BalanceCounter.EndSeconds, from, balance, true));
        lastSecondBalance = balance;
    }

    void RefreshLevel()
    {
        PlayerData player = PlayerData.GetInstance();
        if (player.level != lastLevel)
        {
            if (levelLabel != null)
                levelLabel.text = player.level.ToString(System.Globalization.CultureInfo.InvariantCulture);
            lastLevel = player.level;
        }
        if (player.levelExp != lastExperience)
        {
            if (experienceBar != null)
                experienceBar.fillAmount = ExperienceFraction(player.levelExp, player.GetLevelExpNeeded());
            lastExperience = player.levelExp;
        }
    }

    // A level without a known experience value shows an empty bar rather than a division by zero.
    public static float ExperienceFraction(int experience, int levelValue)
    {
        return levelValue > 0 ? Mathf.Clamp01((float)experience / (float)levelValue) : 0f;
    }

    void RefreshInviteBadge()
    {
        if (inviteBadge == null)
            return;
        MatchInvite invite = MatchInvite.GetInstance();
        bool wanted = GameModeState.GetInstance().GetMode() == InviteModeState && invite.Sent && invite.Partner != null;
        if (wanted && !inviteBadge.IsShown())
            inviteBadge.Show();
        else if (!wanted && inviteBadge.IsShown())
            inviteBadge.Hide();
    }

    void ShowProfile()
    {
        PlayerData player = PlayerData.GetInstance();
        if (nameLabel != null)
            nameLabel.text = LabelHelper.TextOrFallback(nameLabel, player.displayName, player.loginId);
        if (pictureWidget != null)
            pictureWidget.mainTexture = player.profilePicture != null ? player.profilePicture : AccountInfoManager.GetInstance().defaultPicture;
        if (gradeWidget != null)
            gradeWidget.spriteName = AccountInfoManager.GetGradeIconName((int)player.GetGrade());
        profileShown = true;
    }
}
