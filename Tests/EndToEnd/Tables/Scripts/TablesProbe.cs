using System.Collections.Generic;
using KorvaEngine;
using VMNetworkFrameworkCS;

// Stands in for the title phase and the stage screens: the version check, the table set's
// download and the loads in the title's order; then a tap selects stage 3, a second opens a
// kind-0 question box, and a pause reads the scheduled reminders back. The ranking season the
// game server would send ends in three hours. The game's server connection joins the game server
// peer on the port KORVA_TABLES_GAME_PORT names and logs in, and the peer hears the box's report. Every line it
// prints begins with "Tables: ".
public class TablesProbe : MonoBehaviour
{
    bool m_Downloading;
    bool m_Loaded;
    bool m_Connected;
    int m_Taps;
    int m_Scheduled = -1;

    static void Report(string text)
    {
        Debug.Log("Tables: " + text + " frame " + Time.frameCount);
    }

    void Start()
    {
        int samples = 44100 / 2;
        AudioClip tone = AudioClip.CreateUserClip("box 660", samples, 1, 44100, false, false);
        var data = new float[samples];
        for (int i = 0; i < samples; ++i)
            data[i] = 0.3f * Mathf.Sin(2f * Mathf.PI * 660f * i / 44100f);
        tone.SetData(data, 0);
        QuestionBoxController.GetInstance().secondClip = tone;
        StageSceneLoader.onSceneryShown += scenery => Report("scenery shown " + scenery.name + " active " + scenery.gameObject.activeSelf);
        StageSceneLoader.GetInstance();
        RankManager.GetInstance().OnSeasonInfo(new RankingSeasonInfo { rankingType = (RankingType)0, seasonNumber = 1, remaining = System.TimeSpan.FromHours(3) });
        ushort port;
        if (ushort.TryParse(System.Environment.GetEnvironmentVariable("KORVA_TABLES_GAME_PORT"), out port))
        {
            // The account the peer's scenario knows; the join logs it in.
            PlayerData.GetInstance().loginId = "K000001";
            ServerConnectionManager.GetInstance().Connect("127.0.0.1", port);
        }
        else
            Report("no game server port");
        TableDownloader tables = TableDownloader.GetInstance();
        Report("cached version " + tables.GetVersion());
        VMApi api = VMApi.GetInstance();
        api.RequestApi0(10008, tables.GetVersion(), "", (success, code, text) =>
        {
            var reply = JsonCodec.Parse(text) as Dictionary<string, object>;
            if (!success || reply == null)
            {
                Report("version check failed " + code);
                return;
            }
            int version = System.Convert.ToInt32(reply[api.ReplyKey(19)]);
            var urls = new List<string>();
            foreach (object url in (List<object>)reply[api.ReplyKey(21)])
                urls.Add((string)url);
            Report("version " + version + " with " + urls.Count + " files");
            m_Downloading = tables.StartDownload(version, urls);
        });
    }

    void Update()
    {
        TableDownloader tables = TableDownloader.GetInstance();
        if (m_Downloading && !tables.IsDownloading())
        {
            m_Downloading = false;
            GameTables.LoadAll();
            m_Loaded = true;
            Report("loaded version " + tables.GetVersion() + ": stages " + StageInfoManager.GetInstance().GetStages().Length +
                   " products " + ShopInfoManager.GetInstance().GetStoreProductIds().Length + " countdown " + GameConfig.GetInstance().MatchCountdownSeconds +
                   " stage 3 " + StageInfoManager.GetInstance().FindStage(3).name);
        }
        // Said after the loads, so that the touch script waits for one and then the other.
        if (m_Loaded && !m_Connected && ServerConnectionManager.GetInstance().IsLoggedIn())
        {
            m_Connected = true;
            Report("logged in");
        }
        int scheduled = NotificationServices.scheduledLocalNotifications.Length;
        if (scheduled != m_Scheduled)
        {
            m_Scheduled = scheduled;
            Report("reminders " + scheduled);
        }
        if (!m_Connected || Input.touchCount == 0 || Input.GetTouch(0).phase != TouchPhase.Began)
            return;
        ++m_Taps;
        if (m_Taps == 1)
        {
            Report("select stage 3");
            StageSelection.GetInstance().SelectStage(3);
        }
        else if (m_Taps == 2)
        {
            Report("open box 1");
            QuestionBoxController.GetInstance().OnBoxOpened(new QuestionBoxReward(1, QuestionBoxTable.GetInstance().Find(1)));
        }
    }

    // After every update of the frame: a scenery loaded but not yet shown.
    void LateUpdate()
    {
        if (GameObject.Find("lane_night") != null)
            return;
        foreach (StageScenery scenery in Resources.FindObjectsOfTypeAll(typeof(StageScenery)))
        {
            if (scenery.name == "lane_night" && !scenery.gameObject.activeSelf)
                Report("scenery lane_night loaded inactive");
        }
    }

    void OnApplicationPause(bool paused)
    {
        var delays = new List<string>();
        System.DateTime now = System.DateTime.Now;
        foreach (LocalNotification reminder in NotificationServices.scheduledLocalNotifications)
            delays.Add(System.Math.Round((reminder.fireDate.ToLocalTime() - now).TotalHours, 2).ToString(System.Globalization.CultureInfo.InvariantCulture));
        Report("pause " + paused + " reminders " + string.Join(" ", delays.ToArray()));
    }
}
