using System;
using System.IO;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Render and quality settings from scripts, on fresh settings and a preferences store of the
    // test's own.
    [TestFixture]
    public class SettingsApiTests
    {
        string m_Folder;

        [TestFixtureSetUp]
        public void StartTheDevice()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
        }

        [SetUp]
        public void FreshSettings()
        {
            m_Folder = Path.Combine(Path.GetTempPath(), "korva-quality-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(m_Folder);
            PreferencesStore.UseFile(Path.Combine(m_Folder, "PlayerPrefs.txt"));
            GraphicsHost.ResetSettings();
            GraphicsHost.TakeResolutionRequest();
        }

        [TearDown]
        public void RestoreSettings()
        {
            GraphicsHost.ResetSettings();
            GraphicsHost.TakeResolutionRequest();
            // The levels pushed these to every texture.
            Texture.anisotropicFiltering = AnisotropicFiltering.Enable;
            Texture.masterTextureLimit = 0;
            PreferencesStore.UseFile("");
            Directory.Delete(m_Folder, true);
        }

        [Test]
        public void LevelChoicesAreClampedAndRemembered()
        {
            Assert.AreEqual(new[] { "Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic" }, QualitySettings.names);
            QualitySettings.SetQualityLevel(99);
            Assert.AreEqual(5, QualitySettings.GetQualityLevel());
            Assert.AreEqual(QualityLevel.Fantastic, QualitySettings.currentLevel);
            Assert.AreEqual(5, PlayerPrefs.GetInt("KorvaGraphicsQuality", -1));
            QualitySettings.IncreaseLevel();
            Assert.AreEqual(5, QualitySettings.GetQualityLevel());
            QualitySettings.SetQualityLevel(-4, false);
            Assert.AreEqual(0, QualitySettings.GetQualityLevel());
            QualitySettings.DecreaseLevel();
            Assert.AreEqual(0, PlayerPrefs.GetInt("KorvaGraphicsQuality", -1));
            QualitySettings.currentLevel = QualityLevel.Simple;
            Assert.AreEqual(2, QualitySettings.GetQualityLevel());
            // A level change brings that level's own values back.
            QualitySettings.pixelLightCount = 7;
            QualitySettings.IncreaseLevel();
            Assert.AreEqual(2, QualitySettings.pixelLightCount);
            QualitySettings.DecreaseLevel();
            Assert.AreEqual(7, QualitySettings.pixelLightCount);
        }

        [Test]
        public void OnlyExpensiveChangesRequestANewSurface()
        {
            // Good (3) and Beautiful (4) differ in anti-aliasing.
            QualitySettings.IncreaseLevel();
            Assert.IsFalse(GraphicsHost.TakeResolutionRequest());
            QualitySettings.DecreaseLevel(true);
            Assert.IsTrue(GraphicsHost.TakeResolutionRequest());
            QualitySettings.SetQualityLevel(3);
            Assert.IsFalse(GraphicsHost.TakeResolutionRequest(), "same anti-aliasing and sync");
            QualitySettings.antiAliasing = 3;
            Assert.AreEqual(2, QualitySettings.antiAliasing);
            Assert.IsTrue(GraphicsHost.TakeResolutionRequest());
            QualitySettings.antiAliasing = 3;
            Assert.IsTrue(GraphicsHost.TakeResolutionRequest(), "3 differs from the stored 2");
            QualitySettings.antiAliasing = 2;
            Assert.IsFalse(GraphicsHost.TakeResolutionRequest());
            QualitySettings.vSyncCount = 7;
            Assert.AreEqual(2, QualitySettings.vSyncCount);
            Assert.IsTrue(GraphicsHost.TakeResolutionRequest());
        }

        [Test]
        public void LevelValuesAreKeptInRange()
        {
            var cases = new[] { new[] { 3, 2 }, new[] { 0, 1 }, new[] { 9, 4 }, new[] { 4, 4 }, new[] { 1, 1 } };
            foreach (int[] c in cases)
            {
                QualitySettings.shadowCascades = c[0];
                Assert.AreEqual(c[1], QualitySettings.shadowCascades, "cascades " + c[0]);
            }
            QualitySettings.shadowProjection = (ShadowProjection)5;
            Assert.AreEqual(ShadowProjection.StableFit, QualitySettings.shadowProjection);
            QualitySettings.shadowDistance = -5;
            Assert.AreEqual(0f, QualitySettings.shadowDistance);
            QualitySettings.blendWeights = (BlendWeights)3;
            Assert.AreEqual(BlendWeights.TwoBones, QualitySettings.blendWeights);
            QualitySettings.maximumLODLevel = 12;
            Assert.AreEqual(7, QualitySettings.maximumLODLevel);
            QualitySettings.lodBias = -1;
            Assert.AreEqual(0f, QualitySettings.lodBias);
            QualitySettings.lodBias = 2;
            QualitySettings.lodBias = float.NaN;
            Assert.AreEqual(0f, QualitySettings.lodBias, "a NaN bias is not above 0");
            QualitySettings.maxQueuedFrames = 20;
            Assert.AreEqual(10, QualitySettings.maxQueuedFrames);
            QualitySettings.maxQueuedFrames = -5;
            Assert.AreEqual(-1, QualitySettings.maxQueuedFrames);
            QualitySettings.maxQueuedFrames = 1;
            QualitySettings.particleRaycastBudget = 64;
            Assert.AreEqual(64, QualitySettings.particleRaycastBudget);
            QualitySettings.softVegetation = false;
            Assert.IsFalse(QualitySettings.softVegetation);
            Assert.AreEqual(ColorSpace.Gamma, QualitySettings.activeColorSpace);
        }

        [Test]
        public void AnisotropyIsGlobalUntilTheNextLevelChange()
        {
            // Good has anisotropic textures 1, Fantastic 2.
            QualitySettings.anisotropicFiltering = AnisotropicFiltering.ForceEnable;
            Assert.AreEqual(AnisotropicFiltering.ForceEnable, QualitySettings.anisotropicFiltering);
            Assert.AreEqual(AnisotropicFiltering.ForceEnable, Texture.anisotropicFiltering);
            QualitySettings.SetQualityLevel(3);
            Assert.AreEqual(AnisotropicFiltering.Enable, QualitySettings.anisotropicFiltering);
        }

        [Test]
        public void FogReachesTheShaders()
        {
            RenderSettings.fogStartDistance = 5;
            RenderSettings.fogEndDistance = 50;
            RenderSettings.fogDensity = 0.25f;
            RenderSettings.fogMode = FogMode.Linear;
            RenderSettings.fog = true;
            Assert.AreEqual(new[] { 1f, 5f, 50f, 0.25f }, GraphicsHost.DeviceFog());
            RenderSettings.fog = false;
            Assert.AreEqual(new[] { 0f, 10000f, 20000f, 0f }, GraphicsHost.DeviceFog());
            Assert.AreEqual(5f, RenderSettings.fogStartDistance);
            Assert.AreEqual(50f, RenderSettings.fogEndDistance);
            Assert.AreEqual(0.25f, RenderSettings.fogDensity);
            Assert.IsFalse(RenderSettings.fog);
        }

        [Test]
        public void ColoursStrengthsAndSkybox()
        {
            var colour = new Color(0.1f, 0.2f, 0.3f, 0.4f);
            RenderSettings.fogColor = colour;
            colour.r = 1;
            Assert.AreEqual(new Color(0.1f, 0.2f, 0.3f, 0.4f), RenderSettings.fogColor);
            RenderSettings.ambientLight = Color.red;
            Assert.AreEqual(Color.red, RenderSettings.ambientLight);
            RenderSettings.haloStrength = 0.75f;
            RenderSettings.flareStrength = 2;
            Assert.AreEqual(0.75f, RenderSettings.haloStrength);
            Assert.AreEqual(2f, RenderSettings.flareStrength);
            Assert.IsNull(RenderSettings.skybox);
            var sky = new Material("Shader \"Sky\" { SubShader { Pass { } } }");
            RenderSettings.skybox = sky;
            Assert.AreSame(sky, RenderSettings.skybox);
            RenderSettings.skybox = null;
            Assert.IsNull(RenderSettings.skybox);
            Object.DestroyImmediate(sky);
        }
    }
}
