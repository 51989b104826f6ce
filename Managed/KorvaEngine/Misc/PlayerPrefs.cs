using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // Small settings under string keys, kept by the device and written on Save, on pause and at
    // shutdown. "@" and "_" in a key name the same preference; a value keeps its kind, and a
    // getter asked for another kind answers its default. A null key or value counts as "".
    public sealed class PlayerPrefs
    {
        const string kSetFailed = "Could not store the preference.";

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool TrySetInt(string key, int value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool TrySetFloat(string key, float value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool TrySetSetString(string key, string value);

        public static void SetInt(string key, int value)
        {
            if (!TrySetInt(key, value))
                throw new PreferencesException(kSetFailed);
        }

        public static void SetFloat(string key, float value)
        {
            if (!TrySetFloat(key, value))
                throw new PreferencesException(kSetFailed);
        }

        public static void SetString(string key, string value)
        {
            if (!TrySetSetString(key, value))
                throw new PreferencesException(kSetFailed);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int GetInt(string key, int defaultValue);

        public static int GetInt(string key)
        {
            return GetInt(key, 0);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern float GetFloat(string key, float defaultValue);

        public static float GetFloat(string key)
        {
            return GetFloat(key, 0f);
        }

        // A missing key with a null default gives "".
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string GetString(string key, string defaultValue);

        public static string GetString(string key)
        {
            return GetString(key, "");
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool HasKey(string key);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DeleteKey(string key);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DeleteAll();

        // Writes the preferences to the device. A save that cannot land is logged by the engine
        // (once while the saves go on failing) and the values stay in memory for the rest of the
        // run: losing a write never stops the game.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Save();
    }
}
