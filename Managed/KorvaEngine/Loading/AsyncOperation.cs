using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace KorvaEngine
{
    // A load in the background, as the loading calls return it; a coroutine may yield it to wait
    // for its end. The engine creates it with the native operation's address in place and the
    // wrapper holds one reference to it until it is finalized.
    [StructLayout(LayoutKind.Sequential)]
    public class AsyncOperation
    {
#pragma warning disable 649
        internal IntPtr m_Ptr;
#pragma warning restore 649

        protected AsyncOperation()
        {
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void InternalDestroy();

        ~AsyncOperation()
        {
            InternalDestroy();
        }

        public extern bool isDone
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // 0 to 1.
        public extern float progress
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Among the operations waiting, the highest runs first; a negative value counts as 0.
        public extern int priority
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // While false, a loaded level waits at progress 0.9, and every later operation with it.
        public extern bool allowSceneActivation
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
