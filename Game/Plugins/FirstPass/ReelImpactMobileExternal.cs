using System.Runtime.InteropServices;

// Rewarded video ads' native entry points; their answers go to the object named by the first init.
public partial class ReelImpactMobileExternal
{
    [DllImport("__Internal")]
    public static extern void init(string gameId, bool testMode, bool debugMode, string objectName, bool useNativeInterface);

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    public static extern bool showImpact(string zoneId, string rewardItemKey, string options);

    [DllImport("__Internal")]
    public static extern void hideImpact();

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    public static extern bool isSupported();

    [DllImport("__Internal")]
    public static extern string getSDKVersion();

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    public static extern bool canShowCampaigns();

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    public static extern bool canShowImpact();

    [DllImport("__Internal")]
    public static extern void stopAll();

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    public static extern bool hasMultipleRewardItems();

    [DllImport("__Internal")]
    public static extern string getRewardItemKeys();

    [DllImport("__Internal")]
    public static extern string getDefaultRewardItemKey();

    [DllImport("__Internal")]
    public static extern string getCurrentRewardItemKey();

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    public static extern bool setRewardItemKey(string key);

    [DllImport("__Internal")]
    public static extern void setDefaultRewardItemAsRewardItem();

    [DllImport("__Internal")]
    public static extern string getRewardItemDetailsWithKey(string key);

    [DllImport("__Internal")]
    public static extern string getRewardItemDetailsKeys();
}
