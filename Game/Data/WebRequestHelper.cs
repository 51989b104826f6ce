using KorvaEngine;

// The profile report (web-API request 12) with the player's social id and level.
public class WebRequestHelper
{
    public enum ProfileReportType
    {
        SocialLogin = 1,
        LevelUp = 2,
        Screen = 3,
    }

    static readonly string[] sTypeTextKeys = { "ProfileReportSocial", "ProfileReportLevel", "ProfileReportScreen" };

    // The name shown for a player whose name the label's font cannot print: this prefix and a number.
    public const string DefaultNamePrefix = "Bowler";

    // This platform's name in a user notice's platform list.
    public const string PlatformName = "ios";

    static WebRequestHelper sInstance;

    UserNoticeInfo notice;
    bool noticePending;

    public static WebRequestHelper GetInstance()
    {
        if (sInstance == null)
            sInstance = new WebRequestHelper();
        return sInstance;
    }

    // The reply is not read.
    public void RequestUserProfile(int type)
    {
        PlayerData player = PlayerData.GetInstance();
        VMApi.GetInstance().RequestApi12((ProfileReportType)type, player.socialId, player.level, (ok, code, text) => {});
    }

    public static string GetTypeText(int type)
    {
        if (type < 1 || type > sTypeTextKeys.Length)
            return "";
        return Localization.instance.Get(sTypeTextKeys[type - 1]);
    }

    public static string MakeDefaultName(int number)
    {
        return DefaultNamePrefix + number.ToString(System.Globalization.CultureInfo.InvariantCulture);
    }

    // Keeps the notice; it is pending when its platform list names this platform, its first
    // bound is 0 or less and its second bound greater than 0.
    public void SetNotice(UserNoticeInfo record)
    {
        notice = record;
        noticePending = false;
        if (record == null)
            return;
        bool forThisPlatform = false;
        foreach (string platform in (record.platforms ?? "").Split(','))
            forThisPlatform |= platform.Trim() == PlatformName;
        noticePending = forThisPlatform && record.firstBound <= 0 && record.secondBound > 0;
    }

    public UserNoticeInfo GetNotice() { return notice; }
    public bool IsNoticePending() { return noticePending; }
}
