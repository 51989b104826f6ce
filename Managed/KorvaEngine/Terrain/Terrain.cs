using System.Collections.Generic;

namespace KorvaEngine
{
    // Shows one terrain data asset at its game object's position. It draws nothing itself: every
    // camera that sees it gets its own set of renderers, made at its first cull and driven from the
    // two static entry points the cameras and shadow maps call by name.
    public class Terrain : MonoBehaviour
    {
        // What one camera needs to draw this terrain.
        internal class RendererSet
        {
            public Camera camera;
            public TerrainRenderer terrainRenderer;
            public TreeRenderer treeRenderer;
            public DetailRenderer detailRenderer;
            public int lastUsedFrame;
        }

        // A set unused for more frames than this goes; a camera that stops looking frees its meshes.
        const int kFramesKeptUnused = 100;

        static List<Terrain> activeTerrains = new List<Terrain>();
        static List<Terrain> culledTerrains = new List<Terrain>();
        static Terrain s_ActiveTerrain;

        // Saved with the scene.
        [SerializeField] TerrainData m_TerrainData;
        [SerializeField] float m_TreeDistance = 5000f;
        [SerializeField] float m_TreeBillboardDistance = 50f;
        [SerializeField] float m_TreeCrossFadeLength = 5f;
        [SerializeField] int m_TreeMaximumFullLODCount = 50;
        [SerializeField] float m_DetailObjectDistance = 80f;
        [SerializeField] float m_DetailObjectDensity = 1f;
        [SerializeField] float m_HeightmapPixelError = 5f;
        [SerializeField] int m_HeightmapMaximumLOD;
        [SerializeField] float m_SplatMapDistance = 1000f;
        [SerializeField] int m_LightmapIndex = -1;
        [SerializeField] int m_LightmapSize = 1024;
        [SerializeField] bool m_CastShadows = true;
        [SerializeField] Material m_MaterialTemplate;
        [SerializeField] bool m_DrawTreesAndFoliage = true;
        int m_RenderFlags = 7;

        Terrain m_LeftNeighbor;
        Terrain m_TopNeighbor;
        Terrain m_RightNeighbor;
        Terrain m_BottomNeighbor;
        List<RendererSet> m_Renderers = new List<RendererSet>();
        Vector3 m_LastPosition = Vector3.zero;
        int m_PendingChangeFlags;

        public TerrainData terrainData { get { return m_TerrainData; } set { m_TerrainData = value; } }
        public float treeDistance { get { return m_TreeDistance; } set { m_TreeDistance = value; } }
        public float treeBillboardDistance { get { return m_TreeBillboardDistance; } set { m_TreeBillboardDistance = value; } }
        public float treeCrossFadeLength { get { return m_TreeCrossFadeLength; } set { m_TreeCrossFadeLength = value; } }
        public int treeMaximumFullLODCount { get { return m_TreeMaximumFullLODCount; } set { m_TreeMaximumFullLODCount = value; } }
        public float detailObjectDistance { get { return m_DetailObjectDistance; } set { m_DetailObjectDistance = value; } }

        public float detailObjectDensity
        {
            get { return m_DetailObjectDensity; }
            set
            {
                // NaN places nothing, as 0 does; stored as NaN it would never equal itself and
                // every write would reload the details.
                float density = float.IsNaN(value) ? 0f : Mathf.Clamp01(value);
                if (density == m_DetailObjectDensity)
                    return;
                m_DetailObjectDensity = density;
                foreach (RendererSet set in m_Renderers)
                    set.detailRenderer.ReloadAllDetails();
            }
        }

        public float heightmapPixelError { get { return m_HeightmapPixelError; } set { m_HeightmapPixelError = value; } }
        public int heightmapMaximumLOD { get { return m_HeightmapMaximumLOD; } set { m_HeightmapMaximumLOD = value; } }
        public float baseMapDistance { get { return m_SplatMapDistance; } set { m_SplatMapDistance = value; } }
        public float baseMapDistanceAlias { get { return m_SplatMapDistance; } set { m_SplatMapDistance = value; } }
        public int lightmapIndex { get { return m_LightmapIndex; } set { SetLightmapIndex(value); } }

        public int lightmapSize
        {
            get { return m_LightmapSize; }
            set
            {
                m_LightmapSize = value < 1 ? 1 : value;
                foreach (RendererSet set in m_Renderers)
                    set.terrainRenderer.SetLightmapSize(m_LightmapSize);
            }
        }

