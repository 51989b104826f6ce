using System.Globalization;
using KorvaEngine;

// One player's card on the versus panel: picture, rank, name, level, grade, win streak and the
// stake, which counts down to nothing when the stakes are revealed.
public class MatchPlayerCard : GameBehaviour
{
    // A stake text of this many characters or more takes the long label.
    public const int LongStakeLength = 9;
    public const float CountDownStart = 1.2f;
    public const float CountDownEnd = 2.42f;

    public UITexture picture;
    public UISprite rankSprite;
    public UILabel nameLabel;
    public UILabel levelLabel;
    public UISprite gradeSprite;
    public UILabel shortStakeLabel;
    public UILabel longStakeLabel;
    public GameObject streakMark;
    public UILabel streakLabel;
    public string entryClip = "";
    // The stake's number format.
    public string stakeFormat = "{0:N0}";
    public UILabel stakeLabel;
    public GameSession entry;
    public bool pictureApplied;
    public long stake;

    public void Set(GameSession player)
    {
        SetActive(true);
        entry = player;
        if (rankSprite != null)
        {
            string rankName = RankManager.GetInstance().GetRankName(player.Rank);
            rankSprite.gameObject.SetActive(!string.IsNullOrEmpty(rankName));
            if (!string.IsNullOrEmpty(rankName))
                rankSprite.spriteName = rankName;
        }
        if (nameLabel != null)
            nameLabel.text = LabelHelper.TextOrFallback(nameLabel, player.DisplayName, player.LoginId);
        if (levelLabel != null)
            levelLabel.text = player.Level.ToString(CultureInfo.InvariantCulture);
        if (picture != null)
            picture.mainTexture = AccountInfoManager.GetInstance().defaultPicture;
        if (streakMark != null)
            streakMark.SetActive(player.WinStreak > 1);
        if (streakLabel != null)
            streakLabel.text = player.WinStreak.ToString(CultureInfo.InvariantCulture);
        StageInfo stage = StageSelection.GetInstance().GetSelectedStage();
        SetStake(stage != null ? StageRules.Stake(stage) : 0);
        Animation cardAnimation = GetAnimation();
        if (!string.IsNullOrEmpty(entryClip) && cardAnimation != null)
            cardAnimation.Play(entryClip);
        if (gradeSprite != null)
            gradeSprite.spriteName = InGamePlayerCard.GradeIcon(player);
        pictureApplied = false;
    }

    public void SetStake(long value)
    {
        stake = value;
        string text = string.Format(CultureInfo.InvariantCulture, stakeFormat ?? "{0}", value);
        bool isLong = text.Length >= LongStakeLength;
        if (shortStakeLabel != null)
            shortStakeLabel.text = isLong ? "" : text;
        if (longStakeLabel != null)
            longStakeLabel.text = isLong ? text : "";
        stakeLabel = isLong ? longStakeLabel : shortStakeLabel;
    }

    public void CountStakeDown()
    {
        StartCoroutine(LabelHelper.CountUp(stakeLabel, CountDownStart, CountDownEnd, stake, 0, false));
    }

    public void Hide()
    {
        SetActive(false);
    }

    // The player's own picture replaces the default once its download has ended.
    void Update()
    {
        if (pictureApplied || entry == null || entry.Picture == null)
            return;
        if (picture != null)
            picture.mainTexture = entry.Picture;
        pictureApplied = true;
    }
}
