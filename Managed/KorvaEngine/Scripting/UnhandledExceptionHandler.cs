using System;
using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // The engine installs this handler once the assemblies are loaded, so that an exception no
    // script caught is still reported.
    internal static class UnhandledExceptionHandler
    {
        static bool s_Registered;

        static void RegisterUECatcher()
        {
            if (s_Registered)
                return;
            s_Registered = true;
            AppDomain.CurrentDomain.UnhandledException += HandleUnhandledException;
        }

        // Logs the exception; on the main thread the process then ends.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void HandleUnhandledException(object sender, UnhandledExceptionEventArgs args);
    }
}
