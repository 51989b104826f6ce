using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using KorvaEngine;

// Usage reports as the tracking-image requests of the classic web analytics tracking library:
// one GET of the tracking address per hit, the hit's parameters in the query, the library's two
// visitor cookies in every hit. Hits queue until Send and go one after another.
//
// Nothing is tracked or sent until the tracking address and account are set (the component's
// settings): the hits carry an id derived from the device, which must not reach an outside
// service the game was not configured for.
public class WebAnalytics : MonoBehaviour
{
    const string VisitCountKey = "WA_VisitCount";
    const string PreviousVisitKey = "WA_PreviousVisitSecond";
    const string FirstVisitKey = "WA_FirstVisitTimestamp";
    const string ReferenceDate = "1970-01-01 00:00:00";

    // The live instance; the game's usage tracking reports through it.
    public static WebAnalytics instance;

    // The tracking-image address, ending in '?'.
    public string trackingUrl = "";
    // The service's account id.
    public string trackingAccount = "";
    // The input of the domain hash.
    public string domain = "";
    // The game's own tracker takes its address and account from the game setup, so that a build
    // sends nothing until its setup names a tracking service.
    public bool fromGameSetup;

    readonly Dictionary<string, string> m_BaseParameters = new Dictionary<string, string>();
    readonly Queue<Dictionary<string, string>> m_Pending = new Queue<Dictionary<string, string>>();
    string m_CurrentVisit = "";
    string m_PreviousVisit = "";
    string m_FirstVisit = "";
    int m_VisitCount;
    bool m_Sending;
    bool m_VisitBegun;

    public bool IsConfigured()
    {
        return !string.IsNullOrEmpty(trackingUrl) && !string.IsNullOrEmpty(trackingAccount);
    }

    public int GetPendingCount() { return m_Pending.Count; }
    public bool IsSending() { return m_Sending; }

    void Awake()
    {
        if (instance != null && instance != this)
        {
            DestroyImmediate(gameObject);
            return;
        }
        DontDestroyOnLoad(gameObject);
        instance = this;
        if (fromGameSetup)
        {
            GameSetup setup = GameSetup.Current;
            trackingUrl = setup.GetText(GameSetup.AnalyticsAddress);
            trackingAccount = setup.GetText(GameSetup.AnalyticsAccount);
            if (!IsConfigured())
                Debug.Log("No analytics service is configured (" + GameSetup.AnalyticsAddress + ", " + GameSetup.AnalyticsAccount + "): nothing is tracked");
        }
    }

    void OnDestroy()
    {
        if (instance == this)
            instance = null;
    }

    void Start()
    {
        BeginVisit();
    }

    // The visit bookkeeping of one launch, then the parameters every hit carries; also run by the
    // first hit when a component's Start comes later than the game's first tracking call.
    void BeginVisit()
    {
        if (m_VisitBegun)
            return;
        m_VisitBegun = true;
        PlayerPrefs.SetInt(VisitCountKey, PlayerPrefs.GetInt(VisitCountKey, 0) + 1);
        m_CurrentVisit = Stamp();
        if (!PlayerPrefs.HasKey(FirstVisitKey))
            PlayerPrefs.SetString(FirstVisitKey, Stamp());
        m_FirstVisit = PlayerPrefs.GetString(FirstVisitKey);
        if (!PlayerPrefs.HasKey(PreviousVisitKey))
            PlayerPrefs.SetString(PreviousVisitKey, m_FirstVisit);
        m_PreviousVisit = PlayerPrefs.GetString(PreviousVisitKey);
        m_VisitCount = PlayerPrefs.GetInt(VisitCountKey, 0);
        PlayerPrefs.SetString(PreviousVisitKey, m_CurrentVisit);
        PlayerPrefs.Save();

        m_BaseParameters.Clear();
        m_BaseParameters["utmac"] = trackingAccount;
        m_BaseParameters["utmhn"] = SystemInfo.deviceType.ToString();
        m_BaseParameters["utmfl"] = UriText.EscapeData(Application.korvaVersion);
        m_BaseParameters["utmsr"] = Screen.width.ToString(CultureInfo.InvariantCulture) + "x" + Screen.height.ToString(CultureInfo.InvariantCulture);
        m_BaseParameters["utmsc"] = "24-bit";
        m_BaseParameters["utmcs"] = "UTF-8";
        m_BaseParameters["utmul"] = "en-us";
        m_BaseParameters["utmwv"] = "5.2.5korva";
        m_BaseParameters["utmje"] = "1";
    }

    static string Stamp()
    {
        return GetTimestamp().ToString(CultureInfo.InvariantCulture);
    }

    // Whole seconds from the reference date to the current local time, in 64 bits (a 32-bit
    // sum would overflow in 2038).
    public static long GetTimestamp()
    {
        return TimestampAt(DateTime.Now);
    }

    public static long TimestampAt(DateTime localTime)
    {
        TimeSpan since = localTime - DateTime.Parse(ReferenceDate, CultureInfo.InvariantCulture);
        return ((since.Days * 24L + since.Hours) * 60L + since.Minutes) * 60L + since.Seconds;
    }

