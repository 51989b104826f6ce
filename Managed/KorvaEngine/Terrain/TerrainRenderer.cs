using System;
using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // Draws one terrain's heights in patches whose detail follows the camera. The terrain component
    // makes one per camera and disposes it; calls after Dispose raise NullReferenceException.
    public sealed class TerrainRenderer
    {
        internal IntPtr m_Ptr;

        public TerrainRenderer(int instanceID, TerrainData terrainData, Vector3 position, int lightmapIndex)
        {
            INTERNAL_CALL_TerrainRenderer(this, instanceID, terrainData, ref position, lightmapIndex);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_TerrainRenderer(TerrainRenderer self, int instanceID, TerrainData terrainData, ref Vector3 position, int lightmapIndex);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Dispose();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void ReloadPrecomputedError();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void ReloadBounds();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void ReloadAll();

        public void RenderStep1(Camera camera, int maxLodLevel, float tolerance, float splatDistance)
        {
            Internal_RenderStep1(camera, maxLodLevel, tolerance, splatDistance);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void Internal_RenderStep1(Camera camera, int maxLodLevel, float tolerance, float splatDistance);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void RenderStep2();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void RenderStep3(Camera camera, int layer, bool castShadows, Material templateMaterial);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SetNeighbors(TerrainRenderer left, TerrainRenderer top, TerrainRenderer right, TerrainRenderer bottom);

        public extern TerrainData terrainData { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }

        public extern int lightmapIndex { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SetLightmapSize(int lightmapSize);
    }
}
