using System;
using System.Collections;
using System.Reflection;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // The terrain component driven by whole rendered frames, so that the cameras' culling calls it
    // as in the player: one renderer set per camera that sees it, dropped after 100 unused frames,
    // after a move or new data; its property rules and lightmap messages.
    [TestFixture]
    public class TerrainComponentTests : SceneFixture
    {
        TerrainData m_Data;

        [TestFixtureSetUp]
        public void StartTheDevice()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
        }

        [SetUp]
        public void MakeData()
        {
            m_Data = new TerrainData();
            m_Data.heightmapResolution = 33;
            m_Data.size = new Vector3(32, 8, 32);
        }

        [TearDown]
        public void DestroyData()
        {
            if (m_Data != null)
                Object.DestroyImmediate(m_Data);
        }

        Camera MakeCamera(string name, Vector3 position)
        {
            Camera camera = (Camera)Make(name, typeof(Camera)).GetComponent(typeof(Camera));
            camera.transform.position = position;
            camera.transform.LookAt(new Vector3(16, 0, 16));
            return camera;
        }

        Terrain MakeTerrain(string name, int layer)
        {
            GameObject go = Make(name);
            go.layer = layer;
            go.SetActive(false);
            Terrain terrain = (Terrain)go.AddComponent(typeof(Terrain));
            terrain.terrainData = m_Data;
            go.SetActive(true);
            return terrain;
        }

        // The component's per-camera sets: (camera, terrain renderer, detail renderer) in list order.
        static ArrayList Sets(Terrain terrain)
        {
            FieldInfo field = typeof(Terrain).GetField("m_Renderers", BindingFlags.NonPublic | BindingFlags.Instance);
            ArrayList sets = new ArrayList();
            foreach (object set in (IEnumerable)field.GetValue(terrain))
            {
                Type type = set.GetType();
                sets.Add(new object[] { type.GetField("camera").GetValue(set), type.GetField("terrainRenderer").GetValue(set),
                                        type.GetField("detailRenderer").GetValue(set) });
            }
            return sets;
        }

        static TerrainRenderer RendererOf(Terrain terrain, Camera camera)
        {
            foreach (object[] set in Sets(terrain))
            {
                if ((Camera)set[0] == camera)
                    return (TerrainRenderer)set[1];
            }
            return null;
        }

        static DetailRenderer DetailsOf(Terrain terrain, Camera camera)
        {
            foreach (object[] set in Sets(terrain))
            {
                if ((Camera)set[0] == camera)
                    return (DetailRenderer)set[2];
            }
            return null;
        }

        // Whether the handle's native renderer is gone: reading through it raises then.
        static bool Disposed(Func<int> read)
        {
            try
            {
                read();
                return false;
            }
            catch (NullReferenceException)
            {
                return true;
            }
        }

        static bool Disposed(TerrainRenderer renderer)
        {
            return Disposed(() => renderer.lightmapIndex);
        }

        static bool Disposed(DetailRenderer renderer)
        {
            return Disposed(() => renderer.lightmapIndex);
        }

        [Test]
        public void EachCameraThatSeesItGetsOneSetAtItsFirstCull()
        {
            Terrain seen = MakeTerrain("Seen", 0);
            Terrain hidden = MakeTerrain("Hidden", 9);
            Camera a = MakeCamera("A", new Vector3(16, 20, -20));
            Camera b = MakeCamera("B", new Vector3(-20, 20, 16));
            b.cullingMask = ~(1 << 9);
            Assert.AreEqual(0, Sets(seen).Count, "nothing before the first cull");

            GraphicsHost.RenderFrame();
            GraphicsHost.RenderFrame();
            ArrayList sets = Sets(seen);
            Assert.AreEqual(2, sets.Count, "one per camera, kept between frames");
            Assert.AreSame(a, ((object[])sets[0])[0]);
            Assert.AreSame(b, ((object[])sets[1])[0]);
            Assert.AreSame(m_Data, RendererOf(seen, a).terrainData);

            sets = Sets(hidden);
            Assert.AreEqual(1, sets.Count, "a camera whose mask lacks the layer gets no set");
            Assert.AreSame(a, ((object[])sets[0])[0]);

            a.enabled = false;
            b.enabled = false;
            Terrain empty = MakeTerrain("Empty", 0);
            empty.terrainData = null;
            b.enabled = true;
            GraphicsHost.RenderFrame();
            Assert.AreEqual(0, Sets(empty).Count, "a terrain without data gets no set");
        }

        [Test]
        public void ASetUnusedForMoreThan100FramesGoesAndOneUsed100FramesAgoStays()
        {
            Terrain terrain = MakeTerrain("Ground", 0);
            Camera a = MakeCamera("A", new Vector3(16, 20, -20));
            MakeCamera("B", new Vector3(-20, 20, 16));
            GraphicsHost.RenderFrame();
            TerrainRenderer first = RendererOf(terrain, a);
            Assert.IsNotNull(first);

            // B's culls go on collecting; A's set was last used in the frame above.
            a.enabled = false;
            for (int i = 0; i < 100; ++i)
                GraphicsHost.RenderFrame();
            Assert.AreSame(first, RendererOf(terrain, a), "used 100 frames ago");
            DetailRenderer details = DetailsOf(terrain, a);
            GraphicsHost.RenderFrame();
            Assert.IsNull(RendererOf(terrain, a), "unused for 101 frames");
            Assert.IsTrue(Disposed(first));
            Assert.IsTrue(Disposed(details), "the set's detail renderer goes with it");
            Assert.AreEqual(1, Sets(terrain).Count);

            a.enabled = true;
            GraphicsHost.RenderFrame();
            TerrainRenderer again = RendererOf(terrain, a);
            Assert.IsNotNull(again);
            Assert.AreNotSame(first, again);
        }

        [Test]
        public void AMoveOfMoreThan1e5RebuildsTheRenderersAtTheNewPosition()
        {
            Terrain terrain = MakeTerrain("Ground", 0);
            Camera camera = MakeCamera("Eye", new Vector3(16, 20, -20));
            GraphicsHost.RenderFrame();
            TerrainRenderer first = RendererOf(terrain, camera);

            terrain.transform.position = new Vector3(0.5e-5f, 0, 0);
            GraphicsHost.RenderFrame();
            Assert.AreSame(first, RendererOf(terrain, camera), "a move under 1e-5 keeps them");

            terrain.transform.position = new Vector3(2e-5f, 0, 0);
            GraphicsHost.RenderFrame();
            TerrainRenderer moved = RendererOf(terrain, camera);
            Assert.IsNotNull(moved);
            Assert.AreNotSame(first, moved);
            Assert.IsTrue(Disposed(first));
        }

        [Test]
        public void DestroyedCamerasAndDataLoseTheirSets()
        {
            Terrain terrain = MakeTerrain("Ground", 0);
            Camera a = MakeCamera("A", new Vector3(16, 20, -20));
            Camera b = MakeCamera("B", new Vector3(-20, 20, 16));
            GraphicsHost.RenderFrame();
            TerrainRenderer ofA = RendererOf(terrain, a);
            Object.DestroyImmediate(a.gameObject);
            GraphicsHost.RenderFrame();
            Assert.AreEqual(1, Sets(terrain).Count, "the destroyed camera's set goes at the next cull");
            Assert.IsTrue(Disposed(ofA));

            TerrainRenderer ofB = RendererOf(terrain, b);
            TerrainData replacement = new TerrainData();
            replacement.heightmapResolution = 33;
            try
            {
                terrain.terrainData = replacement;
                Object.DestroyImmediate(m_Data);
                m_Data = null;
                GraphicsHost.RenderFrame();
                Assert.IsTrue(Disposed(ofB), "the renderer of destroyed data goes");
                Assert.AreSame(replacement, RendererOf(terrain, b).terrainData, "and one of the terrain's data takes its place");
            }
            finally
            {
                terrain.terrainData = null;
                Object.DestroyImmediate(replacement);
            }
        }

        [Test]
        public void ChangesOfTheDataReachTheRenderersAtTheNextCullOrAtOnce()
        {
            Terrain terrain = MakeTerrain("Ground", 0);
            Camera camera = MakeCamera("Eye", new Vector3(16, 20, -20));
            GraphicsHost.RenderFrame();
            TerrainRenderer first = RendererOf(terrain, camera);

            m_Data.SetHeights(0, 0, new float[,] { { 0.5f } });
            Assert.AreSame(first, RendererOf(terrain, camera), "heights only reload the renderer");
            GraphicsHost.RenderFrame();
            Assert.AreSame(first, RendererOf(terrain, camera));

            // New prototypes rebuild everything: the sets go at once.
            m_Data.treePrototypes = new TreePrototype[0];
            Assert.AreEqual(0, Sets(terrain).Count);
            Assert.IsTrue(Disposed(first));
            GraphicsHost.RenderFrame();
            Assert.IsNotNull(RendererOf(terrain, camera));

            terrain.enabled = false;
            Assert.AreEqual(0, Sets(terrain).Count, "disabling flushes");
            Assert.IsFalse(m_Data.HasUser(terrain.gameObject));
            terrain.enabled = true;
            Assert.IsTrue(m_Data.HasUser(terrain.gameObject));
        }

        [Test]
        public void PropertyWritesKeepToTheirRules()
        {
            Terrain terrain = MakeTerrain("Ground", 0);
            object[,] densities = { { 1.5f, 1f }, { -2f, 0f }, { 0.25f, 0.25f }, { float.NaN, 0f } };
            for (int i = 0; i < densities.GetLength(0); ++i)
            {
                terrain.detailObjectDensity = (float)densities[i, 0];
                Assert.AreEqual((float)densities[i, 1], terrain.detailObjectDensity, "density " + densities[i, 0]);
            }
            int[,] sizes = { { 0, 1 }, { -5, 1 }, { 512, 512 } };
            for (int i = 0; i < sizes.GetLength(0); ++i)
            {
                terrain.lightmapSize = sizes[i, 0];
                Assert.AreEqual(sizes[i, 1], terrain.lightmapSize, "lightmap size " + sizes[i, 0]);
            }
            terrain.baseMapDistanceAlias = 300;
            Assert.AreEqual(300f, terrain.baseMapDistance, "two names of one setting");
            Assert.AreEqual(5000f, terrain.treeDistance);
            Assert.AreEqual(7, terrain.renderFlags);
        }

        // The detail patch meshes alive now (the terrain's own patch meshes carry no colours): their
        // instance IDs and their vertex total.
        static int[] DetailMeshes(out int vertices)
        {
            ArrayList ids = new ArrayList();
            vertices = 0;
            foreach (Object found in Resources.FindObjectsOfTypeAll(typeof(Mesh)))
            {
                Mesh mesh = (Mesh)found;
                if (mesh.colors32.Length == 0 || mesh.uv2.Length == 0)
                    continue;
                ids.Add(mesh.GetInstanceID());
                vertices += mesh.vertexCount;
            }
            ids.Sort();
            return (int[])ids.ToArray(typeof(int));
        }

        [Test]
        public void ADensityOverOneClampsToOneAndReloadsTheDetailsOnce()
        {
            m_Data.SetDetailResolution(32, 16);
            Texture2D grass = new Texture2D(8, 8);
            m_Data.detailPrototypes = new DetailPrototype[] { new DetailPrototype { prototypeTexture = grass, renderMode = DetailRenderMode.Waving } };
            int[,] counts = new int[32, 32];
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    counts[y, x] = 4;
            m_Data.SetDetailLayer(0, 0, 0, counts);
            Terrain terrain = MakeTerrain("Meadow", 0);
            terrain.detailObjectDensity = 0.5f;
            MakeCamera("Eye", new Vector3(16, 12, -6));
            try
            {
                GraphicsHost.RenderFrame();
                int halfVertices;
                int[] half = DetailMeshes(out halfVertices);
                Assert.Greater(half.Length, 0, "the camera sees the meadow's patches");

                terrain.detailObjectDensity = 1.5f;
                Assert.AreEqual(1f, terrain.detailObjectDensity);
                int ignored;
                Assert.AreEqual(0, DetailMeshes(out ignored).Length, "the reload drops the patch meshes at once");
                GraphicsHost.RenderFrame();
                int fullVertices;
                int[] full = DetailMeshes(out fullVertices);
                Assert.AreEqual(half.Length, full.Length);
                Assert.Greater(fullVertices, halfVertices, "the rebuilt patches hold the whole density");

                // 1.5 again clamps to the density the terrain has: nothing is reloaded.
                terrain.detailObjectDensity = 1.5f;
                GraphicsHost.RenderFrame();
                int againVertices;
                CollectionAssert.AreEqual(full, DetailMeshes(out againVertices), "the same meshes stay");
                Assert.AreEqual(fullVertices, againVertices);
            }
            finally
            {
                Object.DestroyImmediate(grass);
            }
        }

        [Test]
        public void ShiftingTheLightmapIndexLeavesTheRenderersSettingItReachesThem()
        {
            Terrain terrain = MakeTerrain("Ground", 0);
            terrain.lightmapIndex = 2;
            Camera camera = MakeCamera("Eye", new Vector3(16, 20, -20));
            GraphicsHost.RenderFrame();
            TerrainRenderer renderer = RendererOf(terrain, camera);
            Assert.AreEqual(2, renderer.lightmapIndex);

            DetailRenderer details = DetailsOf(terrain, camera);
            Assert.AreEqual(2, details.lightmapIndex);

            terrain.ShiftLightmapIndex(3);
            Assert.AreEqual(5, terrain.lightmapIndex);
            Assert.AreEqual(2, renderer.lightmapIndex, "shifting touches no renderer");
            Assert.AreEqual(2, details.lightmapIndex);
            terrain.SetLightmapIndex(7);
            Assert.AreEqual(7, renderer.lightmapIndex);
            Assert.AreEqual(7, details.lightmapIndex);
            terrain.SetLightmapIndex(-1);
            Assert.AreEqual(-1, renderer.lightmapIndex);
            Assert.AreEqual(255, details.lightmapIndex, "a byte on the detail renderer");
            Terrain.SetLightmapIndexOfAllTerrains(9);
            Assert.AreEqual(9, terrain.lightmapIndex);
            Assert.AreEqual(9, renderer.lightmapIndex);
        }

        [Test]
        public void TheLastEnabledIsActiveAndDisablingItLeavesNone()
        {
            Terrain first = MakeTerrain("First", 0);
            Terrain second = MakeTerrain("Second", 0);
            Assert.AreSame(second, Terrain.activeTerrain);
            second.enabled = false;
            Assert.IsNull(Terrain.activeTerrain, "even with another enabled");
            first.enabled = false;
            first.enabled = true;
            Assert.AreSame(first, Terrain.activeTerrain);
        }

        [Test]
        public void CreateTerrainGameObjectRegistersWithItsData()
        {
            GameObject go = Terrain.CreateTerrainGameObject(m_Data);
            try
            {
                Terrain terrain = (Terrain)go.GetComponent(typeof(Terrain));
                TerrainCollider collider = (TerrainCollider)go.GetComponent(typeof(TerrainCollider));
                Assert.AreSame(m_Data, terrain.terrainData);
                Assert.AreSame(m_Data, collider.terrainData);
                Assert.IsTrue(m_Data.HasUser(go));
                Assert.AreSame(terrain, Terrain.activeTerrain);
            }
            finally
            {
                Object.DestroyImmediate(go);
            }
        }

        [Test]
        public void SampleHeightIsAboveTheTerrainsOrigin()
        {
            Terrain terrain = MakeTerrain("Ground", 0);
            terrain.transform.position = new Vector3(100, 50, 200);
            float[,] heights = new float[33, 33];
            heights[32, 32] = 0.5f;
            m_Data.SetHeights(0, 0, heights);
            Assert.AreEqual(4f, terrain.SampleHeight(new Vector3(132, 0, 232)), 1e-4f, "the far corner, half of the 8 m");
            Assert.AreEqual(0f, terrain.SampleHeight(new Vector3(100, 999, 200)), 1e-4f);
        }
    }
}
