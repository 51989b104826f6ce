using KorvaEngine;
using Promoboard;

// The second advertising client's interstitials. Its application id and signature come from the
// game setup; without them the client is not started and its calls are refused by its binding.
public class InterstitialAdManager : MonoBehaviour
{
    public static InterstitialAdManager Create(Transform parent)
    {
        var holder = new GameObject();
        holder.transform.parent = parent;
        return holder.AddComponent<InterstitialAdManager>();
    }

    void Start()
    {
        GameSetup setup = GameSetup.Current;
        string id = setup.GetText(GameSetup.InterstitialAppId);
        string signature = setup.GetText(GameSetup.InterstitialAppSignature);
        if (id.Length == 0 || signature.Length == 0)
        {
            Debug.Log("InterstitialAdManager: " + GameSetup.InterstitialAppId + " or " + GameSetup.InterstitialAppSignature +
                      " is not set; the interstitial client is not started");
            return;
        }
        PBBinding.Init(id, signature);
    }

    // Null is the client's default location. Advertising off shows no interstitial, whoever asks.
    public static void ShowInterstitial(string location)
    {
        if (PluginManager.AdsEnabled)
            PBBinding.ShowInterstitial(location);
    }
}
