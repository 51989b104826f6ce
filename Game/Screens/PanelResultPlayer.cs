using System.Globalization;
using KorvaEngine;

// One player's card on the match result screen: picture, league rank icon, name, level, grade,
// streak, the win or draw markers, a speech bubble for relayed emoticons and the leave and
// rematch notes, and the emoticon list.
public class PanelResultPlayer : MonoBehaviour
{
    public const float EmoticonSeconds = 4f;

    public UITexture pictureWidget;
    public UISprite leagueRankIcon;
    // Printed as sent: the other player's name is not markup.
    public UILabel nameLabel;
    public UILabel numberLabel;
    // The player's score in the match; may be absent.
    public UILabel scoreLabel;
    public UISprite gradeWidget;
    public GameObject[] winMarkers = new GameObject[0];
    public GameObject[] drawMarkers = new GameObject[0];
    // May be absent.
    public GameObject emoticonButton;
    public EmoticonList emoticonList;
    public SpeechBubble speechBubble;
    public GameObject streakObject;
    public UILabel streakLabel;
    public GameObject leaveObject;
    public GameObject profileButton;
    public GameObject eventObject;

    GameSession entry;
    Collider emoticonCollider;
    bool pictureShown;

    public GameSession GetEntry() { return entry; }

    public void Fill(GameSession player)
    {
        InGameItemController game = InGameItemController.GetInstance();
        bool won = game != null && (player.IsLocalPlayerTurn() ? game.IsLocalWinner() : game.IsOpponentWinner());
        bool draw = game != null && game.IsDraw();
        SetAll(winMarkers, won);
        SetAll(drawMarkers, draw);
        if (leagueRankIcon != null)
        {
            string rankName = RankManager.GetInstance().GetRankName(player.Rank);
            leagueRankIcon.gameObject.SetActive(!string.IsNullOrEmpty(rankName));
            if (!string.IsNullOrEmpty(rankName))
                leagueRankIcon.spriteName = rankName;
        }
        if (nameLabel != null)
            nameLabel.text = LabelHelper.TextOrFallback(nameLabel, player.DisplayName, player.LoginId);
        if (numberLabel != null)
            numberLabel.text = player.Level.ToString(CultureInfo.InvariantCulture);
        if (gradeWidget != null)
            gradeWidget.spriteName = InGamePlayerCard.GradeIcon(player);
        if (scoreLabel != null && game != null)
            scoreLabel.text = (player.IsLocalPlayerTurn() ? game.localScore : game.opponentScore).ToString(CultureInfo.InvariantCulture);
        if (nameLabel != null)
            Debug.Log("result card: " + nameLabel.text + (scoreLabel != null ? ", score " + scoreLabel.text : ""));
        entry = player;
        if (speechBubble != null)
            speechBubble.Hide();
        if (streakObject != null)
            streakObject.SetActive(player.WinStreak > 1);
        if (streakLabel != null)
            streakLabel.text = player.WinStreak.ToString(CultureInfo.InvariantCulture);
        if (pictureWidget != null)
            pictureWidget.mainTexture = AccountInfoManager.GetInstance().defaultPicture;
        pictureShown = false;
        if (leaveObject != null)
            leaveObject.SetActive(false);
        if (eventObject != null)
            eventObject.SetActive(false);
    }

    // The leave or rematch note in the bubble.
    public void Say(string textKey, float seconds)
    {
        if (speechBubble != null)
            speechBubble.Show(textKey, seconds);
    }

    void Start()
    {
        if (emoticonButton != null)
        {
            UIEventListener.Get(emoticonButton).onClick = OnClickButton;
            emoticonCollider = emoticonButton.GetComponent<Collider>();
        }
        if (profileButton != null)
            UIEventListener.Get(profileButton).onClick = OnClickButton;
        if (emoticonList != null)
            emoticonList.Close();
    }

    void OnEnable()
    {
        ServerConnectionManager.GetInstance().OnEmoticon += OnEmoticon;
    }

    void OnDisable()
    {
        ServerConnectionManager connection = ServerConnectionManager.FindExisting();
        if (connection != null)
            connection.OnEmoticon -= OnEmoticon;
        StopAllCoroutines();
    }

    void Update()
    {
        if (!pictureShown && entry != null && entry.Picture != null && pictureWidget != null)
        {
            pictureWidget.mainTexture = entry.Picture;
            pictureShown = true;
        }
    }

    void OnEmoticon(int userId, string textKey)
    {
        if (entry != null && userId == entry.UserId)
            Say(textKey, EmoticonSeconds);
    }

    void OnClickButton(GameObject clicked)
    {
        if (clicked == emoticonButton && emoticonList != null)
        {
            emoticonList.Open(() => { if (emoticonCollider != null) emoticonCollider.enabled = true; });
            if (emoticonCollider != null)
                emoticonCollider.enabled = false;
        }
        else if (clicked == profileButton && entry != null)
        {
            if (entry.IsLocalPlayerTurn())
                PopupController.GetInstance().ShowProfilePopup();
            else
                PopupController.GetInstance().ShowPopupD(entry);
        }
    }

    static void SetAll(GameObject[] targets, bool active)
    {
        foreach (GameObject target in targets)
        {
            if (target != null)
                target.SetActive(active);
        }
    }
}
