using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using KorvaEngine;

// Posts a screenshot of the result screen with a status text to the micro-blogging service at
// most once a day. A post that comes back as ours, or a login to the service, claims the
// sharing reward. The helper's object lives from Share until the share finishes.
public class ShareHelper : MonoBehaviour
{
    public const string ObjectName = "ShareHelper";
    public const string ScreenshotFileName = "share_result.png";
    public const string LastShareKey = "LastShareTime";
    public const string ShareTextKey = PanelResult.ShareFormat2Key;
    public const string ShareTagKey = PanelResult.PostSuffixKey;
    // The member of the service's status reply that holds the posted text.
    public const string StatusTextMember = "text";
    const int ExpectedStartLength = 10;
    const float CaptureDelay = 0.5f;
    const float CaptureTimeout = 5.0f;
    // Written and read in the invariant round-trip form: a culture's text of a date does not
    // parse back under another culture.
    const string TimeFormat = "o";

    public string screenshotPath;
    public bool postAllowed;
    public bool screenshotReady;
    public bool capturing;

    static string sExpectedTextStart;
    bool mSubscribed;
    // This helper's post went out: only then is a reply its own.
    bool posted;

    // The status text of the sharer's last post in this run, null before the first: the screens
    // that post too tell the sharer's reply from their own by it, as their own texts may begin as
    // the sharer's does (the stage entry's "I bowled {0} today!" beside "I bowled {1} on {0}!").
    public static string lastPostedText;

    // The start of our own post's text, by which the service's reply is told from other posts:
    // the text's fixed part before its first value (at most 10 characters), since a value there
    // (the score) would make every real post differ from a start formatted with zeros.
    public static string expectedTextStart
    {
        get
        {
            if (sExpectedTextStart != null)
                return sExpectedTextStart;
            string text = Localization.exists ? Localization.instance.Get(ShareTextKey) : ShareTextKey;
            int firstValue = text.IndexOf('{');
            int length = Math.Min(ExpectedStartLength, firstValue >= 0 ? firstValue : text.Length);
            string start = text.Substring(0, length);
            // Kept once the language is there, so that it matches the texts that are posted.
            if (Localization.exists)
                sExpectedTextStart = start;
            return start;
        }
    }

    public static void Share(bool postAfterCapture)
    {
        GameObject owner = GameObject.Find(ObjectName);
        if (owner == null)
            owner = new GameObject(ObjectName);
        ShareHelper helper = owner.GetComponent<ShareHelper>();
        if (helper == null)
            helper = owner.AddComponent<ShareHelper>();
        helper.Begin(postAfterCapture);
    }

    // Whether a share is due: never shared, at least a whole day since the last one, or a saved
    // time that does not read (counted as never shared rather than blocking sharing for good).
    public static bool IsShareAllowed(string savedTime, DateTime now)
    {
        if (string.IsNullOrEmpty(savedTime))
            return true;
        DateTime saved;
        if (!DateTime.TryParseExact(savedTime, TimeFormat, CultureInfo.InvariantCulture, DateTimeStyles.RoundtripKind, out saved))
        {
            Debug.LogWarning("ShareHelper: the last share time \"" + savedTime + "\" does not read; counted as never shared");
            return true;
        }
        return (now.ToUniversalTime() - saved.ToUniversalTime()).Days >= 1;
    }

    public static string FormatShareTime(DateTime time)
    {
        return time.ToString(TimeFormat, CultureInfo.InvariantCulture);
    }

    void Start()
    {
        Subscribe();
        screenshotPath = Path.Combine(Application.persistentDataPath, ScreenshotFileName);
    }

    void OnDestroy()
    {
        Unsubscribe();
    }

    void Subscribe()
    {
        if (mSubscribed)
            return;
        MurmurManager.loginSucceededEvent += OnLoginSucceeded;
        MurmurManager.requestSucceededEvent += OnRequestSucceeded;
        MurmurManager.requestFailedEvent += OnRequestFailed;
        mSubscribed = true;
    }

    void Unsubscribe()
    {
        if (!mSubscribed)
            return;
        MurmurManager.loginSucceededEvent -= OnLoginSucceeded;
        MurmurManager.requestSucceededEvent -= OnRequestSucceeded;
        MurmurManager.requestFailedEvent -= OnRequestFailed;
        mSubscribed = false;
    }

