using KorvaEngine;

namespace Plaza
{
    // The one scene object that carries every social component; the native plugin addresses its
    // messages to an object of exactly this name.
    public static class PluginObjectHost
    {
        public const string HostName = "KorvaPlazaSDKPlugin";

        static GameObject sHost;

        // Made on first use, and again after it was destroyed.
        public static GameObject Host
        {
            get
            {
                if (sHost == null)
                    sHost = new GameObject(HostName);
                return sHost;
            }
        }

        public static T GetComponent<T>(MissingComponentRule rule) where T : Component
        {
            T found = Host.GetComponent<T>();
            if (found == null && rule == MissingComponentRule.AddNew)
                found = Host.AddComponent<T>();
            return found;
        }

        public static T AddComponent<T>() where T : Component
        {
            return Host.AddComponent<T>();
        }
    }
}
