using System.Runtime.CompilerServices;

namespace KorvaEngine.Tests
{
    // The test host's handle on the preferences store.
    static class PreferencesStore
    {
        // Points the store at the file ("" for the default one) and reloads it from there, as the
        // player does when it starts.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void UseFile(string path);
    }
}
