using System;
using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // A full-screen ad of the platform's own advertising; the game is paused while it shows.
    public sealed class ADInterstitialAd
    {
        IntPtr m_Ptr;

        public ADInterstitialAd()
        {
            InitWrapper();
        }

        ~ADInterstitialAd()
        {
            Destroy();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void InitWrapper();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Destroy();

        public extern bool loaded { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern bool actionInProgress { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void CancelAction();

        // True while the ad is on screen: shown now, or already showing. False when nothing is
        // shown, and the game is then not paused.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern bool Present();

        public extern bool visible { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern ADError error { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    }
}
