using System.Collections.Generic;
using KorvaEngine;

// The social network's settings asset: app ids with labels, the selected one, the device URL
// suffix and the initialisation flags. Loaded from the resources on first use; without one there,
// a new one with the defaults.
public class SocialSettings : ScriptableObject
{
    public const string ResourceName = "PlazaSDKSettings";
    public const string PlaceholderAppId = "0";
    const string kDefaultLabel = "App Name";
    const string kChannelUrl = "/channel.html";

    static SocialSettings sInstance;

    public List<string> appIds = new List<string> { PlaceholderAppId };
    public List<string> appLabels = new List<string> { kDefaultLabel };
    public string iosURLSuffix = "";
    public int selectedAppIndex;
    public bool cookie = true;
    public bool logging = true;
    public bool status = true;
    public bool xfbml;
    public bool frictionlessRequests = true;

    public static SocialSettings Instance
    {
        get
        {
            if (sInstance == null)
            {
                sInstance = Resources.Load(ResourceName, typeof(SocialSettings)) as SocialSettings;
                if (sInstance == null)
                    sInstance = (SocialSettings)CreateInstance(typeof(SocialSettings));
            }
            return sInstance;
        }
    }

    public static string AppId
    {
        get
        {
            SocialSettings settings = Instance;
            int index = settings.selectedAppIndex;
            return settings.appIds != null && index >= 0 && index < settings.appIds.Count ? settings.appIds[index] : null;
        }
    }

    public static bool IsValidAppId
    {
        get { return !string.IsNullOrEmpty(AppId) && AppId != PlaceholderAppId; }
    }

    public static bool Cookie { get { return Instance.cookie; } set { if (Instance.cookie != value) Instance.cookie = value; } }
    public static bool Logging { get { return Instance.logging; } set { if (Instance.logging != value) Instance.logging = value; } }
    public static bool Status { get { return Instance.status; } set { if (Instance.status != value) Instance.status = value; } }
    public static bool Xfbml { get { return Instance.xfbml; } set { if (Instance.xfbml != value) Instance.xfbml = value; } }
    public static bool FrictionlessRequests
    {
        get { return Instance.frictionlessRequests; }
        set { if (Instance.frictionlessRequests != value) Instance.frictionlessRequests = value; }
    }

    public static string IosURLSuffix
    {
        get { return Instance.iosURLSuffix ?? ""; }
        set { if (Instance.iosURLSuffix != value) Instance.iosURLSuffix = value; }
    }

    public static string ChannelUrl { get { return kChannelUrl; } }

    public static int SelectedAppIndex
    {
        get { return Instance.selectedAppIndex; }
        set { if (Instance.selectedAppIndex != value) Instance.selectedAppIndex = value; }
    }

    public void SetAppId(int index, string value)
    {
        if (index >= 0 && index < appIds.Count && appIds[index] != value)
            appIds[index] = value;
    }

    public void SetAppLabel(int index, string value)
    {
        if (index >= 0 && index < appLabels.Count && appLabels[index] != value)
            appLabels[index] = value;
    }
}
