using KorvaEngine;
using Promoboard;

// Drives the interstitial and more-apps ads by hand, at twice the GUI's size. The application's
// identifier (24 characters) and signature (40) are the scene's, never built in.
public class PromoboardTestPanel : MonoBehaviour
{
    const int IdLength = 24;
    const int SignatureLength = 40;
    const string Location = "Default";

    public string applicationId = "";
    public string applicationSignature = "";

    void Start()
    {
        if (applicationId == null || applicationId.Length != IdLength ||
            applicationSignature == null || applicationSignature.Length != SignatureLength)
        {
            Debug.LogError("Promoboard test panel: set a " + IdLength + "-character application id and a " + SignatureLength +
                           "-character signature on the component; the ads are not initialised");
            return;
        }
        PBBinding.Init(applicationId, applicationSignature);
    }

    void OnGUI()
    {
        GUI.matrix = Matrix4x4.Scale(new Vector3(2, 2, 2));
        if (GUILayoutControls.Button("Cache Interstitial"))
            PBBinding.CacheInterstitial(Location);
        if (GUILayoutControls.Button("Show Interstitial"))
            PBBinding.ShowInterstitial(Location);
        if (GUILayoutControls.Button("Cache More Apps"))
            PBBinding.CacheMoreApps();
        if (GUILayoutControls.Button("Show More Apps"))
            PBBinding.ShowMoreApps();
    }
}