    void Begin(bool postAfterCapture)
    {
        postAllowed = IsShareAllowed(PlayerPrefs.GetString(LastShareKey), DateTime.Now);
        if (!postAllowed)
        {
            Debug.Log("ShareHelper: shared less than a day ago; nothing is captured");
            Finish();
            return;
        }
        if (capturing)
        {
            Debug.Log("ShareHelper: a capture is already running");
            return;
        }
        // The path is also needed when the helper is used in the frame it was made.
        if (string.IsNullOrEmpty(screenshotPath))
            screenshotPath = Path.Combine(Application.persistentDataPath, ScreenshotFileName);
        Subscribe();
        StartCoroutine(Capture(postAfterCapture));
    }

    IEnumerator Capture(bool postAfterCapture)
    {
        capturing = true;
        screenshotReady = false;
        try
        {
            if (File.Exists(screenshotPath))
                File.Delete(screenshotPath);
        }
        catch (Exception e)
        {
            Debug.LogWarning("ShareHelper: the old screenshot " + screenshotPath + " is not removed: " + e.Message);
        }
        yield return new WaitForSeconds(CaptureDelay);
        yield return new WaitForEndOfFrame();
        Application.CaptureScreenshot(ScreenshotFileName);
        float started = Time.time;
        while (!File.Exists(screenshotPath))
        {
            if (Time.time - started > CaptureTimeout)
            {
                Debug.LogWarning("ShareHelper: no screenshot at " + screenshotPath + " after " + CaptureTimeout + " s; nothing is posted");
                capturing = false;
                yield break;
            }
            yield return null;
        }
        screenshotReady = true;
        capturing = false;
        if (postAfterCapture)
            Post();
    }

    // Without a localization (a scene that loads no language) the keys stand for their texts.
    static string StatusText(object stage, int score)
    {
        if (!Localization.exists)
            return ShareTextKey + ShareTagKey;
        Localization localization = Localization.instance;
        return localization.Format(ShareTextKey, stage, score) + localization.Get(ShareTagKey);
    }

    void Post()
    {
        StageInfo stage = StageSelection.GetInstance().GetSelectedStage();
        InGameItemController items = InGameItemController.GetInstance();
        string text = StatusText(stage != null ? stage.name : "", items != null ? items.localScore : 0);
        lastPostedText = text;
        posted = true;
        MurmurBinding.PostStatusUpdateWithImage(text, screenshotPath);
    }

    // Whether a micro-blog reply answers the sharer's last post: a dictionary whose status text
    // holds that post's whole text (the service may add to it, a link to the picture say).
    public static bool IsReplyToLastPost(object response)
    {
        var reply = response as IDictionary<string, object>;
        object text;
        return !string.IsNullOrEmpty(lastPostedText) && reply != null && reply.TryGetValue(StatusTextMember, out text) &&
               text is string && ((string)text).IndexOf(lastPostedText, StringComparison.Ordinal) >= 0;
    }

    static void ClaimReward()
    {
        if (AccountRewardManager.GetInstance().CanReceive(CommonDefine.RewardType.Sharing))
            ServerConnectionManager.GetInstance().Request3035();
    }

    void OnLoginSucceeded(string userName)
    {
        ClaimReward();
        if (screenshotReady)
            Post();
        else if (capturing)
            StartCoroutine(PostWhenCaptured());
        else
            Finish();
    }

    IEnumerator PostWhenCaptured()
    {
        while (capturing)
            yield return null;
        if (screenshotReady)
            Post();
    }

    void OnRequestSucceeded(object response)
    {
        var reply = response as IDictionary<string, object>;
        if (reply == null)
        {
            Debug.Log("ShareHelper: a reply that is no dictionary is ignored");
            return;
        }
        // A helper that has not posted (its capture gave up, or is still running) waits on, but
        // hears the replies to the other screens' posts, whose texts may begin as ours does.
        if (!posted)
            return;
        object text;
        if (!reply.TryGetValue(StatusTextMember, out text) || !(text is string) || ((string)text).IndexOf(expectedTextStart, StringComparison.Ordinal) < 0)
            return;
        PlayerPrefs.SetString(LastShareKey, FormatShareTime(DateTime.Now));
        PlayerPrefs.Save();
        Debug.Log("ShareHelper: posted; the share time is stored");
        ClaimReward();
        Finish();
    }

    void OnRequestFailed(string error)
    {
        Debug.LogWarning("ShareHelper: the post failed: " + error);
        Finish();
    }

    void Finish()
    {
        Unsubscribe();
        if (this != null && gameObject != null)
            DestroyImmediate(gameObject);
    }
}
