using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // The loaded level's lightmaps, which renderers pick by their lightmap index.
    public sealed class LightmapSettings : Object
    {
        public LightmapSettings()
        {
        }

        // Reading gives new entries; setting replaces the whole list (at most 254 entries are kept).
        public static extern LightmapData[] lightmaps { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public static extern LightmapsMode lightmapsMode { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }

        // The colour space of the bake; it cannot be changed.
        public static extern ColorSpace bakedColorSpace { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }

        // The level's light probes; null for none.
        public static extern LightProbes lightProbes { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    }
}
