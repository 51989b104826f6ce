using KorvaEngine;

// Phase 0: the engine settings and the game's services; once the social network is initialised,
// a hidden banner and the start phase.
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
        GameCenterManager.GetInstance().EnsureAuthenticated();
        // A friend's match invitation (server message 4042) reaches the invitation record from now on.
        MatchInvite.GetInstance().Subscribe();
        SetPictureHost();
        Debug.Log("boot: frame rate " + Application.targetFrameRate + ", sleep time-out " + Screen.sleepTimeout);
    }

    public override void OnPhaseExit() { }

    void Update()
    {
        if (isFirstFrame)
        {
            SocialManager.GetInstance().Init(OnSocialReady);
            InitMicroBlogging();
        }
        isFirstFrame = false;
    }

    // Web pictures named by a relative address (the language files' item picture format) are the
    // download store's, beside its asset bundles.
    static void SetPictureHost()
    {
        string root = GameSetup.Current.GetText(GameSetup.DownloadAddress);
        if (root.Length == 0)
        {
            Debug.Log("boot: " + GameSetup.DownloadAddress + " is not set; pictures with a relative address do not load");
            return;
        }
        WWWManager.GetInstance().SetBaseUrl(root.TrimEnd('/') + "/");
    }

    // The micro-blogging client signs with the build's consumer key and secret, from the setup.
    static void InitMicroBlogging()
    {
        GameSetup setup = GameSetup.Current;
        string key = setup.GetText(GameSetup.MicroBloggingConsumerKey);
        string secret = setup.GetText(GameSetup.MicroBloggingConsumerSecret);
        if (key.Length == 0 || secret.Length == 0)
        {
            Debug.Log("boot: " + GameSetup.MicroBloggingConsumerKey + " or " + GameSetup.MicroBloggingConsumerSecret +
                      " is not set; the micro-blogging client is not initialised");
            return;
        }
        MurmurBinding.Init(key, secret);
    }

    public void OnSocialReady()
    {
        PluginManager plugins = PluginManager.Instance;
        if (plugins != null && plugins.GetAdlet() != null)
            plugins.GetAdlet().CreateBanner(BannerSize.Banner, false, 1, 1);
        else
            Debug.LogWarning("boot: no plugin manager in the scene: no banner is made");
        PhaseManager.GetInstance().ChangePhase((int)CommonDefine.Phase.Start);
    }
}
