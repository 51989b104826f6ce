using System;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // The terrain, detail and tree renderer handles from a script: their data and lightmap indices,
    // and calls after Dispose or Cleanup (a second one too) raising instead of reaching the freed
    // renderer.
    [TestFixture]
    public class TerrainRendererTests
    {
        [Test]
        public void TheHandleReadsBackWhatItWasMadeWith()
        {
            TerrainData data = new TerrainData();
            TerrainRenderer renderer = new TerrainRenderer(0, data, new Vector3(1, 2, 3), 7);
            try
            {
                Assert.AreSame(data, renderer.terrainData);
                Assert.AreEqual(7, renderer.lightmapIndex);
                renderer.lightmapIndex = 300;
                Assert.AreEqual(300, renderer.lightmapIndex, "stored as given; the draw call refuses it");
                renderer.SetLightmapSize(12);
                Assert.AreEqual(300, renderer.lightmapIndex);
                TerrainData other = new TerrainData();
                other.heightmapResolution = 129;
                renderer.terrainData = other;
                Assert.AreSame(other, renderer.terrainData);
                renderer.SetNeighbors(null, null, null, null);
                Object.DestroyImmediate(other);
                Assert.IsNull(renderer.terrainData, "a destroyed data reads as null");
            }
            finally
            {
                renderer.Dispose();
                Object.DestroyImmediate(data);
            }
        }

        [Test]
        public void CallsAfterDisposeRaise()
        {
            TerrainData data = new TerrainData();
            TerrainRenderer renderer = new TerrainRenderer(0, data, Vector3.zero, -1);
            TerrainRenderer neighbour = new TerrainRenderer(0, data, new Vector3(32, 0, 0), -1);
            renderer.SetNeighbors(null, null, neighbour, null);
            neighbour.SetNeighbors(renderer, null, null, null);
            neighbour.Dispose();
            // The survivor no longer reaches the disposed neighbour.
            renderer.RenderStep2();
            renderer.Dispose();
            Assert.Throws<NullReferenceException>(() => renderer.Dispose());
            Assert.Throws<NullReferenceException>(() => renderer.RenderStep2());
            Assert.Throws<NullReferenceException>(() => renderer.ReloadAll());
            Assert.Throws<NullReferenceException>(() => { int unused = renderer.lightmapIndex; });
            Assert.Throws<NullReferenceException>(() => renderer.SetNeighbors(null, null, null, null));
            Object.DestroyImmediate(data);
        }

        [Test]
        public void TheDetailHandleKeepsItsLightmapIndexAsAByteAndRaisesOnceDisposed()
        {
            TerrainData data = new TerrainData();
            DetailRenderer renderer = new DetailRenderer(data, Vector3.zero, 300);
            Assert.AreEqual(44, renderer.lightmapIndex);
            renderer.lightmapIndex = -1;
            Assert.AreEqual(255, renderer.lightmapIndex);
            renderer.ReloadAllDetails();
            renderer.ReloadDirtyDetails();
            renderer.Dispose();
            Assert.Throws<NullReferenceException>(() => renderer.Dispose());
            Assert.Throws<NullReferenceException>(() => renderer.ReloadAllDetails());
            Assert.Throws<NullReferenceException>(() => renderer.Render(null, 10, 0, 1));
            Assert.Throws<NullReferenceException>(() => { int unused = renderer.lightmapIndex; });
            Object.DestroyImmediate(data);
        }

        [Test]
        public void TheTreeHandleNeedsALightForShadowsAndRaisesOnceCleanedUp()
        {
            TerrainData data = new TerrainData();
            TreeRenderer renderer = new TreeRenderer(data, Vector3.zero, 5);
            Assert.AreEqual(5, renderer.lightmapIndex);
            renderer.lightmapIndex = 300;
            Assert.AreEqual(300, renderer.lightmapIndex, "a 32-bit index");
            NullReferenceException shadows = Assert.Throws<NullReferenceException>(() => renderer.RenderShadowCasters(null, null, 10, 50, 0));
            NullReferenceException render = Assert.Throws<NullReferenceException>(() => renderer.Render(null, null, 20, 100, 15, 50, 0));
            // Checked engine objects raise the bare exception, with an empty message.
            Assert.AreEqual("", shadows.Message);
            Assert.AreEqual("", render.Message);
            renderer.ReloadTrees();
            renderer.InvalidateImposters();
            renderer.RemoveTrees(Vector3.zero, 1, -1);
            renderer.Cleanup();
            Assert.Throws<NullReferenceException>(() => renderer.Cleanup());
            Assert.Throws<NullReferenceException>(() => renderer.ReloadTrees());
            Assert.Throws<NullReferenceException>(() => { int unused = renderer.lightmapIndex; });
            Object.DestroyImmediate(data);
        }

        [Test]
        public void TheTreeHandleNeedsItsTerrainData()
        {
            TerrainData data = new TerrainData();
            Object.DestroyImmediate(data);
            foreach (TerrainData missing in new TerrainData[] { null, data })
            {
                NullReferenceException raised = Assert.Throws<NullReferenceException>(() => new TreeRenderer(missing, Vector3.zero, -1));
                Assert.AreEqual("", raised.Message);
            }
        }
    }
}
