using KorvaEngine;

// The slot of a match stage: name, prize, stake, player and frame counts, a face for an open
// stage, one for a level above the range (waived in a friend match) and one for a level below it
// with the experience needed, friends who play it (random matches only), and entering once the
// level and the stake allow it.
public class PanelStageSelectStageSlot : PanelStageSelectStageSlotBase
{
    public const string StakeFormatKey = "StageStake";
    public const string FrameCountFormatKey = "StageFrameCount";

    public UITexture stageTexture1;
    public UITexture stageTexture2;
    public Shader normalShader;
    public Shader lockedShader;
    public UILabel nameLabel;
    public UILabel prizeLabel;
    public UILabel stakeLabel;
    public UILabel playerCountLabel;
    public UILabel frameCountLabel;
    public Animation frameAnimation;
    public string clip5Frames;
    public string clip7Frames;
    public string clip10Frames;
    public GameObject enterButton;
    public GameObject flipBackButton;
    public GameObject flipFrontButton;
    public PanelStageSelectLevelBadge levelBadge;
    public PanelStageSelectLevelMark levelMark;
    public PanelStageSelectFriendList friendList;
    public Animation flipAnimation;
    public string backClip;
    public string frontClip;
    public GameObject openFace;
    public GameObject tooHighFace;
    public GameObject tooLowFace;
    public GameObject backFace;
    public GameObject frontFace;
    public GameObject badge1;
    public GameObject badge2;
    public AudioClip buttonSound;

    int cachedPlayerCount = -1;
    int shownPlayerCount = -1;
    bool tooLowShown;
    int cachedLevel = -1;
    long cachedExperience;
    int cachedFriendTime;

    public bool IsTooLowShown() { return tooLowShown; }
    // The player count the slot shows, -1 before its first frame.
    public int GetShownPlayerCount() { return shownPlayerCount; }

    protected override void OnSetup()
    {
        if (nameLabel != null)
            nameLabel.text = stageInfo.name;
        if (prizeLabel != null)
            prizeLabel.text = DisplayUtil.FormatAmount(StageRules.Prize(stageInfo));
        if (stakeLabel != null)
            stakeLabel.text = Localization.instance.Format(StakeFormatKey, DisplayUtil.FormatAmount(StageRules.Stake(stageInfo)));
        int frames = StageRules.FrameCount(stageInfo);
        if (frameCountLabel != null)
            frameCountLabel.text = Localization.instance.Format(FrameCountFormatKey, frames);
        if (frameAnimation != null)
        {
            string clip = frames == 5 ? clip5Frames : frames == 7 ? clip7Frames : frames == 10 ? clip10Frames : null;
            if (!string.IsNullOrEmpty(clip))
                frameAnimation.Play(clip);
        }
        foreach (GameObject button in new[] { enterButton, flipBackButton, flipFrontButton })
        {
            if (button != null)
                UIEventListener.Get(button).onClick += OnClick;
        }
        if (levelBadge != null)
            levelBadge.Set(stageInfo);
        if (backFace != null)
            backFace.SetActive(true);
        if (frontFace != null)
            frontFace.SetActive(true);
        ShowLevelState();
        ShowFriends();
        if (badge1 != null)
            badge1.SetActive(stageInfo.flag1);
        if (badge2 != null)
            badge2.SetActive(stageInfo.flag2);
    }

    public override void Refresh() { ShowLevelState(); }

    static bool FriendMatch() { return GameModeState.GetInstance().mode == (int)CommonDefine.GameMode.FriendMatch; }

    void ShowFriends()
    {
        if (friendList == null)
            return;
        if (GameModeState.GetInstance().mode == (int)CommonDefine.GameMode.RandomMatch)
            friendList.Show(stageInfo.id);
        else
            friendList.Hide();
    }

    public void ShowLevelState()
    {
        int level = StageRules.PlayerLevel();
        if (level > stageInfo.highestLevel && !FriendMatch())
            ShowTooHigh();
        else if (level < stageInfo.lowestLevel)
            ShowTooLow();
        else
            ShowOpen();
        cachedLevel = level;
        cachedExperience = StageRules.ExperienceTotal();
    }

    void ShowFace(GameObject shown, Shader shader)
    {
        foreach (GameObject face in new[] { openFace, tooHighFace, tooLowFace })
        {
            if (face != null)
                face.SetActive(face == shown);
        }
        foreach (UITexture texture in new[] { stageTexture1, stageTexture2 })
        {
            if (texture != null && shader != null)
                texture.shader = shader;
        }
    }

    public void ShowOpen()
    {
        ShowFace(openFace, normalShader);
        tooLowShown = false;
    }

    public void ShowTooHigh()
    {
        ShowFace(tooHighFace, lockedShader);
        tooLowShown = false;
    }

    public void ShowTooLow()
    {
        ShowFace(tooLowFace, normalShader);
        if (levelMark != null)
            levelMark.Set(stageInfo);
        tooLowShown = true;
    }

    void Update()
    {
        if (stageInfo == null)
            return;
        StageRules.ShowPlayerCount(stageInfo, playerCountLabel, ref cachedPlayerCount, ref shownPlayerCount);
        CleanUpFlip(flipAnimation, backFace, frontFace);
        CheckLevel();
        CheckExperience();
        CheckFriends();
    }


    void CheckLevel()
    {
        if (StageRules.PlayerLevel() != cachedLevel)
            ShowLevelState();
    }

    void CheckExperience()
    {
        long experience = StageRules.ExperienceTotal();
        if (experience == cachedExperience)
            return;
        cachedExperience = experience;
        if (tooLowShown && levelMark != null)
            levelMark.Set(stageInfo);
    }

    void CheckFriends()
    {
        int time = (int)ServerConnectionManager.GetInstance().friendListTime;
        if (time == cachedFriendTime)
            return;
        ShowFriends();
        cachedFriendTime = time;
    }

    public void FlipToBack() { Flip(flipAnimation, backClip, backFace, frontFace, true); }
    public void FlipToFront() { Flip(flipAnimation, frontClip, backFace, frontFace, false); }


    public bool IsLevelAllowed() { return StageRules.IsLevelAllowed(stageInfo, FriendMatch()); }

    public void TryEnter()
    {
        if (flipped)
        {
            FlipToFront();
            return;
        }
        if (StageRules.QueueHotDeals(stageInfo.id))
            return;
        if (!IsLevelAllowed())
        {
            StageRules.RefuseLevel(stageInfo, buttonSound);
            return;
        }
        if (StageRules.ExperienceTotal() < StageRules.Stake(stageInfo))
        {
            Debug.Log("stage select: the stake of stage " + stageInfo.id + " is not met, shop of currency 1");
            ShopUI.OpenState4();
            SoundManager.PlayOnce(buttonSound);
            return;
        }
        Select();
    }

    public void OnClick(GameObject button)
    {
        if (button == enterButton)
            TryEnter();
        else if (button == flipBackButton)
            FlipToBack();
        else if (button == flipFrontButton)
            FlipToFront();
    }
}
