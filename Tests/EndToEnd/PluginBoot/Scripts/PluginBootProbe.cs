using KorvaEngine;

// The start-up scene's plugin manager as the game boots it: the banner made hidden before the
// first phase, then taps that turn advertising on, ask for and show an interstitial and ask for
// another, turn advertising off and ask to show it, connect the offer wall, and record a game
// through the video recorder (the recording client made on that first use). Each step and event is logged.
public class PluginBootProbe : MonoBehaviour
{
    int m_Step;
    Clipcast m_Clipcast;

    void Start()
    {
        PluginManager manager = PluginManager.Instance;
        Transform root = manager.transform;
        var children = new System.Text.StringBuilder();
        for (int i = 0; i < root.childCount; i++)
            children.Append(i == 0 ? "" : ",").Append(root.GetChild(i).name);
        Debug.Log("probe boot " + FindObjectsOfType(typeof(PluginManager)).Length + " " + manager.gameObject.name + " [" + children + "] ads " + PluginManager.AdsEnabled);
        Adlet.InterstitialReceived += () => Debug.Log("probe interstitial received frame " + Time.frameCount);
        Adlet.InterstitialFailed += () => Debug.Log("probe interstitial failed frame " + Time.frameCount);
        OfferWallPlugin.PointsLoaded += points => Debug.Log("probe offer points " + points);
        manager.GetAdlet().CreateBannerEx(BannerSize.SmartBanner, false, 1, 1);
    }

    void Update()
    {
        for (int i = 0; i < Input.touchCount; ++i)
        {
            if (Input.GetTouch(i).phase == TouchPhase.Began)
                Step();
        }
    }

    static int CountNamed(string name)
    {
        int count = 0;
        foreach (Object found in FindObjectsOfType(typeof(GameObject)))
        {
            if (found.name == name)
                count++;
        }
        return count;
    }

    // After the script's quit (every object has had its quit message when the scene is torn
    // down): the recording client makes no instance again, and a message its object still
    // receives (the queue calls its receiver by name) raises nothing, also for a handler added now.
    void OnDestroy()
    {
        if (m_Clipcast == null && (object)m_Clipcast == null)
            return;
        Clipcast.UploadDidProgress += (video, progress) => Debug.Log("probe after quit progress " + video);
        Clipcast.Initialize();
        Debug.Log("probe after quit instance " + (Clipcast.GetInstance() != null));
        System.Reflection.MethodInfo receiver = typeof(Clipcast).GetMethod("ClipcastUploadDidProgress",
            System.Reflection.BindingFlags.Instance | System.Reflection.BindingFlags.NonPublic);
        receiver.Invoke(m_Clipcast, new object[] { "{ \"videoId\":8,\"progress\":0.5 }" });
        Debug.Log("probe after quit done");
    }

    void Step()
    {
        ++m_Step;
        Debug.Log("probe step " + m_Step + " frame " + Time.frameCount);
        PluginManager manager = PluginManager.Instance;
        Adlet adlet = manager.GetAdlet();
        switch (m_Step)
        {
            case 1:
                PluginManager.SetAdsEnabled(true);
                adlet.ShowBanner();
                adlet.CreateInterstitial();
                break;
            case 2:
                adlet.ShowInterstitial();
                InterstitialAdManager.ShowInterstitial("lobby");
                // One more, ready to be shown by the next step.
                adlet.CreateInterstitial();
                break;
            case 3:
                PluginManager.SetAdsEnabled(false);
                adlet.ShowBanner();
                adlet.CreateInterstitial();
                adlet.ShowInterstitial();
                InterstitialAdManager.ShowInterstitial("lobby");
                Debug.Log("probe ads off done");
                break;
            case 4:
                GameSetup setup = GameSetup.Current;
                manager.GetOfferWallManager().Connect(setup.GetText(GameSetup.OfferWallAppId), setup.GetText(GameSetup.OfferWallSecretKey), "player-77");
                break;
            case 5:
                Debug.Log("probe clipcast before " + (GameObject.Find("Clipcast") != null));
                Clipcast.UploadDidProgress += (video, progress) =>
                    Debug.Log("probe upload progress " + video + " " + progress.ToString("R", System.Globalization.CultureInfo.InvariantCulture));
                VideoRecorder recorder = VideoRecorder.GetInstance();
                recorder.StartRecording();
                recorder.PauseRecording();
                recorder.PauseRecording();
                recorder.ResumeRecording();
                recorder.ResumeRecording();
                recorder.SetMetadata("score", 182);
                Debug.Log("probe clipcast objects " + CountNamed("Clipcast") + " recording " + recorder.IsRecording());
                m_Clipcast = Clipcast.GetInstance();
                break;
            case 6:
                System.Action<string> failed = error => Debug.Log("probe clipcast error " + error);
                Clipcast.LoadThumbnailFromFilePath(Application.dataPath + "/thumb.png",
                                                   texture => Debug.Log("probe thumbnail " + texture.width + "x" + texture.height), failed);
                Clipcast.LoadThumbnailFromFilePath(Application.dataPath + "/missing.png", texture => Debug.Log("probe thumbnail missing?"), failed);
                Clipcast.LoadThumbnailFromFilePath(null, texture => Debug.Log("probe thumbnail null?"), failed);
                var data = new System.Collections.Generic.Dictionary<string, object> { { "title", "Strike \u00e9" }, { "frames", 10 } };
                Clipcast.MakeRequest("GET", "reply/missing.json", null, text => Debug.Log("probe missing answer?"), null);
                Clipcast.MakeRequest("POST", "reply/video.json", data, text =>
                {
                    Debug.Log("probe request answer " + text);
                    Clipcast.MakeRequest("LIST", "/reply/video.json?page=2", null, listed => Debug.Log("probe listed " + listed), failed);
                }, failed);
                break;
        }
    }
}
