using System;
using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // Loaded content as a whole, and the assets the build made loadable by path.
    public sealed class Resources
    {
        // The first resource at the path (any case) that is of the type, or a game object's
        // component of it; null when none.
        public static Object Load(string path)
        {
            return Load(path, typeof(Object));
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object Load(string path, Type systemTypeInstance);

        // Every resource in the folder (an empty path is all of them), in path order.
        public static Object[] LoadAll(string path)
        {
            return LoadAll(path, typeof(Object));
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object[] LoadAll(string path, Type systemTypeInstance);

        // One of the engine's own assets by name; an empty path raises ArgumentException.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object GetBuiltinResource(Type type, string path);

        // Assets by project path exist only while editing: always null.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object LoadAssetAtPath(string assetPath, Type type);

        // Deletes, on the main thread when the loading thread gets to it, every asset that neither
        // the scene nor a script's static field, behaviour field or running coroutine refers to.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern AsyncOperation UnloadUnusedAssets();

        // Every loaded object of the type, assets and hidden objects included.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object[] FindObjectsOfTypeAll(Type type);

        // Frees an asset at once; it loads again from its file when next used. Game objects and
        // components are refused.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void UnloadAsset(Object assetToUnload);
    }
}
