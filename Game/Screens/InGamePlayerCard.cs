using System.Collections;
using System.Globalization;
using KorvaEngine;

// One player's card on the in-game panel: picture, name, level and experience, grade, running
// score, a turn-timer bar that turns to its warning look in the turn's last quarter, a status
// light from the good to the bad colour, a speech bubble for the emoticons the server relays,
// and the emoticon list. In the player's very first game on the tutorial stage the opponent's
// card says a tutorial line.
public class InGamePlayerCard : MonoBehaviour
{
    public const float TimerOffset = 0.1f;
    public const float WarningFraction = 0.25f;
    public const float EmoticonSeconds = 4f;
    public const float TutorialLineSeconds = 4f;
    public const float TutorialLineLead = 2f;
    public const string TutorialLineKey = "TutorialLine";
    public const string ScorePatternKey = "ScorePattern";
    // Status values up to this are the good colour, this plus the range and above the bad one.
    public const int StatusGood = 100;
    public const float StatusRange = 600f;

    public UITexture picture;
    // Printed as sent: the other player's name is not markup.
    public UILabel nameLabel;
    public UILabel levelLabel;
    public UISprite experienceBar;
    public UISprite gradeWidget;
    public UILabel scoreLabel;
    public UISprite timerBar;
    // May be absent.
    public GameObject emoticonButton;
    public EmoticonList emoticonList;
    public SpeechBubble speechBubble;
    public GameObject streakObject;
    public UILabel streakLabel;
    public GameObject turnHighlight;
    public Animation animationTarget;
    public string normalClip;
    public string warningClip;
    public GameObject cardButton;
    // May be absent.
    public UIWidget statusWidget;
    public Color normalTimerColour = Color.white;
    public Color warningTimerColour = Color.white;
    public Color goodStatusColour = Color.green;
    public Color badStatusColour = Color.red;

    GameSession entry;
    Collider emoticonCollider;
    bool bound;
    bool turnActive;
    float lastTimerFraction;
    bool pictureLoaded;
    int lastStatusValue = -1;
    long lastShownScore = -1;

    public GameSession GetEntry() { return entry; }
    public bool IsBound() { return bound; }

    public void Setup(GameSession player)
    {
        lastShownScore = -1;
        pictureLoaded = false;
        entry = player;
        if (picture != null)
            picture.mainTexture = AccountInfoManager.GetInstance().defaultPicture;
        if (nameLabel != null)
            nameLabel.text = LabelHelper.TextOrFallback(nameLabel, player.DisplayName, player.LoginId);
        if (levelLabel != null)
            levelLabel.text = player.Level.ToString(CultureInfo.InvariantCulture);
        if (experienceBar != null)
            experienceBar.fillAmount = PanelLobbyStatus.ExperienceFraction(player.LevelExp, player.GetLevelExpNeeded());
        if (gradeWidget != null)
            gradeWidget.spriteName = GradeIcon(player);
        bound = true;
        if (streakObject != null)
            streakObject.SetActive(player.WinStreak > 1);
        if (streakLabel != null)
            streakLabel.text = player.WinStreak.ToString(CultureInfo.InvariantCulture);
        if (speechBubble != null)
            speechBubble.Hide();
        UpdateScore();
    }

    public static string GradeIcon(GameSession player)
    {
        return AccountInfoManager.GetGradeIconName((int)AccountInfoManager.GetInstance().GetGradeForMoney(player.Money));
    }

    public void OnTurnChanged()
    {
        GameSession thrower = PanelInGameTurn.CurrentThrower();
        if (entry != null && thrower == entry)
        {
            turnActive = true;
            PlayClip(normalClip);
            if (timerBar != null)
                timerBar.color = normalTimerColour;
            if (turnHighlight != null)
                turnHighlight.SetActive(true);
        }
        else
        {
            turnActive = false;
            if (turnHighlight != null)
                turnHighlight.SetActive(false);
        }
        CheckTutorialLine();
    }

    public void StopTurn()
    {
        bound = false;
        StopAllCoroutines();
    }

