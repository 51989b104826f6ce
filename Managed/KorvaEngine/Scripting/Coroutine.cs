using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace KorvaEngine
{
    // A running coroutine, as StartCoroutine returns it; yielding it waits for it to end. The
    // engine creates it and sets the native record's address in place.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class Coroutine
    {
#pragma warning disable 649
        IntPtr nativeCoroutine;
#pragma warning restore 649

        Coroutine()
        {
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void ReleaseCoroutine();

        ~Coroutine()
        {
            ReleaseCoroutine();
        }
    }
}
