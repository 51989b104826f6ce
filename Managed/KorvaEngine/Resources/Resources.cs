using System;
using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // Loaded content as a whole.
    public sealed class Resources
    {
        // Every loaded object of the type, assets and hidden objects included.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object[] FindObjectsOfTypeAll(Type type);

        // Frees an asset at once; it loads again from its file when next used. Game objects and
        // components are refused.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void UnloadAsset(Object assetToUnload);
    }
}