    // The tracking library's hash: eight random digits for texts shorter than three characters.
    public static long Hash(string text)
    {
        if (text == null || text.Length < 3)
            return KorvaEngine.Random.Range(10000000, 99999999);
        int h = 0;
        for (int i = text.Length - 1; i >= 0; --i)
        {
            int c = text[i];
            h = ((h << 6) & 0x0FFFFFFF) + c + (c << 14);
            int g = h & 0x0FE00000;
            if (g != 0)
                h ^= g >> 21;
        }
        return h;
    }

    public void TrackPage(WALevel level)
    {
        Dictionary<string, string> hit = PrepareHit(WAHitType.Page);
        if (hit == null)
            return;
        hit["utmp"] = UriText.EscapeData(level.GetName());
        m_Pending.Enqueue(hit);
    }

    public void TrackEvent(WAEvent trackedEvent)
    {
        Dictionary<string, string> hit = PrepareHit(WAHitType.Event);
        if (hit == null)
            return;
        try
        {
            hit["utme"] = trackedEvent.GetEventString();
        }
        catch (InvalidOperationException error)
        {
            Debug.LogError("analytics event not tracked: " + error.Message);
            return;
        }
        if (trackedEvent.IsNonInteraction())
            hit["utmni"] = "1";
        if (trackedEvent.GetLevel() != null)
            hit["utmp"] = UriText.EscapeData(trackedEvent.GetLevel().GetName());
        m_Pending.Enqueue(hit);
    }

    public void TrackTiming(WAUserTiming timing)
    {
        Dictionary<string, string> hit = PrepareHit(WAHitType.Timing);
        if (hit == null)
            return;
        try
        {
            hit["utme"] = timing.GetTimingString();
        }
        catch (InvalidOperationException error)
        {
            Debug.LogError("analytics timing not tracked: " + error.Message);
            return;
        }
        if (timing.GetLevel() != null)
            hit["utmp"] = UriText.EscapeData(timing.GetLevel().GetName());
        m_Pending.Enqueue(hit);
    }

    public void TrackItem(WAItem item)
    {
        Dictionary<string, string> hit = PrepareHit(WAHitType.Item);
        if (hit == null)
            return;
        foreach (KeyValuePair<string, string> parameter in item.GetParameters())
            hit[parameter.Key] = parameter.Value;
        m_Pending.Enqueue(hit);
    }

    // The base parameters with the page, cookies, random number and hit type; null unconfigured.
    Dictionary<string, string> PrepareHit(WAHitType type)
    {
        if (!IsConfigured())
            return null;
        BeginVisit();
        var hit = new Dictionary<string, string>(m_BaseParameters);
        string page = UriText.EscapeData(Application.loadedLevelName);
        hit["utmdt"] = page;
        hit["utmp"] = page;
        hit["utmcc"] = BuildCookieValue();
        hit["utmn"] = KorvaEngine.Random.Range(1000000000, 2000000000).ToString(CultureInfo.InvariantCulture);
        if (type != WAHitType.Page)
            hit["utmt"] = type == WAHitType.Event || type == WAHitType.Timing ? "event" : type == WAHitType.Item ? "item" : "tran";
        return hit;
    }

    // The visitor cookie and the campaign cookie, joined into one parameter value.
    public string BuildCookieValue()
    {
        string equals = WWW.EscapeURL("=");
        string end = WWW.EscapeURL(";");
        string domainHash = Hash(domain).ToString(CultureInfo.InvariantCulture);
        string visitor = Hash(SystemInfo.deviceUniqueIdentifier).ToString(CultureInfo.InvariantCulture);
        string first = string.Join(".", new[] { domainHash, visitor, m_FirstVisit, m_PreviousVisit, m_CurrentVisit,
            m_VisitCount.ToString(CultureInfo.InvariantCulture) }) + end + WWW.EscapeURL("+");
        string pair = WWW.EscapeURL("|");
        string campaign = "utmcsr" + equals + "(direct)" + pair + "utmccn" + equals + "(direct)" + pair + "utmcmd" + equals + "(none)" + end;
        string second = domainHash + "." + m_CurrentVisit + "." + m_VisitCount.ToString(CultureInfo.InvariantCulture) + ".1." + campaign;
        return "__utma" + equals + first + "__utmz" + equals + second;
    }

    // name=value pairs joined by '&', in the hit's own order; the values are escaped already.
    public static string BuildQuery(Dictionary<string, string> hit)
    {
        var query = new StringBuilder();
        foreach (KeyValuePair<string, string> parameter in hit)
        {
            if (query.Length > 0)
                query.Append('&');
            query.Append(parameter.Key).Append('=').Append(parameter.Value);
        }
        return query.ToString();
    }

    public void Send()
    {
        if (m_Pending.Count == 0 || m_Sending || !IsConfigured())
            return;
        StartCoroutine(SendRoutine());
    }

    IEnumerator SendRoutine()
    {
        m_Sending = true;
        yield return new WaitForEndOfFrame();
        while (m_Pending.Count > 0)
            yield return StartCoroutine(CreateSendHitRoutine(trackingUrl + BuildQuery(m_Pending.Dequeue())));
        m_Sending = false;
    }

    // One hit: the answer and any error are not acted on; the request is released after.
    public IEnumerator CreateSendHitRoutine(string url)
    {
        var request = new WWW(url);
        yield return request;
        if (!string.IsNullOrEmpty(request.error))
            Debug.Log("analytics hit not delivered: " + request.error);
        request.Dispose();
    }
}
