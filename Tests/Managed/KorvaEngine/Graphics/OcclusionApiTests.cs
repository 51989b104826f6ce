using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Occlusion areas and portals from scripts.
    [TestFixture]
    public class OcclusionApiTests : SceneFixture
    {
        [Test]
        public void AreasKeepTheirBoxAndPortalsTheirFlag()
        {
            var area = (OcclusionArea)Make("Area", typeof(OcclusionArea)).GetComponent(typeof(OcclusionArea));
            Assert.AreEqual(new Vector3(1, 1, 1), area.size);
            Assert.AreEqual(Vector3.zero, area.center);
            area.center = new Vector3(1, -2, 3.5f);
            area.size = new Vector3(4, 5, 6);
            Assert.AreEqual(new Vector3(1, -2, 3.5f), area.center);
            Assert.AreEqual(new Vector3(4, 5, 6), area.size);
            var portal = (OcclusionPortal)Make("Portal", typeof(OcclusionPortal)).GetComponent(typeof(OcclusionPortal));
            Assert.IsTrue(portal.open);
            portal.open = false;
            Assert.IsFalse(portal.open);
            Object.DestroyImmediate(portal);
            Assert.Throws<System.NullReferenceException>(() => { bool unused = portal.open; });
        }
    }
}
