using System.Runtime.InteropServices;

// Install attribution's native entry points (it sends no messages).
public partial class Tracklet
{
    [DllImport("__Internal")]
    public static extern void UploadRegistrationEvent_(string username);

    [DllImport("__Internal")]
    public static extern void UploadPurchaseEvent_(string username, double price, string currency);

    [DllImport("__Internal")]
    public static extern void UploadPurchaseEventNoPrice_(string username, string currency);

    [DllImport("__Internal")]
    public static extern void UploadCustomEvent_();

    [DllImport("__Internal")]
    public static extern void SetTrackletClientID_(string clientId);

    [DllImport("__Internal")]
    public static extern void SetAppTrackingEnabled_(bool enabled);

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    public static extern bool IsAppTrackingEnabled_();
}
