using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Lens flares and the flare of a light from scripts.
    [TestFixture]
    public class LensFlareApiTests : SceneFixture
    {
        [TestFixtureSetUp]
        public void StartTheDevice()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
        }

        [Test]
        public void ALensFlareKeepsItsFlareBrightnessAndColour()
        {
            var lensFlare = (LensFlare)Make("Flare", typeof(LensFlare)).GetComponent(typeof(LensFlare));
            Assert.IsNull(lensFlare.flare);
            Assert.AreEqual(1f, lensFlare.brightness);
            Assert.AreEqual(new Color(1, 1, 1, 0), lensFlare.color);
            Flare flare = GraphicsHost.MakeFlare();
            lensFlare.flare = flare;
            Assert.AreSame(flare, lensFlare.flare);
            lensFlare.brightness = 0.25f;
            lensFlare.color = new Color(0.5f, 0.25f, 1, 0.75f);
            Assert.AreEqual(0.25f, lensFlare.brightness);
            Assert.AreEqual(new Color(0.5f, 0.25f, 1, 0.75f), lensFlare.color);
            lensFlare.flare = null;
            Assert.IsNull(lensFlare.flare);
            // A destroyed flare asset reads as none.
            lensFlare.flare = flare;
            Object.DestroyImmediate(flare);
            Assert.IsTrue(lensFlare.flare == null);
            Object.DestroyImmediate(lensFlare);
            Assert.Throws<System.NullReferenceException>(() => { float unused = lensFlare.brightness; });
        }

        [Test]
        public void ALightTakesAFlare()
        {
            var light = (Light)Make("Lamp", typeof(Light)).GetComponent(typeof(Light));
            Assert.IsNull(light.flare);
            Flare flare = GraphicsHost.MakeFlare();
            light.flare = flare;
            Assert.AreSame(flare, light.flare);
            light.flare = null;
            Assert.IsNull(light.flare);
            Object.DestroyImmediate(flare);
        }
    }
}
