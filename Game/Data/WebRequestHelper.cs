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

    public const string PlaceNumberKey = "RankingPosition";

    // A place as the ranking and profile screens show it: 1, 2 and 3 by their texts of their own,
    // any other place numbered (a blank label would leave the place unsaid).
    public static string GetPlaceText(int place)
    {
        return GetPlaceText(place, PlaceNumberKey);
    }

    // The same with the number in a screen's own format; without one, its digits alone.
    public static string GetPlaceText(int place, string numberFormatKey)
    {
        string own = GetTypeText(place);
        if (!string.IsNullOrEmpty(own))
            return own;
        return numberFormatKey != null ? Localization.instance.Format(numberFormatKey, place)
                                       : place.ToString(System.Globalization.CultureInfo.InvariantCulture);
    }

    // The localization keys of the short number form, each with the divided value as its argument.
    public const string ThousandsKey = "ShortThousands";
    public const string MillionsKey = "ShortMillions";
    public const string BillionsKey = "ShortBillions";

    // Below 10,000 the shared number format; then thousands, millions or billions of the value,
    // floored to a whole number with floor set, else with up to two decimals.
    public static string FormatShortNumber(long value, bool floor)
    {
        if (value < 10000)
            return Localization.instance.Format(LabelHelper.CountFormatKey, value);
        string key;
        double divisor;
        if (value < 1000000) { key = ThousandsKey; divisor = 1e3; }
        else if (value < 1000000000) { key = MillionsKey; divisor = 1e6; }
        else { key = BillionsKey; divisor = 1e9; }
        double divided = value / divisor;
        if (floor)
            divided = System.Math.Floor(divided);
        return Localization.instance.Format(key, divided.ToString("0.##", System.Globalization.CultureInfo.InvariantCulture));
    }

    public static string FormatShortNumberPlain(long value)
    {
        return FormatShortNumber(value, false);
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

    public void ShowNoticeIfPending()
    {
        if (noticePending && notice != null)
            PopupController.GetInstance().ShowMessageWithTexts(notice.title, notice.body, null);
    }
}
