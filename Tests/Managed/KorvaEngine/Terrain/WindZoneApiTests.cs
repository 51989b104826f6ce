using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Wind zones and trees from a script: the zone's fields as written, a tree's data always null.
    [TestFixture]
    public class WindZoneApiTests : SceneFixture
    {
        [Test]
        public void ZoneFieldsReadBackAndTreesKeepNoData()
        {
            WindZone zone = Make("Wind", typeof(WindZone)).GetComponent<WindZone>();
            Assert.AreEqual(WindZoneMode.Directional, zone.mode);
            Assert.AreEqual(20f, zone.radius);
            Assert.AreEqual(0.5f, zone.windPulseMagnitude);
            Assert.AreEqual(0.01f, zone.windPulseFrequency);
            zone.mode = WindZoneMode.Spherical;
            zone.radius = -3f;
            zone.windMain = 7f;
            zone.windTurbulence = 0.25f;
            Assert.AreEqual(WindZoneMode.Spherical, zone.mode);
            Assert.AreEqual(-3f, zone.radius);
            Assert.AreEqual(7f, zone.windMain);
            Assert.AreEqual(0.25f, zone.windTurbulence);

            Tree tree = Make("Tree", typeof(Tree)).GetComponent<Tree>();
            Assert.IsNull(tree.data);
            tree.data = ScriptableObject.CreateInstance<ScriptableObject>();
            Assert.IsNull(tree.data);
        }
    }
}
