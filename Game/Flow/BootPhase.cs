using KorvaEngine;

// Phase 0: the engine settings and the game's services; once the social network is initialised,
// the start phase. (The hidden banner waits for the plugin manager's banner component.)
public class BootPhase : PhaseBase
{
    bool isFirstFrame = true;

    public override void OnPhaseInit()
    {
        Application.runInBackground = true;
    }

    public override void OnPhaseEnter()
    {
        AchievementNotifier notifier = AchievementNotifier.GetInstance();
        if (notifier != null)
        {
            notifier.announceEnabled = false;
            notifier.rewardEnabled = false;
        }
        AnalyticsEvents.GetInstance().OnBoot();
        Application.targetFrameRate = 50;
        Screen.sleepTimeout = -1;
        GameSettings.GetInstance().ApplySoundSetting();
        Debug.Log("boot: frame rate " + Application.targetFrameRate + ", sleep time-out " + Screen.sleepTimeout);
    }

    public override void OnPhaseExit() { }

    void Update()
    {
        if (isFirstFrame)
            SocialManager.GetInstance().Init(OnSocialReady);
        isFirstFrame = false;
    }

    public void OnSocialReady()
    {
        PhaseManager.GetInstance().ChangePhase((int)CommonDefine.Phase.Start);
    }
}
