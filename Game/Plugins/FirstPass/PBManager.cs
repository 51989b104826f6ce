using System.Runtime.InteropServices;

namespace Promoboard
{
    // The interstitial plugin's pause entry point.
    public partial class PBManager
    {
        [DllImport("__Internal")]
        public static extern void _promoBoardPauseKorva();
    }
}
