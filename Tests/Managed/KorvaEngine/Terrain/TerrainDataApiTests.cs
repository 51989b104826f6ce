using System;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // The terrain data's ground texturing and details from a script: the prototype records, the
    // alphamaps' shapes and checks, the base map's bounds and the detail layers.
    [TestFixture]
    public class TerrainDataApiTests
    {
        // The alphamaps are textures, made only where a device is.
        [SetUp]
        public void StartTheDevice()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
        }

        [Test]
        public void NewPrototypeRecordsHoldTheirDefaults()
        {
            Assert.AreEqual(0f, new TreePrototype().bendFactor);
            DetailPrototype detail = new DetailPrototype();
            Assert.AreEqual(0.1f, detail.bendFactor);
            Assert.AreEqual(0.1f, detail.noiseSpread);
            Assert.AreEqual(DetailRenderMode.Waving, detail.renderMode);
            Assert.AreEqual(new Color(67f / 255f, 249f / 255f, 42f / 255f, 1f), detail.healthyColor);
            Assert.AreEqual(new Vector2(15f, 15f), new SplatPrototype().tileSize);
        }

        [Test]
        public void SplatsMakeAlphamapTexturesAndWeightsRoundTrip()
        {
            TerrainData data = new TerrainData();
            Assert.AreEqual(0, data.alphamapTextures.Length);
            data.alphamapResolution = 5000;
            Assert.AreEqual(2048, data.alphamapResolution);
            data.alphamapResolution = 32;
            Assert.AreEqual(32, data.alphamapWidth);
            Assert.AreEqual(32, data.alphamapHeight);

            SplatPrototype[] splats = new SplatPrototype[5];
            for (int i = 0; i < splats.Length; ++i)
                splats[i] = new SplatPrototype { tileOffset = new Vector2(i, 0) };
            data.splatPrototypes = splats;
            splats[0].tileOffset = new Vector2(9, 9);
            Assert.AreEqual(new Vector2(0, 0), data.splatPrototypes[0].tileOffset);
            Assert.AreEqual(5, data.alphamapLayers);
            Texture2D[] textures = data.alphamapTextures;
            Assert.AreEqual(2, textures.Length);
            Assert.AreEqual("SplatAlpha 0", textures[0].name);
            Assert.AreEqual("SplatAlpha 1", textures[1].name);
            Assert.IsNull(data.GetAlphamapTexture(2));

            float[,,] full = data.GetAlphamaps(0, 0, 2, 3);
            Assert.AreEqual(3, full.GetLength(0));
            Assert.AreEqual(2, full.GetLength(1));
            Assert.AreEqual(5, full.GetLength(2));
            Assert.AreEqual(1f, full[2, 1, 0]);
            Assert.AreEqual(0f, full[2, 1, 4]);

            float[,,] map = new float[1, 2, 5];
            map[0, 1, 4] = 1f;
            map[0, 1, 2] = 128f / 255f;
            data.SetAlphamaps(30, 31, map);
            float[,,] back = data.GetAlphamaps(30, 31, 2, 1);
            Assert.AreEqual(1f, back[0, 1, 4]);
            Assert.AreEqual(128f / 255f, back[0, 1, 2], 1.01f / 255f);
            Assert.AreEqual(0f, back[0, 0, 0]);
            // The weights are the alphamap pixels.
            Assert.AreEqual(back[0, 1, 2], textures[0].GetPixel(31, 31).b);
            Assert.AreEqual(1f, textures[1].GetPixel(31, 31).r);

            Exception shape = Assert.Throws<Exception>(() => data.SetAlphamaps(0, 0, new float[1, 1, 3]));
            StringAssert.Contains("5", shape.Message);
            Assert.Throws<KorvaException>(() => data.GetAlphamaps(31, 0, 2, 1));
            Assert.Throws<KorvaException>(() => data.GetAlphamaps(-1, 0, 1, 1));

            data.splatPrototypes = new SplatPrototype[] { new SplatPrototype() };
            Assert.AreEqual(1, data.alphamapTextureCount);
            Assert.IsTrue(textures[1] == null);
            Assert.Throws<NullReferenceException>(() => data.splatPrototypes = new SplatPrototype[] { null });
            data.baseMapResolution = 8;
            Assert.AreEqual(16, data.baseMapResolution);
            Object.DestroyImmediate(data);
        }

        [Test]
        public void DetailLayersClampAndStayInTheirPatches()
        {
            TerrainData data = new TerrainData();
            data.SetDetailResolution(100, 3);
            Assert.AreEqual(264, data.detailResolution);
            Assert.AreEqual(8, data.detailResolutionPerPatch);
            data.SetDetailResolution(64, 16);
            Assert.AreEqual(64, data.detailWidth);
            Assert.AreEqual(64, data.detailHeight);
            data.detailPrototypes = new DetailPrototype[] { new DetailPrototype(), new DetailPrototype { minWidth = 3f } };
            Assert.AreEqual(3f, data.detailPrototypes[1].minWidth);
            Assert.AreEqual(0.1f, data.detailPrototypes[0].bendFactor);

            // 300 and -5 store 255 and 0; a block ending on a patch border stays in its patch.
            int[,] block = new int[2, 16];
            block[0, 0] = 300;
            block[1, 15] = 7;
            block[0, 3] = -5;
            data.SetDetailLayer(0, 0, 1, block);
            int[,] back = data.GetDetailLayer(0, 0, 17, 2, 1);
            Assert.AreEqual(255, back[0, 0]);
            Assert.AreEqual(7, back[1, 15]);
            Assert.AreEqual(0, back[0, 3]);
            CollectionAssert.AreEqual(new int[] { 1 }, data.GetSupportedLayers(0, 0, 16, 16));
            CollectionAssert.AreEqual(new int[0], data.GetSupportedLayers(16, 0, 16, 16));
            CollectionAssert.AreEqual(new int[] { 1 }, data.GetSupportedLayers(0, 0, 64, 64));
            Assert.Throws<KorvaException>(() => data.GetDetailLayer(60, 0, 5, 1, 0));

            data.wavingGrassTint = new Color(0.1f, 0.2f, 0.3f, 0.4f);
            Assert.AreEqual(new Color(0.1f, 0.2f, 0.3f, 0.4f), data.wavingGrassTint);
            data.wavingGrassSpeed = 3f;
            Assert.AreEqual(3f, data.wavingGrassSpeed);
            Object.DestroyImmediate(data);
        }

        // A refused prototype array raises from native code, which leaves without running native
        // destructors: nothing may be held on the engine's heap at that point.
        [Test]
        public void RefusedPrototypeArraysLoseNoMemory()
        {
            TerrainData data = new TerrainData();
            var cases = new System.Collections.Generic.Dictionary<string, Action> {
                { "details", () => data.detailPrototypes = new DetailPrototype[] { new DetailPrototype(), null } },
                { "splats", () => data.splatPrototypes = new SplatPrototype[] { new SplatPrototype(), null } },
                { "trees", () => data.treePrototypes = new TreePrototype[] { new TreePrototype(), null } },
            };
            const int calls = 2000;
            foreach (var refused in cases)
            {
                Assert.Throws<NullReferenceException>(() => refused.Value(), refused.Key);
                long before = ScriptHost.SystemHeapInUse();
                for (int i = 0; i < calls; ++i)
                {
                    try
                    {
                        refused.Value();
                    }
                    catch (NullReferenceException)
                    {
                    }
                }
                long grown = ScriptHost.SystemHeapInUse() - before;
                // One lost block of the smallest kind per call would be 32 bytes each (with its prefix).
                Assert.Less(grown, calls * 4, refused.Key + " grew the heap by " + grown + " bytes");
            }
            Assert.AreEqual(0, data.detailPrototypes.Length);
            Assert.AreEqual(0, data.treePrototypes.Length);
            Object.DestroyImmediate(data);
        }
    }
}
