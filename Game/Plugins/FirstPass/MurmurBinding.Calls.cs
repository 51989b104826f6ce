using System.Collections.Generic;
using KorvaEngine;
using QVXNetKit;

// Logs the player in to the micro-blogging service and posts; answers reach MurmurManager, whose
// object exists before the first call can cause one.
public partial class MurmurBinding
{
    const string WriteMethod = "POST";
    const string ReadMethod = "GET";
    const string StatusUpdatePath = "1.1/statuses/update.json";
    const string HomeTimelinePath = "1.1/statuses/home_timeline.json";

    static MurmurBinding()
    {
        MurmurManager.EnsureRegistered();
    }

    static bool OnDevice
    {
        get { return Application.platform == RuntimePlatform.IPhonePlayer; }
    }

    public static void Init(string consumerKey, string consumerSecret)
    {
        if (OnDevice)
            _murmurInit(consumerKey, consumerSecret);
    }

    public static bool IsLoggedIn()
    {
        return OnDevice && _murmurIsLoggedIn();
    }

    public static string LoggedInUsername()
    {
        return OnDevice ? _murmurLoggedInUsername() : string.Empty;
    }

    public static void ShowLoginDialog()
    {
        if (OnDevice)
            _murmurShowOauthLoginDialog();
    }

    public static void Logout()
    {
        if (OnDevice)
            _murmurLogout();
    }

    public static void PostStatusUpdate(string status)
    {
        PerformRequest(WriteMethod, StatusUpdatePath, new Dictionary<string, string> { { "status", status } });
    }

    public static void PostStatusUpdateWithImage(string status, string imagePath)
    {
        if (OnDevice)
            _murmurPostStatusUpdateWithImage(status, imagePath);
    }

    public static void GetHomeTimeline()
    {
        PerformRequest(ReadMethod, HomeTimelinePath, null);
    }

    // No parameters pass no text at all, not an empty object.
    public static void PerformRequest(string method, string path, Dictionary<string, string> parameters)
    {
        if (OnDevice)
            _murmurPerformRequest(method, path, parameters != null ? RestJson.Encode(parameters) : null);
    }

    public static bool IsMurmurSheetSupported()
    {
        return OnDevice && _murmurIsMurmurSheetSupported();
    }

    public static bool CanUserMurmur()
    {
        return OnDevice && _murmurCanUserMurmur();
    }

    public static void ShowMurmurComposer(string message)
    {
        ShowMurmurComposer(message, null, null);
    }

    public static void ShowMurmurComposer(string message, string imagePath)
    {
        ShowMurmurComposer(message, imagePath, null);
    }

    public static void ShowMurmurComposer(string message, string imagePath, string link)
    {
        if (OnDevice)
            _murmurShowMurmurComposer(message, imagePath, link);
    }
}
