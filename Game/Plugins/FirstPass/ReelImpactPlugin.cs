using System;
using System.Collections.Generic;
using KorvaEngine;

// The rewarded-video plugin in the first scene: it starts the native client with its settings,
// answers false or empty until campaigns are there, and freezes and silences the game while a
// video shows. A close that never comes would leave the game frozen and muted for good, so after
// closeTimeoutSeconds of real time the game is given back as a close would.
public class ReelImpactPlugin : MonoBehaviour
{
    public string gameId = "";
    public string otherGameId = "";
    public bool debugMode;
    public bool testMode;
    public bool useNativeUI;
    public float closeTimeoutSeconds = 300.0f;

    static readonly string[] KnownOptions = { "noOfferScreen", "openAnimated", "sid", "muteVideoSounds", "useDeviceOrientationForVideo" };

    static ReelImpactPlugin sInstance;
    public static bool campaignsReady;
    public static bool showing;
    public static float savedTimeScale = 1.0f;
    public static float savedAudioVolume = 1.0f;
    static float sShownAt;
    static int sSkippedCompletions;
    static string rewardItemNameKey = "";
    static string rewardItemPictureKey = "";

    public static Action campaignsAvailableHandler;
    public static Action campaignsFetchFailedHandler;
    public static Action impactOpenHandler;
    public static Action impactCloseHandler;
    public static Action<string, bool> videoCompletedHandler;
    public static Action videoStartedHandler;

    public static void SetCampaignsAvailableHandler(Action handler) { campaignsAvailableHandler = handler; }
    public static void SetCampaignsFetchFailedHandler(Action handler) { campaignsFetchFailedHandler = handler; }
    public static void SetImpactOpenHandler(Action handler) { impactOpenHandler = handler; }
    public static void SetImpactCloseHandler(Action handler) { impactCloseHandler = handler; }
    public static void SetVideoCompletedHandler(Action<string, bool> handler) { videoCompletedHandler = handler; }
    public static void SetVideoStartedHandler(Action handler) { videoStartedHandler = handler; }

    // Completions that came without a key and flag: counted as skipped, never rewarded.
    public static int MalformedCompletions
    {
        get { return sSkippedCompletions; }
    }

    public static ReelImpactPlugin SharedInstance
    {
        get
        {
            if (sInstance == null)
            {
                sInstance = (ReelImpactPlugin)FindObjectOfType(typeof(ReelImpactPlugin));
                if (sInstance != null)
                {
                    ReelImpactMobileExternal.init(sInstance.gameId, sInstance.testMode, sInstance.debugMode && Debug.isDebugBuild,
                                                  sInstance.gameObject.name, sInstance.useNativeUI);
                }
            }
            return sInstance;
        }
    }

    void Awake()
    {
        KeepSingleInstance();
    }

    void OnDestroy()
    {
        if (sInstance == this)
            ClearHandlers();
    }

    public void KeepSingleInstance()
    {
        ReelImpactPlugin shared = SharedInstance;
        if (shared != null && shared.gameObject == gameObject)
            DontDestroyOnLoad(gameObject);
        else
            Destroy(gameObject);
    }

    public void ClearHandlers()
    {
        campaignsAvailableHandler = null;
        campaignsFetchFailedHandler = null;
        impactOpenHandler = null;
        impactCloseHandler = null;
        videoCompletedHandler = null;
        videoStartedHandler = null;
    }

    void Update()
    {
        if (showing && sInstance == this && Time.realtimeSinceStartup - sShownAt > closeTimeoutSeconds)
        {
            Debug.LogWarning("ReelImpactPlugin: no close came " + closeTimeoutSeconds + " s after the video opened; the game is given back");
            onImpactClose(null);
        }
    }

    public static bool IsSupported()
    {
        return ReelImpactMobileExternal.isSupported();
    }

    public static string GetSDKVersion()
    {
        return ReelImpactMobileExternal.getSDKVersion();
    }

    public static void StopAll()
    {
        ReelImpactMobileExternal.stopAll();
    }

    public static bool CanShowCampaigns()
    {
        return campaignsReady && ReelImpactMobileExternal.canShowCampaigns();
    }

    public static bool CanShowImpact()
    {
        return campaignsReady && ReelImpactMobileExternal.canShowImpact();
    }

    public static bool HasMultipleRewardItems()
    {
        return campaignsReady && ReelImpactMobileExternal.hasMultipleRewardItems();
    }

    public static List<string> GetRewardItemKeys()
    {
        var keys = new List<string>();
        if (!campaignsReady)
            return keys;
        string joined = ReelImpactMobileExternal.getRewardItemKeys();
        if (joined != null)
            keys.AddRange(joined.Split(';'));
        return keys;
    }

    public static string GetDefaultRewardItemKey()
    {
        return campaignsReady ? ReelImpactMobileExternal.getDefaultRewardItemKey() : "";
    }

    public static string GetCurrentRewardItemKey()
    {
        return campaignsReady ? ReelImpactMobileExternal.getCurrentRewardItemKey() : "";
    }

    public static bool SetRewardItemKey(string key)
    {
        return campaignsReady && ReelImpactMobileExternal.setRewardItemKey(key);
    }

