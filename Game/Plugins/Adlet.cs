using System.Runtime.InteropServices;

// The banner and interstitial ads' native entry points.
public partial class Adlet
{
    [DllImport("__Internal")]
    public static extern void _CreateBannerView(string adUnit, string sizeName, int horizontal, int vertical);

    [DllImport("__Internal")]
    public static extern void _CreateBannerViewEx(string adUnit, string sizeName, int horizontal, int vertical);

    [DllImport("__Internal")]
    public static extern void _RequestBannerAd(bool testing, string extras);

    [DllImport("__Internal")]
    public static extern void _HideBannerView();

    [DllImport("__Internal")]
    public static extern void _ShowBannerView();

    [DllImport("__Internal")]
    public static extern void _CreateInterstitial(string adUnit);

    [DllImport("__Internal")]
    public static extern void _ShowInterstitial();

    [DllImport("__Internal")]
    public static extern void _RegisterCallback(string objectName, string methodName);
}
