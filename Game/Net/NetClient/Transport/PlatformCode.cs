using System;
using System.Reflection;

namespace KorvaNet
{
    // The runtime's platform code, sent to the server when connecting. It is the engine's
    // platform value when the engine's module is loaded, else the host system's platform id.
    public static class PlatformCode
    {
        const int NotRead = int.MaxValue;
        static int s_Code = NotRead;

        public static int Get()
        {
            if (s_Code == NotRead)
                s_Code = Lookup();
            return s_Code;
        }

        static int Lookup()
        {
            foreach (Assembly assembly in AppDomain.CurrentDomain.GetAssemblies())
            {
                Type application = assembly.GetType("KorvaEngine.Application", false);
                if (application == null)
                    continue;
                PropertyInfo platform = application.GetProperty("platform", BindingFlags.Public | BindingFlags.Static);
                if (platform != null)
                    return Convert.ToInt32(platform.GetValue(null, null));
            }
            return (int)Environment.OSVersion.Platform;
        }
    }
}
