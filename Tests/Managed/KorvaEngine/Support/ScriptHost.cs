using System.Runtime.CompilerServices;

namespace KorvaEngine.Tests
{
    // Script assets the player's built-in file would carry.
    static class ScriptHost
    {
        // Whether the loaded data is development data (a debug build's settings); off at start.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void UseDevelopmentData(bool development);

        // The data's build settings' flag that its scripts take mouse events; false without them.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool SetUsesOnMouseEvents(bool uses);

        // Makes ScriptableObject.CreateInstance work for the engine class of the name.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool EnsureEngineScript(string className);

        // Names a layer (0 to 31) as a project's tag manager would.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RegisterLayer(int layer, string name);

        // Names the project's user tag of the index (from 0) as its tag manager would.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RegisterTag(int index, string name);

        // The asset among the resources under the path, as a built bundle lists it.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void AddResource(string path, Object asset);

        // Whether the native value a managed object owns (a GUI style, state, offset or event, an
        // animation event, a path) is freed at exit when no finalizer has run for it.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool IsFreedAtExit(object owner);

        // Bytes the system allocator holds for the process's blocks in use (the engine's
        // operator new draws from it and keeps no count of its own).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern long SystemHeapInUse();
    }
}
