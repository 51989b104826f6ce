using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Lights from scripts.
    [TestFixture]
    public class LightApiTests : SceneFixture
    {
        [TestFixtureSetUp]
        public void StartTheDevice()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
            GraphicsHost.ResetSettings();
        }

        Light MakeLight(string name, LightType type)
        {
            var light = (Light)Make(name, typeof(Light)).GetComponent(typeof(Light));
            light.type = type;
            return light;
        }

        [Test]
        public void WritesAreKeptInRange()
        {
            Light light = MakeLight("Lamp", LightType.Spot);
            var cases = new[]
            {
                // range: anything not above 0 becomes 0
                new { set = -5f, range = 0f, intensity = 0f, angle = 1f },
                new { set = 20f, range = 20f, intensity = 8f, angle = 20f },
                new { set = 200f, range = 200f, intensity = 8f, angle = 179f },
                new { set = float.NaN, range = 0f, intensity = float.NaN, angle = float.NaN },
                new { set = 0.5f, range = 0.5f, intensity = 0.5f, angle = 1f },
            };
            foreach (var c in cases)
            {
                light.range = c.set;
                light.intensity = c.set;
                Assert.AreEqual(c.range, light.range, "range " + c.set);
                if (!float.IsNaN(c.intensity))
                    Assert.AreEqual(c.intensity, light.intensity, "intensity " + c.set);
                if (!float.IsNaN(c.angle))
                {
                    light.spotAngle = c.set;
                    Assert.AreEqual(c.angle, light.spotAngle, "spot angle " + c.set);
                }
            }
            light.color = new Color(0.25f, 0.5f, 1, 1);
            Assert.AreEqual(new Color(0.25f, 0.5f, 1, 1), light.color);
            light.shadows = LightShadows.Soft;
            light.shadowStrength = 0.5f;
            light.shadowBias = 0.2f;
            light.renderMode = LightRenderMode.ForcePixel;
            light.cullingMask = 1 << 4;
            light.alreadyLightmapped = true;
            Assert.AreEqual(LightShadows.Soft, light.shadows);
            Assert.AreEqual(0.5f, light.shadowStrength);
            Assert.AreEqual(0.2f, light.shadowBias);
            Assert.AreEqual(LightRenderMode.ForcePixel, light.renderMode);
            Assert.AreEqual(16, light.cullingMask);
            Assert.IsTrue(light.alreadyLightmapped);
            light.shadowConstantBias = 3;
            Assert.AreEqual(0f, light.shadowConstantBias);
            Assert.IsTrue(light.attenuate);
        }

        [Test]
        public void CookiesMustSuitTheType()
        {
            Light spot = MakeLight("Spot", LightType.Spot);
            var square = new Texture2D(4, 4);
            var wide = new Texture2D(8, 4);
            var cube = new Cubemap(4, TextureFormat.RGBA32, false);
            spot.cookie = square;
            Assert.AreSame(square, spot.cookie);
            using (var console = new ConsoleCapture())
            {
                spot.cookie = wide;
                StringAssert.Contains("Spotlight cookies must be square (width and height must be equal)", console.Text);
            }
            Assert.IsNull(spot.cookie);
            Light point = MakeLight("Point", LightType.Point);
            point.cookie = square;
            Assert.IsNull(point.cookie);
            point.cookie = cube;
            Assert.AreSame(cube, point.cookie);
            point.cookie = null;
            Assert.IsNull(point.cookie);
            Object.DestroyImmediate(square);
            Object.DestroyImmediate(wide);
            Object.DestroyImmediate(cube);
        }

        [Test]
        public void GetLightsKeepsActiveLightsOfTheTypeAndLayer()
        {
            Light a = MakeLight("A", LightType.Point);
            Light b = MakeLight("B", LightType.Point);
            Light c = MakeLight("C", LightType.Directional);
            Light d = MakeLight("D", LightType.Point);
            a.cullingMask = 1 << 3;
            b.cullingMask = ~0;
            c.cullingMask = ~0;
            d.cullingMask = ~0;
            d.enabled = false;
            Assert.AreEqual(new[] { a, b }, Light.GetLights(LightType.Point, 3));
            Assert.AreEqual(new[] { b }, Light.GetLights(LightType.Point, 31));
            Assert.AreEqual(new[] { c }, Light.GetLights(LightType.Directional, 0));
            Assert.AreEqual(0, Light.GetLights(LightType.Point, 32).Length);
            Assert.AreEqual(0, Light.GetLights(LightType.Point, -1).Length);
        }

        [Test]
        public void PixelLightCountIsTheQualityLevels()
        {
            int kept = QualitySettings.pixelLightCount;
            Light.pixelLightCount = 0;
            Assert.AreEqual(0, QualitySettings.pixelLightCount);
            QualitySettings.pixelLightCount = kept;
            Assert.AreEqual(kept, Light.pixelLightCount);
        }

        [Test]
        public void ADestroyedLightRaises()
        {
            Light light = MakeLight("Gone", LightType.Point);
            Object.DestroyImmediate(light);
            Assert.Throws<System.NullReferenceException>(() => { float r = light.range; });
        }
    }
}
