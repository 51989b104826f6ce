using System.Runtime.InteropServices;

namespace Plaza
{
    // The social network's native entry points; its answers go to the object "KorvaPlazaSDKPlugin".
    // A text array travels with a null after its last text, and with its count.
    public partial class IOSPlaza
    {
        [DllImport("__Internal")]
        public static extern void iosInit(bool cookie, bool logging, bool status, bool frictionlessRequests, string urlSchemeSuffix);

        [DllImport("__Internal")]
        public static extern void iosLogin(string scope);

        [DllImport("__Internal")]
        public static extern void iosLogout();

        [DllImport("__Internal")]
        public static extern void iosSetShareDialogMode(int mode);

        [DllImport("__Internal")]
        public static extern void iosFeedRequest(int requestId, string recipient, string link, string linkName, string linkCaption, string linkDescription, string picture, string mediaSource, string actionName, string actionLink, string reference);

        [DllImport("__Internal")]
        public static extern void iosAppRequest(int requestId, string message, string[] recipients, int recipientCount, string filters, string[] excludeIds, int excludeCount, bool hasMaxRecipients, int maxRecipients, string data, string title);

        [DllImport("__Internal")]
        public static extern void iosPZSettingsPublishInstall(int requestId, string applicationId);

        [DllImport("__Internal")]
        public static extern void iosPZAppEventsLogEvent(string eventName, double value, int parameterCount, string[] keys, string[] values);

        [DllImport("__Internal")]
        public static extern void iosPZAppEventsLogPurchase(double amount, string currency, int parameterCount, string[] keys, string[] values);

        [DllImport("__Internal")]
        public static extern void iosPZAppEventsSetLimitEventUsage(bool limit);

        [DllImport("__Internal")]
        public static extern void iosGetDeepLink();
    }
}
