using System;
using System.Collections.Generic;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    [TestFixture]
    public class LineTrailApiTests : SceneFixture
    {
        readonly List<string> m_Log = new List<string>();

        [SetUp]
        public void CaptureLog()
        {
            m_Log.Clear();
            Application.RegisterLogCallback((text, trace, type) => m_Log.Add(text));
        }

        [TearDown]
        public void ReleaseLog()
        {
            Application.RegisterLogCallback(null);
        }

        [Test]
        public void BadCountsAndIndicesAreLoggedAndChangeNothing()
        {
            LineRenderer line = Make("Line", typeof(LineRenderer)).GetComponent<LineRenderer>();
            line.SetVertexCount(-1);
            line.SetVertexCount(5);
            line.SetPosition(5, new Vector3(1, 2, 3));
            line.SetPosition(4, new Vector3(1, 2, 3));
            line.SetVertexCount(100000);
            CollectionAssert.AreEqual(new[] {
                "LineRenderer.SetVertexCount: Vertex count can't be set to negative value!",
                "LineRenderer.SetPosition index out of bounds!",
                "LineRenderer.SetVertexCount: Vertex count can't be above 32767!" }, m_Log);
            line.useWorldSpace = false;
            Assert.IsFalse(line.useWorldSpace);
            line.SetWidth(1, 0);
            line.SetColors(new Color(2, 0.5f, -1, 1), Color.white);
        }

        [Test]
        public void TrailPropertiesAreItsFields()
        {
            TrailRenderer trail = Make("Trail", typeof(TrailRenderer)).GetComponent<TrailRenderer>();
            Assert.AreEqual(5.0f, trail.time, "the default");
            trail.time = 2.5f;
            trail.startWidth = 0.25f;
            trail.endWidth = 0;
            trail.autodestruct = true;
            Assert.AreEqual(2.5f, trail.time);
            Assert.AreEqual(0.25f, trail.startWidth);
            Assert.AreEqual(0.0f, trail.endWidth);
            Assert.IsTrue(trail.autodestruct);
            DestroyedTrailThrows(trail);
        }

        void DestroyedTrailThrows(TrailRenderer trail)
        {
            Object.DestroyImmediate(trail);
            Assert.Throws<NullReferenceException>(delegate { float t = trail.time; });
        }
    }
}
