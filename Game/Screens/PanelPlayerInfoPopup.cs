using System.Globalization;
using KorvaEngine;
using VMNetworkFrameworkCS;

// Another player's card from a ranking list: picture, level, grade, league rank, record and
// score, and a challenge to a friend match (not on the player's own card). The list entry's
// fields 11 to 15 carry games, wins, the further value, level and level experience.
public class PanelPlayerInfoPopup : PanelBase
{
    public const string NameKey = "PlayerInfoName";
    public const string RecordKey = "PlayerInfoRecord";
    public const string ScoreKey = "PlayerInfoScore";

    public UITexture gradeTexture;
    public UITexture picture;
    public UILabel levelLabel;
    public UISprite experienceBar;
    public UILabel nameLabel;
    public UISprite rankIcon;
    public UILabel rankTypeLabel;
    public UILabel recordLabel;
    public UILabel valueLabel;
    public UILabel scoreLabel;
    public GameObject challengeButton;

    CRankingUserData player;

    public void SetPlayer(CRankingUserData record)
    {
        player = record;
    }

    public CRankingUserData GetPlayer() { return player; }

    void Start()
    {
        if (challengeButton != null)
            UIEventListener.Get(challengeButton).onClick = OnClick;
    }

    public static int WinRate(int wins, int games)
    {
        return GameUtil.WinRate(wins, games);
    }

    public override void OnOpen(bool firstTime)
    {
        if (player == null)
        {
            Debug.LogError(name + ": opened without a player to show");
            return;
        }
        Debug.Log("player info: " + player.fallbackName + " at " + player.position.ToString(CultureInfo.InvariantCulture));
        AccountInfoManager accounts = AccountInfoManager.GetInstance();
        if (picture != null)
        {
            picture.mainTexture = accounts.defaultPicture;
            if (!string.IsNullOrEmpty(player.pictureId))
                SocialManager.GetInstance().GetPicture(player.pictureId, (ok, texture) =>
                {
                    if (ok && picture != null)
                        picture.mainTexture = texture;
                });
        }
        int level = player.unread14;
        if (levelLabel != null)
            levelLabel.text = level.ToString(CultureInfo.InvariantCulture);
        if (experienceBar != null)
            experienceBar.fillAmount = PanelLobbyStatus.ExperienceFraction(player.unread15, accounts.GetLevelValue(level));
        if (nameLabel != null)
            nameLabel.text = Localization.instance.Format(NameKey, LabelHelper.TextOrFallback(nameLabel, player.displayName, player.fallbackName));
        if (gradeTexture != null)
            gradeTexture.mainTexture = accounts.LoadGradeAsset(player.gradeName);
        if (rankIcon != null)
            rankIcon.spriteName = RankManager.GetInstance().GetRankName(player.rank);
        if (rankTypeLabel != null)
        {
            rankTypeLabel.gameObject.SetActive(player.rank == 1);
            rankTypeLabel.text = WebRequestHelper.GetPlaceText(player.position);
        }
        int games = player.unread11, wins = player.unread12;
        if (recordLabel != null)
            recordLabel.text = Localization.instance.Format(RecordKey, wins, games, WinRate(wins, games));
        if (valueLabel != null)
            valueLabel.text = player.unread13.ToString(CultureInfo.InvariantCulture);
        if (scoreLabel != null)
            scoreLabel.text = Localization.instance.Format(ScoreKey, player.score);
        if (challengeButton != null)
            challengeButton.SetActive(player.fallbackName != PlayerData.GetInstance().loginId);
    }

    // The same steps the lobby takes for an outgoing invitation; the lobby goes on from there.
    void OnClick(GameObject clicked)
    {
        if (clicked != challengeButton || player == null)
            return;
        MatchInvite.GetInstance().SetOutgoing(player.fallbackName, player.userId, player.displayName, player.pictureId, player.gradeName);
        Close();
        PopupController.GetInstance().CloseRankingScreen();
        GameModeState.GetInstance().mode = (int)CommonDefine.GameMode.FriendMatch;
        LobbyPhase.SetPendingScreen(1);
    }
}
