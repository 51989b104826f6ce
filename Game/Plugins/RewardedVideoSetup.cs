using KorvaEngine;

// Starts the scene's rewarded-video plugin with the build's game id from the setup: the plugin's
// object is placed inactive, and this component gives it the id before activating it, so the
// plugin's start-up initialises the client once with that id.
public class RewardedVideoSetup : MonoBehaviour
{
    public ReelImpactPlugin plugin;

    void Awake()
    {
        if (plugin == null)
        {
            Debug.LogError("RewardedVideoSetup: no rewarded-video plugin set; rewarded videos are not offered");
            return;
        }
        if (string.IsNullOrEmpty(plugin.gameId))
            plugin.gameId = GameSetup.Current.GetText(GameSetup.RewardedVideoGameId);
        if (string.IsNullOrEmpty(plugin.gameId))
            Debug.Log("RewardedVideoSetup: " + GameSetup.RewardedVideoGameId + " is not set; the rewarded-video client is not started");
        else
            plugin.gameObject.SetActive(true);
    }
}
