using System.Globalization;
using KorvaEngine;

// The local player's card on the single-player panel: picture, name, level and experience,
// grade, streak and running score.
public class SoloPlayerCard : MonoBehaviour
{
    public UITexture pictureWidget;
    public UILabel nameLabel;
    public UILabel levelLabel;
    public UISprite experienceBar;
    public UISprite gradeWidget;
    public UILabel scoreLabel;
    public GameObject streakObject;
    public UILabel streakLabel;
    public GameObject cardButton;

    GameSession entry;
    bool pictureLoaded;
    long lastShownScore = -1;

    public void Setup(GameSession player)
    {
        entry = player;
        lastShownScore = -1;
        pictureLoaded = false;
        if (pictureWidget != null)
            pictureWidget.mainTexture = AccountInfoManager.GetInstance().defaultPicture;
        if (nameLabel != null)
            nameLabel.text = player.DisplayName;
        if (levelLabel != null)
            levelLabel.text = player.Level.ToString(CultureInfo.InvariantCulture);
        if (experienceBar != null)
            experienceBar.fillAmount = PanelLobbyStatus.ExperienceFraction(player.LevelExp, player.GetLevelExpNeeded());
        if (gradeWidget != null)
            gradeWidget.spriteName = InGamePlayerCard.GradeIcon(player);
        if (streakObject != null)
            streakObject.SetActive(player.WinStreak > 1);
        if (streakLabel != null)
            streakLabel.text = player.WinStreak.ToString(CultureInfo.InvariantCulture);
    }

    void Start()
    {
        if (cardButton != null)
            UIEventListener.Get(cardButton).onClick = OnClickCard;
    }

    void OnClickCard(GameObject clicked)
    {
        if (clicked == cardButton)
            PopupController.GetInstance().ShowProfilePopup();
    }

    void Update()
    {
        if (entry == null)
            return;
        if (!pictureLoaded && entry.Picture != null && pictureWidget != null)
        {
            pictureWidget.mainTexture = entry.Picture;
            pictureLoaded = true;
        }
        long score = entry.Sheet != null ? entry.Sheet.Total : 0;
        if (score != lastShownScore)
        {
            if (scoreLabel != null)
                scoreLabel.text = Localization.instance.Format(InGamePlayerCard.ScorePatternKey, score);
            lastShownScore = score;
        }
    }
}
