using System;

// The rewarded videos: ready once the video plugin has campaigns, showing between its open and
// close. There is one, the plugin manager's: it takes over the plugin's callbacks.
public class VideoAdManager
{
    const string Zone = "rewardedVideoZone";

    bool m_Showing;
    bool m_Ready;

    public static event Action<string, bool> onVideoCompleted = delegate { };

    public VideoAdManager()
    {
        ReelImpactPlugin.SetCampaignsAvailableHandler(() => m_Ready = true);
        ReelImpactPlugin.SetCampaignsFetchFailedHandler(() => m_Ready = false);
        ReelImpactPlugin.SetImpactOpenHandler(() => m_Showing = true);
        ReelImpactPlugin.SetImpactCloseHandler(() => m_Showing = false);
        ReelImpactPlugin.SetVideoCompletedHandler((key, skipped) => onVideoCompleted(key, skipped));
        ReelImpactPlugin.SetVideoStartedHandler(() => { });
    }

    public bool IsShowing { get { return m_Showing; } }

    public bool CanShowVideo()
    {
        return m_Ready && ReelImpactPlugin.CanShowImpact() && ReelImpactPlugin.CanShowCampaigns();
    }

    public void ShowVideo()
    {
        if (ReelImpactPlugin.CanShowImpact() && ReelImpactPlugin.CanShowCampaigns())
            ReelImpactPlugin.ShowImpact(Zone);
    }
}
