using System.Runtime.InteropServices;

namespace Promoboard
{
    // Interstitial and more-apps ads' native entry points; their answers go to "PromoBoardManager".
    public partial class PBBinding
    {
        [DllImport("__Internal")]
        public static extern void _promoBoardInit(string applicationId, string applicationSignature);

        [DllImport("__Internal")]
        public static extern void _promoBoardCacheInterstitial(string location);

        [DllImport("__Internal")]
        [return: MarshalAs(UnmanagedType.I1)]
        public static extern bool _promoBoardHasCachedInterstitial(string location);

        [DllImport("__Internal")]
        public static extern void _promoBoardShowInterstitial(string location);

        [DllImport("__Internal")]
        public static extern void _promoBoardCacheMoreApps();

        [DllImport("__Internal")]
        [return: MarshalAs(UnmanagedType.I1)]
        public static extern bool _promoBoardHasCachedMoreApps();

        [DllImport("__Internal")]
        public static extern void _promoBoardShowMoreApps();

        [DllImport("__Internal")]
        public static extern void _promoBoardForceOrientation(string orientation);
    }
}
