using System;
using System.Runtime.CompilerServices;

namespace KorvaEngine
{
    // Draws one terrain's trees for one camera: meshes near, billboards far. The terrain component
    // makes one per camera and cleans it up; calls after Cleanup raise NullReferenceException.
    public sealed class TreeRenderer
    {
        internal IntPtr m_Ptr;

        public TreeRenderer(TerrainData terrainData, Vector3 position, int lightmapIndex)
        {
            INTERNAL_CALL_TreeRenderer(this, terrainData, ref position, lightmapIndex);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_TreeRenderer(TreeRenderer self, TerrainData terrainData, ref Vector3 position, int lightmapIndex);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void ReloadTrees();

        public void Render(Camera camera, Light[] lights, float treeBillboardDistance, float treeDistance, float treeCrossFadeLength,
                           int treeMaximumFullLODCount, int layer)
        {
            RenderArguments arguments;
            arguments.treeBillboardDistance = treeBillboardDistance;
            arguments.treeDistance = treeDistance;
            arguments.treeCrossFadeLength = treeCrossFadeLength;
            arguments.treeMaximumFullLODCount = treeMaximumFullLODCount;
            arguments.layer = layer;
            Render(camera, lights, ref arguments);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private extern void Render(Camera camera, Light[] lights, ref RenderArguments arguments);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void RenderShadowCasters(Light light, Camera camera, float distance, int treeMaximumFullLODCount, int layer);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Cleanup();

        public void InjectTree(ref TreeInstance instance)
        {
            INTERNAL_CALL_InjectTree(this, ref instance);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_InjectTree(TreeRenderer self, ref TreeInstance instance);

        public void RemoveTrees(Vector3 position, float radius, int prototypeIndex)
        {
            INTERNAL_CALL_RemoveTrees(this, ref position, radius, prototypeIndex);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void INTERNAL_CALL_RemoveTrees(TreeRenderer self, ref Vector3 position, float radius, int prototypeIndex);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void InvalidateImposters();

        public extern int lightmapIndex { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
    }
}