        public bool castShadows { get { return m_CastShadows; } set { m_CastShadows = value; } }
        public Material materialTemplate { get { return m_MaterialTemplate; } set { m_MaterialTemplate = value; } }
        public bool drawTreesAndFoliage { get { return m_DrawTreesAndFoliage; } set { m_DrawTreesAndFoliage = value; } }
        public int renderFlags { get { return m_RenderFlags; } set { m_RenderFlags = value; } }

        public static Terrain activeTerrain { get { return s_ActiveTerrain; } }

        public static GameObject CreateTerrainGameObject(TerrainData assignTerrain)
        {
            GameObject go = new GameObject("Terrain", typeof(Terrain), typeof(TerrainCollider));
            go.isStatic = true;
            Terrain terrain = go.GetComponent(typeof(Terrain)) as Terrain;
            TerrainCollider collider = go.GetComponent(typeof(TerrainCollider)) as TerrainCollider;
            collider.terrainData = assignTerrain;
            terrain.terrainData = assignTerrain;
            // The implicit OnEnable ran before the data was there to register with.
            terrain.OnEnable();
            return go;
        }

        public static void ReconnectTerrainData()
        {
            foreach (Terrain terrain in new List<Terrain>(activeTerrains))
            {
                if (terrain.m_TerrainData == null)
                {
                    terrain.OnDisable();
                }
                else if (!terrain.m_TerrainData.HasUser(terrain.gameObject))
                {
                    terrain.OnDisable();
                    terrain.OnEnable();
                }
            }
        }

        public static void SetLightmapIndexOfAllTerrains(int index)
        {
            foreach (Terrain terrain in activeTerrains)
                terrain.SetLightmapIndex(index);
        }

        public void SetLightmapIndex(int index)
        {
            m_LightmapIndex = index;
            foreach (RendererSet set in m_Renderers)
            {
                set.terrainRenderer.lightmapIndex = index;
                set.treeRenderer.lightmapIndex = index;
                set.detailRenderer.lightmapIndex = index;
            }
        }

        // Sent when a level is loaded additively and its lightmaps go behind the ones already there.
        public void ShiftLightmapIndex(int offset)
        {
            m_LightmapIndex += offset;
        }

        public void SetNeighbors(Terrain left, Terrain top, Terrain right, Terrain bottom)
        {
            m_LeftNeighbor = left;
            m_TopNeighbor = top;
            m_RightNeighbor = right;
            m_BottomNeighbor = bottom;
        }

        // The height above the terrain's own origin, not above the world's.
        public float SampleHeight(Vector3 worldPosition)
        {
            Vector3 local = worldPosition - GetPosition();
            Vector3 size = m_TerrainData.size;
            return m_TerrainData.GetInterpolatedHeight(local.x / size.x, local.z / size.z);
        }

        public void AddTreeInstance(TreeInstance instance)
        {
            bool hadTrees = m_TerrainData.HasTreeInstances();
            m_TerrainData.AddTree(ref instance);
            foreach (RendererSet set in m_Renderers)
            {
                if (hadTrees)
                {
                    set.treeRenderer.InjectTree(ref instance);
                }
                else
                {
                    set.treeRenderer.Cleanup();
                    set.treeRenderer = new TreeRenderer(m_TerrainData, GetPosition(), m_LightmapIndex);
                }
            }
        }

        public void RemoveTrees(Vector2 position, float radius, int prototypeIndex)
        {
            if (m_TerrainData.RemoveTrees(position, radius, prototypeIndex) == 0)
                return;
            foreach (RendererSet set in m_Renderers)
                set.treeRenderer.RemoveTrees(new Vector3(position.x, position.y, 0), radius, prototypeIndex);
        }

        public void ApplyDelayedHeightmapModification()
        {
            int[] changed = m_TerrainData.ComputeDelayedLod();
            if (changed.Length == 0)
                return;
            m_TerrainData.RecalculateTreePositions();
            foreach (RendererSet set in m_Renderers)
            {
                set.terrainRenderer.ReloadPrecomputedError();
                set.terrainRenderer.ReloadBounds();
                set.detailRenderer.ReloadAllDetails();
            }
        }

        // Disposes every camera's renderers; the next cull makes them anew.
        public void Flush()
        {
            foreach (RendererSet set in m_Renderers)
                Dispose(set);
            m_Renderers = new List<RendererSet>();
        }

        static void Dispose(RendererSet set)
        {
            set.treeRenderer.Cleanup();
            set.terrainRenderer.Dispose();
            set.detailRenderer.Dispose();
        }

