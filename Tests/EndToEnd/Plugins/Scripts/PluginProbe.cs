using System.Runtime.CompilerServices;
using KorvaEngine;

// Logs every plugin message its object receives.
public class PluginAnswerLog : MonoBehaviour
{
    void Answer(string method, string payload)
    {
        Debug.Log("probe answer frame " + Time.frameCount + " " + gameObject.name + " " + method + " " + payload);
    }

    void productsReceived(string payload) { Answer("productsReceived", payload); }
    void OfferPointsLoaded(string payload) { Answer("OfferPointsLoaded", payload); }
    void OnLogin(string payload) { Answer("OnLogin", payload); }
    void onCampaignsAvailable(string payload) { Answer("onCampaignsAvailable", payload); }
    void didCacheInterstitial(string payload) { Answer("didCacheInterstitial", payload); }
    void ClipcastRecordingStarted(string payload) { Answer("ClipcastRecordingStarted", payload); }
    void sharingFinishedWithActivityType(string payload) { Answer("sharingFinishedWithActivityType", payload); }
    void loginSucceeded(string payload) { Answer("loginSucceeded", payload); }
}

// Each tap takes the next step: the first calls every plugin, the second names the offer wall's
// receiver, the third loads the second level, where the probe lives on and calls the store again.
public class PluginProbe : MonoBehaviour
{
    int m_Step;

    void Start()
    {
        DontDestroyOnLoad(gameObject);
        foreach (string receiver in new[] { "OfferWall", "KorvaPlazaSDKPlugin", "VideoAds", "PromoBoardManager", "Clipcast" })
            new GameObject(receiver).AddComponent<PluginAnswerLog>();
    }

    void Update()
    {
        for (int i = 0; i < Input.touchCount; ++i)
        {
            if (Input.GetTouch(i).phase == TouchPhase.Began)
                Step();
        }
    }

    void Step()
    {
        ++m_Step;
        Debug.Log("probe step " + m_Step + " frame " + Time.frameCount);
        switch (m_Step)
        {
            case 1:
                CallEveryPlugin();
                break;
            case 2:
                OfferlyPluginIOS._SetCallbackHandler("OfferWall");
                OfferlyPluginIOS._GetOfferPoints();
                break;
            case 3:
                Application.LoadLevel(1);
                break;
            case 4:
                LogManagers();
                StoreKitBinding._storeKitRequestProductData("c");
                break;
        }
    }

    static void CallEveryPlugin()
    {
        foreach (System.Type manager in new[] { typeof(StoreKitManager), typeof(SharingManager), typeof(MurmurManager) })
        {
            RuntimeHelpers.RunClassConstructor(manager.TypeHandle);
            GameObject.Find(manager.Name).AddComponent<PluginAnswerLog>();
        }
        LogManagers();
        // The toolkit's numbers do not follow the culture the run's LANG gives.
        object decoded = ((System.Collections.IList)QVXNetKit.RestJson.Decode("[0.25,1e3]"))[0];
        Debug.Log("probe json " + System.Globalization.CultureInfo.CurrentCulture.Name + " " +
                  ((double)decoded * 4).ToString(System.Globalization.CultureInfo.InvariantCulture) + " " +
                  QVXNetKit.RestJson.Encode(new object[] { 0.5, 1.5f }) + " " + QVXNetKit.RestJson.EncodePlain(new object[] { 0.5, 1.5f }));
        Debug.Log("probe canMakePayments " + StoreKitBinding._storeKitCanMakePayments());
        StoreKitBinding._storeKitRequestProductData("a,b");
        OfferlyPluginIOS._SetCallbackHandler("Nope");
        OfferlyPluginIOS._RequestOfferlyConnect("offer-app", "offer-secret-7");
        OfferlyPluginIOS._GetOfferPoints();
        Plaza.IOSPlaza.iosInit(true, false, true, false, "");
        Plaza.IOSPlaza.iosLogin("email,user_friends");
        Plaza.IOSPlaza.iosPZAppEventsLogEvent("level_done", 2.5, 1, new[] { "stage", null }, new[] { "3", null });
        Tracklet.SetTrackletClientID_("client-9");
        Tracklet.UploadPurchaseEvent_("bowler", 0.99, null);
        ReelImpactMobileExternal.init("game-1", true, false, "VideoAds", false);
        Debug.Log("probe canShowImpact " + ReelImpactMobileExternal.canShowImpact());
        Debug.Log("probe sdkVersion " + (ReelImpactMobileExternal.getSDKVersion() ?? "null"));
        Promoboard.PBBinding._promoBoardInit("promo-app", "promo-signature-5");
        Promoboard.PBBinding._promoBoardCacheInterstitial("lobby");
        Clipcast.InitClipcast("clip-id", "clip-secret-3", "korva://clip");
        Clipcast.ClipcastStartRecording();
        Clipcast.ClipcastFaceCamSetPreviewBorderColor(1f, 0.5f, 0.25f, 1f);
        SharingBinding._sharingShareItems("[\"Bowled a 300\"]", "[]");
        MurmurBinding._murmurInit("murmur-key", "murmur-secret-1");
        MurmurBinding._murmurShowOauthLoginDialog();
    }

    static void LogManagers()
    {
        foreach (System.Type manager in new[] { typeof(StoreKitManager), typeof(SharingManager), typeof(MurmurManager) })
        {
            Object[] found = FindObjectsOfType(manager);
            string parent = found.Length == 1 && ((Component)found[0]).transform.parent != null ? ((Component)found[0]).transform.parent.name : "none";
            Debug.Log("probe managers level " + Application.loadedLevel + " " + manager.Name + " " + found.Length + " under " + parent);
        }
    }
}
