using System;
using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // Draws one terrain's details (grass and detail meshes) near one camera. The terrain component
    // makes one per camera and disposes it; calls after Dispose raise NullReferenceException.
    public sealed class DetailRenderer
    {
        internal IntPtr m_Ptr;

        public DetailRenderer(TerrainData terrainData, Vector3 position, int lightmapIndex)
        {
            INTERNAL_CALL_DetailRenderer(this, terrainData, ref position, lightmapIndex);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_DetailRenderer(DetailRenderer self, TerrainData terrainData, ref Vector3 position, int lightmapIndex);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Dispose();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Render(Camera camera, float viewDistance, int layer, float detailDensity);

        // Kept as a byte: -1 reads back as 255.
        public extern int lightmapIndex { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void ReloadAllDetails();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void ReloadDirtyDetails();
    }
}