        void OnEnable()
        {
            if (m_TerrainData)
                m_TerrainData.AddUser(gameObject);
            s_ActiveTerrain = this;
            if (!activeTerrains.Contains(this))
                activeTerrains.Add(this);
        }

        void OnDisable()
        {
            activeTerrains.Remove(this);
            if (s_ActiveTerrain == this)
                s_ActiveTerrain = null;
            if (m_TerrainData)
                m_TerrainData.RemoveUser(gameObject);
            Flush();
        }

        void OnTerrainChanged(TerrainChangedFlags flags)
        {
            // The dirty marks are cleared once the message has been delivered.
            if ((flags & TerrainChangedFlags.DetailsChanged) != 0)
            {
                foreach (RendererSet set in m_Renderers)
                    set.detailRenderer.ReloadDirtyDetails();
            }
            if ((flags & TerrainChangedFlags.RebuildAll) != 0)
                Flush();
            else
                m_PendingChangeFlags |= (int)flags;
        }

        // Many edits within a frame cost one reload at the next cull.
        void ApplyPendingChanges()
        {
            if ((m_PendingChangeFlags & (int)TerrainChangedFlags.HeightmapChangedDelayLod) != 0)
            {
                foreach (RendererSet set in m_Renderers)
                    set.terrainRenderer.ReloadPrecomputedError();
            }
            // Trees and details stand on the heights.
            if ((m_PendingChangeFlags & (int)(TerrainChangedFlags.HeightmapChanged | TerrainChangedFlags.TreesChanged)) != 0)
            {
                foreach (RendererSet set in m_Renderers)
                    set.treeRenderer.ReloadTrees();
            }
            if ((m_PendingChangeFlags & (int)TerrainChangedFlags.HeightmapChanged) != 0)
            {
                foreach (RendererSet set in m_Renderers)
                    set.detailRenderer.ReloadAllDetails();
                foreach (RendererSet set in m_Renderers)
                    set.terrainRenderer.ReloadAll();
            }
            m_PendingChangeFlags = 0;
        }

        Vector3 GetPosition()
        {
            return transform.position;
        }

        bool SeenBy(Camera camera)
        {
            return camera != null && (camera.cullingMask & (1 << (gameObject.layer % 32))) != 0;
        }

        RendererSet GetRenderersForCurrentCamera()
        {
            Camera camera = Camera.current;
            if (!SeenBy(camera) || !camera.IsFiltered(gameObject))
                return null;
            int frame = Time.renderedFrameCount;
            foreach (RendererSet set in m_Renderers)
            {
                if (set.camera != camera)
                    continue;
                // The data behind it was destroyed: every set goes, and a fresh one is made below.
                if (set.terrainRenderer.terrainData == null)
                {
                    Flush();
                    break;
                }
                set.lastUsedFrame = frame;
                return set;
            }
            if (m_TerrainData == null)
                return null;
            RendererSet created = new RendererSet();
            created.camera = camera;
            Vector3 position = GetPosition();
            created.terrainRenderer = new TerrainRenderer(gameObject.GetInstanceID(), m_TerrainData, position, m_LightmapIndex);
            created.terrainRenderer.SetLightmapSize(m_LightmapSize);
            created.treeRenderer = new TreeRenderer(m_TerrainData, position, m_LightmapIndex);
            created.detailRenderer = new DetailRenderer(m_TerrainData, position, m_LightmapIndex);
            created.lastUsedFrame = frame;
            m_Renderers.Add(created);
            return created;
        }

        TerrainRenderer GetTerrainRendererForCurrentCamera()
        {
            Camera camera = Camera.current;
            if (!SeenBy(camera))
                return null;
            foreach (RendererSet set in m_Renderers)
            {
                if (set.camera == camera)
                    return set.terrainRenderer;
            }
            return null;
        }

        void GarbageCollectRenderers()
        {
            int frame = Time.renderedFrameCount;
            for (int i = m_Renderers.Count - 1; i >= 0; i--)
            {
                RendererSet set = m_Renderers[i];
                int unused = frame - set.lastUsedFrame;
                if (unused > kFramesKeptUnused || unused < 0 || set.camera == null)
                {
                    Dispose(set);
                    m_Renderers.RemoveAt(i);
                }
            }
        }

        static TerrainRenderer NeighborRenderer(Terrain neighbor)
        {
            return neighbor != null ? neighbor.GetTerrainRendererForCurrentCamera() : null;
        }

