using System.Runtime.CompilerServices;

namespace KorvaEngine.Tests
{
    // Script assets the player's built-in file would carry.
    static class ScriptHost
    {
        // Makes ScriptableObject.CreateInstance work for the engine class of the name.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool EnsureEngineScript(string className);
    }
}
