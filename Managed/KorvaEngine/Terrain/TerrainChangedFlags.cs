using System;

namespace KorvaEngine
{
    // What a terrain data's OnTerrainChanged message reports as changed.
    [Flags]
    public enum TerrainChangedFlags
    {
        HeightmapChanged = 1,
        TreesChanged = 2,
        HeightmapChangedDelayLod = 4,
        RebuildAll = 8,
        DetailsChanged = 16,
        DataDestroyed = 256
    }
}