        // Called by each camera's culling with its pass's layer mask. Every terrain chooses its
        // patches first, then all are linked to their neighbours and stitched, and only then drawn,
        // so that borders between terrains agree.
        static void CullAllTerrains(int cullingMask)
        {
            culledTerrains.Clear();
            int count = activeTerrains.Count;
            for (int i = 0; i < count; i++)
            {
                Terrain terrain = activeTerrains[i];
                if ((cullingMask & (1 << (terrain.gameObject.layer % 32))) == 0)
                    continue;
                culledTerrains.Add(terrain);
                // Renderers are made at the terrain's position: a moved terrain needs new ones.
                Vector3 position = terrain.GetPosition();
                if (position != terrain.m_LastPosition)
                {
                    terrain.m_LastPosition = position;
                    terrain.Flush();
                }
                terrain.GarbageCollectRenderers();
                terrain.ApplyPendingChanges();
                RendererSet set = terrain.GetRenderersForCurrentCamera();
                if (set == null)
                    continue;
                terrain.m_TerrainData.RecalculateBasemapIfDirty();
                if ((terrain.m_RenderFlags & 1) != 0)
                {
                    float splatDistance = terrain.m_RenderFlags == 1 ? float.PositiveInfinity : terrain.m_SplatMapDistance;
                    set.terrainRenderer.RenderStep1(set.camera, terrain.m_HeightmapMaximumLOD, terrain.m_HeightmapPixelError, splatDistance);
                }
            }

            count = culledTerrains.Count;
            for (int i = 0; i < count; i++)
            {
                Terrain terrain = culledTerrains[i];
                TerrainRenderer renderer = terrain.GetTerrainRendererForCurrentCamera();
                if (renderer == null || (terrain.m_RenderFlags & 1) == 0)
                    continue;
                renderer.SetNeighbors(NeighborRenderer(terrain.m_LeftNeighbor), NeighborRenderer(terrain.m_TopNeighbor),
                                      NeighborRenderer(terrain.m_RightNeighbor), NeighborRenderer(terrain.m_BottomNeighbor));
            }

            for (int i = 0; i < count; i++)
            {
                Terrain terrain = culledTerrains[i];
                TerrainRenderer renderer = terrain.GetTerrainRendererForCurrentCamera();
                if (renderer != null && (terrain.m_RenderFlags & 1) != 0)
                    renderer.RenderStep2();
            }

            for (int i = 0; i < count; i++)
            {
                Terrain terrain = culledTerrains[i];
                RendererSet set = terrain.GetRenderersForCurrentCamera();
                if (set == null)
                    continue;
                int layer = terrain.gameObject.layer;
                Light[] lights = Light.GetLights(LightType.Directional, layer);
                if ((terrain.m_RenderFlags & 1) != 0)
                    set.terrainRenderer.RenderStep3(set.camera, layer, terrain.m_CastShadows, terrain.m_MaterialTemplate);
                if ((terrain.m_RenderFlags & 4) != 0 && terrain.m_DrawTreesAndFoliage && terrain.m_DetailObjectDistance > 0.001f)
                    set.detailRenderer.Render(set.camera, terrain.m_DetailObjectDistance, layer, terrain.m_DetailObjectDensity);
                if ((terrain.m_RenderFlags & 2) != 0 && terrain.m_DrawTreesAndFoliage && terrain.m_TreeDistance > 0.001f)
                    set.treeRenderer.Render(set.camera, lights, terrain.m_TreeBillboardDistance, terrain.m_TreeDistance,
                                            terrain.m_TreeCrossFadeLength, terrain.m_TreeMaximumFullLODCount, layer);
            }
        }

        // Called while a light's shadow map is drawn: trees out of the camera's view still cast.
        static void CullAllTerrainsShadowCaster(Light light)
        {
            foreach (Terrain terrain in activeTerrains)
            {
                RendererSet set = terrain.GetRenderersForCurrentCamera();
                if (set == null || (terrain.m_RenderFlags & 2) == 0 || !terrain.m_DrawTreesAndFoliage || !(terrain.m_TreeDistance > 0.001f))
                    continue;
                set.treeRenderer.RenderShadowCasters(light, set.camera, Mathf.Min(terrain.m_TreeBillboardDistance, terrain.m_TreeDistance),
                                                     terrain.m_TreeMaximumFullLODCount, terrain.gameObject.layer);
            }
        }
    }
}