    public static void SetDefaultRewardItemAsRewardItem()
    {
        if (campaignsReady)
            ReelImpactMobileExternal.setDefaultRewardItemAsRewardItem();
    }

    public static string GetRewardItemNameKey()
    {
        if (string.IsNullOrEmpty(rewardItemNameKey))
            FillRewardItemDetailsKeys();
        return rewardItemNameKey;
    }

    public static string GetRewardItemPictureKey()
    {
        if (string.IsNullOrEmpty(rewardItemPictureKey))
            FillRewardItemDetailsKeys();
        return rewardItemPictureKey;
    }

    public static void FillRewardItemDetailsKeys()
    {
        string keys = ReelImpactMobileExternal.getRewardItemDetailsKeys();
        if (keys == null || keys.Length <= 2)
            return;
        string[] pieces = keys.Split(';');
        rewardItemNameKey = pieces[0];
        rewardItemPictureKey = pieces.Length > 1 ? pieces[1] : "";
    }

    public static Dictionary<string, string> GetRewardItemDetailsWithKey(string key)
    {
        var details = new Dictionary<string, string>();
        if (!campaignsReady)
            return details;
        string text = ReelImpactMobileExternal.getRewardItemDetailsWithKey(key);
        if (text == null)
            return details;
        string[] pieces = text.Split(';');
        ReelImpactMobileExternal.Log(text);
        if (pieces.Length == 2)
        {
            details[GetRewardItemNameKey()] = pieces[0];
            details[GetRewardItemPictureKey()] = pieces[1];
        }
        return details;
    }

    public static bool ShowImpact(string zoneId)
    {
        return ShowImpact(zoneId, "", null);
    }

    public static bool ShowImpact(string zoneId, string rewardItemKey)
    {
        return ShowImpact(zoneId, rewardItemKey, null);
    }

    public static bool ShowImpact(string zoneId, string rewardItemKey, Dictionary<string, string> options)
    {
        if (showing || !campaignsReady || SharedInstance == null)
            return false;
        if (!ReelImpactMobileExternal.showImpact(zoneId, rewardItemKey, OptionsToText(options)))
            return false;
        if (impactOpenHandler != null)
            impactOpenHandler();
        showing = true;
        sShownAt = Time.realtimeSinceStartup;
        savedTimeScale = Time.timeScale;
        savedAudioVolume = AudioListener.volume;
        AudioListener.pause = true;
        AudioListener.volume = 0.0f;
        Time.timeScale = 0.0f;
        return true;
    }

    public static void HideImpact()
    {
        if (showing)
            ReelImpactMobileExternal.hideImpact();
    }

    // The known options in a fixed order, "key:value" joined by ","; others are left out.
    public static string OptionsToText(Dictionary<string, string> options)
    {
        string text = "";
        if (options == null)
            return text;
        foreach (string key in KnownOptions)
        {
            string value;
            if (!options.TryGetValue(key, out value))
                continue;
            if (text.Length > 0)
                text += ",";
            text += key + ":" + value;
        }
        return text;
    }

    public void onCampaignsAvailable(string unused)
    {
        campaignsReady = true;
        if (campaignsAvailableHandler != null)
            campaignsAvailableHandler();
        ReelImpactMobileExternal.Log("onCampaignsAvailable");
    }

    public void onCampaignsFetchFailed(string unused)
    {
        campaignsReady = false;
        if (campaignsFetchFailedHandler != null)
            campaignsFetchFailedHandler();
        ReelImpactMobileExternal.Log("onCampaignsFetchFailed");
    }

    public void onImpactOpen(string unused)
    {
        ReelImpactMobileExternal.Log("onImpactOpen");
    }

    public void onVideoStarted(string unused)
    {
        if (videoStartedHandler != null)
            videoStartedHandler();
        ReelImpactMobileExternal.Log("onVideoStarted");
    }

    // "key;true" (skipped) or "key;false" (watched). Anything without the ";" is no reward.
    public void onVideoCompleted(string message)
    {
        if (message == null)
        {
            ReelImpactMobileExternal.Log("onVideoCompleted without a text");
            return;
        }
        string[] pieces = message.Split(';');
        if (pieces.Length < 2)
        {
            sSkippedCompletions++;
            Debug.LogWarning("ReelImpactPlugin: the completion \"" + message + "\" has no key and flag; it counts as skipped");
            if (videoCompletedHandler != null)
                videoCompletedHandler(pieces[0], true);
            return;
        }
        string key = pieces[0];
        bool skipped = pieces[1] == "true";
        if (videoCompletedHandler != null)
            videoCompletedHandler(key, skipped);
        ReelImpactMobileExternal.Log("onVideoCompleted: " + key + ", " + skipped);
    }

    public void onImpactClose(string unused)
    {
        showing = false;
        AudioListener.pause = false;
        AudioListener.volume = savedAudioVolume;
        Time.timeScale = savedTimeScale;
        if (impactCloseHandler != null)
            impactCloseHandler();
        ReelImpactMobileExternal.Log("onImpactClose");
    }
}