    void Start()
    {
        if (emoticonButton != null)
        {
            UIEventListener.Get(emoticonButton).onClick = OnClickButton;
            emoticonCollider = emoticonButton.GetComponent<Collider>();
        }
        if (cardButton != null)
            UIEventListener.Get(cardButton).onClick = OnClickButton;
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
        if (bound)
        {
            UpdateTimer();
            UpdateScore();
        }
        UpdatePicture();
        UpdateStatus();
    }

    void OnClickButton(GameObject clicked)
    {
        if (clicked == emoticonButton && emoticonList != null)
        {
            emoticonList.Open(EnableEmoticonButton);
            if (emoticonCollider != null)
                emoticonCollider.enabled = false;
        }
        else if (clicked == cardButton && entry != null)
        {
            // The player's own card opens their profile, the opponent's that player's.
            if (entry.IsLocalPlayerTurn())
                PopupController.GetInstance().ShowProfilePopup();
            else
                PopupController.GetInstance().ShowPopupD(entry);
        }
    }

    void EnableEmoticonButton()
    {
        if (emoticonCollider != null)
            emoticonCollider.enabled = true;
    }

    void OnEmoticon(int userId, string textKey)
    {
        if (entry != null && userId == entry.UserId && speechBubble != null)
            speechBubble.Show(textKey, EmoticonSeconds);
    }

    // The bar runs out while a tenth of the turn is still left.
    public void UpdateTimer()
    {
        float t = 0f;
        InGameItemController game = InGameItemController.GetInstance();
        if (turnActive && game != null)
            t = game.GetTurnTimeFraction() - TimerOffset;
        if (timerBar != null)
            timerBar.fillAmount = t;
        // Only the running turn warns: the bar empties when the turn passes to the other player.
        if (turnActive && lastTimerFraction >= WarningFraction && t < WarningFraction)
        {
            if (timerBar != null)
                timerBar.color = warningTimerColour;
            PlayClip(warningClip);
        }
        else if (turnActive && lastTimerFraction < WarningFraction && t >= WarningFraction)
        {
            PlayClip(normalClip);
            if (timerBar != null)
                timerBar.color = normalTimerColour;
        }
        lastTimerFraction = t;
    }

    void UpdateScore()
    {
        if (entry == null)
            return;
        long score = entry.Sheet != null ? entry.Sheet.Total : 0;
        if (score == lastShownScore)
            return;
        if (scoreLabel != null)
            scoreLabel.text = Localization.instance.Format(ScorePatternKey, score);
        lastShownScore = score;
    }

    void UpdatePicture()
    {
        if (pictureLoaded || entry == null || entry.Picture == null || picture == null)
            return;
        picture.mainTexture = entry.Picture;
        pictureLoaded = true;
    }

    void UpdateStatus()
    {
        if (statusWidget == null || entry == null || entry.StatusValue == lastStatusValue)
            return;
        statusWidget.color = StatusColour(entry.StatusValue);
        lastStatusValue = entry.StatusValue;
    }

    public Color StatusColour(int value)
    {
        return Color.Lerp(goodStatusColour, badStatusColour, Mathf.Clamp01(Mathf.Max(0, value - StatusGood) / StatusRange));
    }

    void CheckTutorialLine()
    {
        StopAllCoroutines();
        if (entry == null || entry.IsLocalPlayerTurn() || !PanelInGameTurn.IsLocalTurn())
            return;
        if (PlayRecord.GetInstance().GetGameTotal() != 0)
            return;
        if (StageSelection.GetInstance().selectedStageId != GameConfig.GetInstance().FirstStageId)
            return;
        StartCoroutine(TutorialLineRoutine());
    }

    // The first-game tutorial hint (the screens' InGameTutorialHint.HintRoutine, its bubble
    // InGameHintBubble): the card owns it, and the hint delay it reads is the configured turn time.
    public IEnumerator TutorialLineRoutine()
    {
        float wait = GameConfig.GetInstance().TurnTimeSeconds - TutorialLineLead;
        if (wait <= 0f)
            yield break;
        yield return new WaitForSeconds(wait);
        if (speechBubble != null)
            speechBubble.Show(TutorialLineKey, TutorialLineSeconds);
    }

    void PlayClip(string clip)
    {
        if (animationTarget != null && !string.IsNullOrEmpty(clip))
            animationTarget.Play(clip);
    }
}
