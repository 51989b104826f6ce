using KorvaEngine;

// The invitation campaign's notice: invite (the popup controller's daily invitation popup) or
// not today (remembered for today's day number).
public class PanelPopupInviteNotice : PanelBase
{
    public const string NotTodayKey = "InviteNoticeDay";

    public GameObject rewardsBody;
    public GameObject alternativeBody;
    public GameObject inviteButton;
    public GameObject notTodayButton;

    void Start()
    {
        ListenToClicks(OnClickButton, inviteButton, notTodayButton);
        bool rewards = GameConfig.GetInstance().RewardsEnabled;
        if (rewardsBody != null)
            rewardsBody.SetActive(rewards);
        if (alternativeBody != null)
            alternativeBody.SetActive(!rewards);
    }

    void OnClickButton(GameObject clicked)
    {
        if (clicked == inviteButton)
        {
            Close();
            PopupController.GetInstance().ShowDailyPopup();
        }
        else if (clicked == notTodayButton)
        {
            Close();
            PlayerPrefs.SetInt(NotTodayKey, GameUtil.GetDayNumber());
        }
    }
}
