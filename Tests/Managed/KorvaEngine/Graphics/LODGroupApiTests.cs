using System;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Level-of-detail groups set up by scripts.
    [TestFixture]
    public class LODGroupApiTests : SceneFixture
    {
        static int Occurrences(string text, string fragment)
        {
            return text.Split(new[] { fragment }, StringSplitOptions.None).Length - 1;
        }

        LOD[] Levels(params float[] heights)
        {
            var levels = new LOD[heights.Length];
            for (int i = 0; i < heights.Length; ++i)
                levels[i] = new LOD(heights[i], new Renderer[] { null });
            return levels;
        }

        [Test]
        public void SetLODSChecksTheLevelsBeforeStoringThem()
        {
            var group = (LODGroup)Make("Group", typeof(LODGroup)).GetComponent(typeof(LODGroup));
            Assert.AreEqual(3, group.lodCount);
            group.SetLODS(Levels(0.6f, 0.3f, 0.1f, 0.05f));
            Assert.AreEqual(4, group.lodCount);
            using (var console = new ConsoleCapture())
            {
                group.SetLODS(Levels(0.6f, 0.6f));
                StringAssert.Contains("SetLODs: Attempting to set LOD where the screen relative size is greater then or equal to a higher detail LOD level.", console.Text);
            }
            Assert.AreEqual(4, group.lodCount, "the previous levels stay");
            // 1.5 is stored as 1, which 1.2 (stored as 1) does not go below.
            using (var console = new ConsoleCapture())
            {
                group.SetLODS(Levels(1.5f, 1.2f));
                Assert.AreEqual(1, Occurrences(console.Text, "greater then or equal to a higher detail LOD level."));
            }
            using (var console = new ConsoleCapture())
            {
                group.SetLODS(Levels(0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f));
                StringAssert.Contains("SetLODs: Attempting to set more then the maximum number of LODS (8) clamping", console.Text);
            }
            Assert.AreEqual(8, group.lodCount);
            group.SetLODS(null);
            Assert.AreEqual(0, group.lodCount);
        }

        [Test]
        public void PropertiesBoundsAndForcedLevels()
        {
            GameObject owner = Make("Group", typeof(LODGroup));
            var group = (LODGroup)owner.GetComponent(typeof(LODGroup));
            group.localReferencePoint = new Vector3(1, 2, 3);
            group.size = 4;
            Assert.AreEqual(new Vector3(1, 2, 3), group.localReferencePoint);
            Assert.AreEqual(4f, group.size);
            Assert.IsTrue(group.enabled);
            group.enabled = false;
            Assert.IsFalse(group.enabled);
            group.enabled = true;
            // No renderer to measure: the bounds fall back to the origin and size 1.
            group.RecalculateBounds();
            Assert.AreEqual(Vector3.zero, group.localReferencePoint);
            Assert.AreEqual(1f, group.size);

            group.ForceLOD(2);
            group.ForceLOD(-1);
            using (var console = new ConsoleCapture())
            {
                group.ForceLOD(3);
                StringAssert.Contains("SetLODs: Attempting to force a LOD outside the number available LODs", console.Text);
            }
            LODGroup missing = null;
            Assert.Throws<NullReferenceException>(() => missing.ForceLOD(0));
            Object.DestroyImmediate(group);
            Assert.Throws<NullReferenceException>(() => { int unused = group.lodCount; });
        }
    }
}
