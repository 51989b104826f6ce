using System.Collections.Generic;
using KorvaEngine;

// Drives the video ads by hand: two buttons that show a video in the test zone, plainly or with a
// reward item and every option, once campaigns are available.
public class ReelImpactTestPanel : MonoBehaviour
{
    const string Zone = "defaultZone";
    const string RewardItemKey = "ship";
    const string Sid = "test1234";

    bool campaignsAvailable;

    void Start()
    {
        ReelImpactPlugin.campaignsAvailableHandler = OnCampaignsAvailable;
        ReelImpactPlugin.campaignsFetchFailedHandler = OnCampaignsFetchFailed;
        ReelImpactPlugin.impactOpenHandler = OnImpactOpen;
        ReelImpactPlugin.impactCloseHandler = OnImpactClose;
        ReelImpactPlugin.videoCompletedHandler = OnVideoCompleted;
        ReelImpactPlugin.videoStartedHandler = OnVideoStarted;
    }

    void OnCampaignsAvailable()
    {
        Debug.Log("ReelImpact test panel: campaigns available");
        campaignsAvailable = true;
    }

    void OnCampaignsFetchFailed()
    {
        Debug.Log("ReelImpact test panel: campaigns fetch failed");
    }

    void OnImpactOpen()
    {
        Debug.Log("ReelImpact test panel: impact opened");
    }

    void OnImpactClose()
    {
        Debug.Log("ReelImpact test panel: impact closed");
    }

    void OnVideoCompleted(string rewardItemKey, bool skipped)
    {
        Debug.Log("ReelImpact test panel: video completed");
    }

    void OnVideoStarted()
    {
        Debug.Log("ReelImpact test panel: video started");
    }

    void OnGUI()
    {
        if (GUI.Button(new Rect(10, 10, 150, 50), campaignsAvailable ? "Open Zone" : "Waiting...") && campaignsAvailable)
        {
            Debug.Log("ReelImpact test panel: opening the zone");
            ReelImpactPlugin.ShowImpact(Zone);
        }
        if (GUI.Button(new Rect(10, 70, 150, 50), campaignsAvailable ? "Open Zone with Options" : "Waiting...") && campaignsAvailable)
        {
            Debug.Log("ReelImpact test panel: opening the zone with options");
            var options = new Dictionary<string, string>
            {
                { "openAnimated", "true" },
                { "noOfferScreen", "true" },
                { "muteVideoSounds", "true" },
                { "useDeviceOrientationForVideo", "true" },
                { "sid", Sid },
            };
            ReelImpactPlugin.ShowImpact(Zone, RewardItemKey, options);
        }
    }
}
