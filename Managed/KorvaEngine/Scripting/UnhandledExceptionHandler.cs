using System;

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

        static void HandleUnhandledException(object sender, UnhandledExceptionEventArgs args)
        {
            Exception exception = args.ExceptionObject as Exception;
            string text = exception != null ? exception.ToString() : Convert.ToString(args.ExceptionObject);
            Console.Error.WriteLine("Unhandled Exception: " + text);
        }
    }
}
