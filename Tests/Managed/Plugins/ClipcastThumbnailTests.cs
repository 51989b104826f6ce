using System;
using System.Collections.Generic;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The thumbnail and face-cam components and the test-button column on the recording plugin
    // object the settings asset makes (listed among the host's resources here, as the content
    // builder lists it in the player), with the recording stand-in drawing its patterns into the
    // components' GL textures. The host's screen is 960 x 640, the aspect of 480 x 320.
    [TestFixture]
    public class ClipcastThumbnailTests
    {
        const string kTextured =
            "Shader \"Test/Textured\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } SubShader { Pass { " +
            "Cull Off ZTest Always ZWrite Off Lighting Off SetTexture [_MainTex] { combine texture } } } }";

        readonly List<KorvaEngine.Object> m_Made = new List<KorvaEngine.Object>();
        ClipcastClientConfig m_Config;

        [SetUp]
        public void MakeThePluginObject()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
            ServiceHost.Configure("clipcastPlugin = result ClipcastIsRecordingSupported yes\n");
            m_Config = ScriptableObject.CreateInstance<ClipcastClientConfig>();
            m_Config.enabled = true;
            m_Config.clientId = "clip-id";
            ScriptHost.AddResource(Clipcast.ConfigPath, m_Config);
            Assert.IsNotNull(Clipcast.GetInstance());
        }

        [TearDown]
        public void Clean()
        {
            GraphicsHost.SetNPOTTextures(true);
            foreach (KorvaEngine.Object made in m_Made)
            {
                if (made != null)
                    KorvaEngine.Object.DestroyImmediate(made);
            }
            m_Made.Clear();
            KorvaEngine.Object.DestroyImmediate(GameObject.Find("Clipcast"));
            KorvaEngine.Object.DestroyImmediate(m_Config);
            ServiceHost.Configure("");
        }

        T Add<T>(string name) where T : Component
        {
            var made = new GameObject(name);
            m_Made.Add(made);
            return (T)made.AddComponent(typeof(T));
        }

        static List<string> Calls(string log, string entryPoint)
        {
            var calls = new List<string>();
            foreach (string line in log.Split('\n'))
            {
                int at = line.IndexOf("Plugin call: " + entryPoint + "(", StringComparison.Ordinal);
                if (at >= 0)
                    calls.Add(line.Substring(at + "Plugin call: ".Length).Trim());
            }
            return calls;
        }

        static void Deliver(GameObject plugin, string method, string payload)
        {
            plugin.SendMessage(method, payload);
        }

        [Test]
        public void WidthsAreClampedAndTheRingFitsTheDevicesTextures()
        {
            var cases = new[]
            {
                new { Width = 4000, Npot = true, Crop = false, Kept = 2048, Size = new[] { 2048, 1365 }, Target = new[] { 2048, 1365 }, ScaleY = 1f },
                new { Width = 10, Npot = true, Crop = false, Kept = 32, Size = new[] { 32, 21 }, Target = new[] { 32, 21 }, ScaleY = 1f },
                new { Width = 128, Npot = true, Crop = false, Kept = 128, Size = new[] { 128, 85 }, Target = new[] { 128, 85 }, ScaleY = 1f },
                new { Width = 128, Npot = false, Crop = true, Kept = 128, Size = new[] { 128, 128 }, Target = new[] { 128, 85 }, ScaleY = 0.6640625f },
                new { Width = 128, Npot = false, Crop = false, Kept = 128, Size = new[] { 128, 128 }, Target = new[] { 128, 128 }, ScaleY = 1f },
            };
            foreach (var c in cases)
            {
                GraphicsHost.SetNPOTTextures(c.Npot);
                string where = c.Width + (c.Npot ? " npot" : " pot") + (c.Crop ? " cropped" : "");
                using (var console = new ConsoleCapture())
                {
                    var collector = Add<ThumbnailCollector>("collector " + where);
                    collector.thumbnailWidth = c.Width;
                    collector.cropPaddedTextures = c.Crop;
                    GraphicsHost.RunFrame();
                    Assert.IsTrue(collector.IsInitialized, where);
                    Assert.AreEqual(c.Kept, collector.thumbnailWidth, where);
                    Assert.AreEqual(0.6666667f, collector.aspectRatio, where);
                    Assert.AreEqual(4, collector.textures.Length, where);
                    Assert.AreEqual(c.Size[0], collector.textures[0].width, where);
                    Assert.AreEqual(c.Size[1], collector.textures[0].height, where);
                    Assert.AreEqual(new Vector2(1f, c.ScaleY), collector.thumbnailScale, where);
                    string log = console.Text;
                    CollectionAssert.AreEqual(new[] { "ClipcastSetThumbnailTargetTextureWidth(" + c.Target[0] + ")" },
                                              Calls(log, "ClipcastSetThumbnailTargetTextureWidth"), where);
                    CollectionAssert.AreEqual(new[] { "ClipcastSetThumbnailTargetTextureHeight(" + c.Target[1] + ")" },
                                              Calls(log, "ClipcastSetThumbnailTargetTextureHeight"), where);
                    CollectionAssert.AreEqual(new[] { "ClipcastSetThumbnailTargetTextureId(" + collector.textures[0].GetNativeTextureID() + ")" },
                                              Calls(log, "ClipcastSetThumbnailTargetTextureId"), where);
                }
                KorvaEngine.Object.DestroyImmediate(GameObject.Find("collector " + where));
            }
        }

        [Test]
        public void TheRingAdvancesOnlyForItsCurrentTarget()
        {
            GameObject plugin = GameObject.Find("Clipcast");
            var collector = Add<ThumbnailCollector>("ring");
            collector.takeRandomShots = false;
            GraphicsHost.RunFrame();
            Deliver(plugin, "ClipcastRecordingStarted", "");
            int[] ids = Array.ConvertAll(collector.textures, texture => texture.GetNativeTextureID());
            Assert.AreEqual(4, new HashSet<int>(ids).Count);
            using (var console = new ConsoleCapture())
            {
                Deliver(plugin, "ClipcastThumbnailReadyAtTextureId", "{ \"textureId\":" + ids[1] + ",\"portrait\":0 }");
                Assert.AreEqual(0, collector.availableCount, "not the current target");
                for (int shot = 0; shot < 6; shot++)
                {
                    Deliver(plugin, "ClipcastThumbnailReadyAtTextureId", "{ \"textureId\":" + ids[shot % 4] + ",\"portrait\":1 }");
                    Assert.AreEqual(Math.Min(shot + 1, 4), collector.availableCount, "shot " + shot);
                }
                List<string> targets = Calls(console.Text, "ClipcastSetThumbnailTargetTextureId");
                CollectionAssert.AreEqual(new[] { 1, 2, 3, 0, 1, 2 }, Array.ConvertAll(targets.ToArray(), call => Array.IndexOf(ids, int.Parse(call.Split('(', ')')[1]))),
                                          "the ring wraps while the count stays");
            }
            Deliver(plugin, "ClipcastRecordingStarted", "");
            Assert.AreEqual(0, collector.availableCount, "a recording start empties the ring");
        }

        [Test]
        public void AThumbnailIsDrawnAndTheMaterialShowsIt()
        {
            var collector = Add<ThumbnailCollector>("drawn");
            GraphicsHost.RunFrame();
            var quad = Add<MeshRenderer>("slideshow quad");
            var material = new Material(kTextured);
            m_Made.Add(material);
            var placeholder = new Texture2D(2, 2);
            m_Made.Add(placeholder);
            material.mainTexture = placeholder;
            quad.material = material;
            var slideshow = quad.gameObject.AddComponent<ThumbnailMaterialSlideshow>();
            GraphicsHost.RunFrame();
            Assert.AreEqual(-1, slideshow.CurrentIndex, "the default texture before a thumbnail");

            // The start takes the first shot at once; its report comes through the plugin queue.
            GameObject.Find("Clipcast").SendMessage("ClipcastRecordingStarted", "");
            for (int frame = 0; frame < 4 && collector.availableCount == 0; frame++)
            {
                ServiceHost.Step();
                GraphicsHost.RunFrame();
            }
            Assert.AreEqual(1, collector.availableCount);
            GraphicsHost.RunFrame();
            Assert.AreEqual(0, slideshow.CurrentIndex);
            Assert.AreSame(collector.textures[0], quad.material.mainTexture);

            var target = new RenderTexture(32, 32, 0);
            m_Made.Add(target);
            Graphics.Blit(quad.material.mainTexture, target, quad.material);
            RenderTexture.active = target;
            byte[] left = GraphicsHost.ReadPixels(4, 16, 1, 1);
            byte[] right = GraphicsHost.ReadPixels(28, 16, 1, 1);
            RenderTexture.active = null;
            CollectionAssert.AreEqual(new byte[] { 255, 0, 0, 255 }, left, "the first shot's left half is red");
            CollectionAssert.AreEqual(new byte[] { 255, 255, 255, 255 }, right, "its right half white");
        }

        [Test]
        public void TheSlideshowSwitchesAtMostEveryFiftyFramesFadingInTenSteps()
        {
            var collector = Add<ThumbnailCollector>("shown");
            collector.takeRandomShots = false;
            GraphicsHost.RunFrame();
            var quad = Add<MeshRenderer>("fading quad");
            var material = new Material(kTextured);
            m_Made.Add(material);
            quad.material = material;
            var slideshow = quad.gameObject.AddComponent<ThumbnailMaterialSlideshow>();
            GraphicsHost.RunFrame();
            collector.availableCount = 3;
            var switches = new List<int>();
            var blends = new List<float>();
            int last = -2;
            for (int frame = 0; frame < 240; frame++)
            {
                GraphicsHost.RunFrame(1f / 60f);
                if (slideshow.CurrentIndex != last && last >= 0)
                    switches.Add(Time.frameCount);
                last = slideshow.CurrentIndex;
                float blend = quad.material.GetFloat(ThumbnailMaterialSlideshow.BlendProperty);
                if (blend > 0f && (blends.Count == 0 || blends[blends.Count - 1] != blend))
                    blends.Add(blend);
            }
            Assert.GreaterOrEqual(switches.Count, 3, "it cycles");
            foreach (int frame in switches)
                Assert.AreEqual(0, frame % ThumbnailSlideshow.FramesPerSwitch, "switch at frame " + frame);
            Assert.AreEqual(0.1f, blends[0]);
            // Ten float steps of 0.1 reach a little over 1, which ends the fade.
            int steps = blends.FindIndex(b => b >= 1f) + 1;
            Assert.AreEqual(10, steps, "a fade of ten steps: " + string.Join(", ", blends.ConvertAll(b => b.ToString("R")).ToArray()));
        }

        // A texture target on a material showing its own texture, in a face-cam session that has
        // started: the material shows the target's texture.
        FaceCamTextureTarget TargetInSession(out Texture2D standing)
        {
            var material = new Material(kTextured);
            m_Made.Add(material);
            standing = new Texture2D(2, 2);
            m_Made.Add(standing);
            material.mainTexture = standing;
            var target = Add<FaceCamTextureTarget>("face cam");
            target.targetMaterial = material;
            GraphicsHost.RunFrame();
            Assert.AreSame(standing, material.mainTexture);
            Assert.IsNotNull(target.FaceCamTexture);
            Clipcast.FaceCamStartSession();
            for (int frame = 0; frame < 4 && material.mainTexture == standing; frame++)
            {
                ServiceHost.Step();
                GraphicsHost.RunFrame();
            }
            Assert.AreSame(target.FaceCamTexture, material.mainTexture, "the session's texture while it runs");
            return target;
        }

        [Test]
        public void TheFaceCamPreviewAndTextureTarget()
        {
            foreach (int idiom in new[] { 1, 0 })
            {
                ServiceHost.Configure("clipcastPlugin = result ClipcastIsRecordingSupported yes\nclipcastPlugin = result ClipcastGetUserInterfaceIdiom " + idiom + "\n");
                using (var console = new ConsoleCapture())
                {
                    Add<FaceCamPreviewSetup>("preview " + idiom);
                    GraphicsHost.RunFrame();
                    var order = new List<string>();
                    foreach (string line in console.Text.Split('\n'))
                    {
                        int at = line.IndexOf("Plugin call: ClipcastFaceCamSet", StringComparison.Ordinal);
                        if (at >= 0)
                            order.Add(line.Substring(at + "Plugin call: ClipcastFaceCamSet".Length).Trim());
                    }
                    string[] expected = idiom == 1
                        ? new[] { "PreviewSideWidth(96)", "PreviewBorderWidth(2)", "PreviewPositionX(24)", "PreviewPositionY(24)" }
                        : new[] { "PreviewSideWidth(64)", "PreviewBorderWidth(2)", "PreviewPositionX(16)", "PreviewPositionY(16)" };
                    Assert.GreaterOrEqual(order.Count, 9, string.Join("\n", order.ToArray()));
                    CollectionAssert.AreEqual(expected, order.GetRange(0, 4), "idiom " + idiom);
                    StringAssert.StartsWith("PreviewBorderColor(", order[4]);
                    CollectionAssert.AreEqual(new[] { "PreviewOrigin(3)", "PreviewScaleRetina(true)", "PreviewVisible(true)", "AudioOnly(false)" },
                                              order.GetRange(5, 4), "idiom " + idiom);
                }
            }

            Texture2D standing;
            FaceCamTextureTarget target = TargetInSession(out standing);
            Material material = target.targetMaterial;
            var shown = new RenderTexture(32, 32, 0);
            m_Made.Add(shown);
            Graphics.Blit(material.mainTexture, shown, material);
            RenderTexture.active = shown;
            byte[] upper = GraphicsHost.ReadPixels(16, 28, 1, 1);
            byte[] lower = GraphicsHost.ReadPixels(16, 4, 1, 1);
            RenderTexture.active = null;
            CollectionAssert.AreEqual(new byte[] { 255, 0, 255, 255 }, upper, "magenta above");
            CollectionAssert.AreEqual(new byte[] { 0, 255, 255, 255 }, lower, "cyan below");
            Clipcast.FaceCamStopSession();
            for (int frame = 0; frame < 4 && material.mainTexture != standing; frame++)
            {
                ServiceHost.Step();
                GraphicsHost.RunFrame();
            }
            Assert.AreSame(standing, material.mainTexture, "the material's own texture again");
        }

        // The target's texture is its own: destroyed with it in the middle of a session, it is
        // freed, the face cam is told to draw into no texture, and the material shows its own.
        [Test]
        public void ADestroyedTextureTargetFreesItsTextureAndTheFaceCamsTarget()
        {
            Texture2D standing;
            FaceCamTextureTarget target = TargetInSession(out standing);
            Material material = target.targetMaterial;
            Texture2D own = target.FaceCamTexture;
            try
            {
                using (var console = new ConsoleCapture())
                {
                    KorvaEngine.Object.DestroyImmediate(target.gameObject);
                    GraphicsHost.RunFrame();
                    CollectionAssert.AreEqual(new[] { "ClipcastFaceCamSetTargetTextureId(0)" },
                                              Calls(console.Text, "ClipcastFaceCamSetTargetTextureId"));
                }
                Assert.IsTrue(own == null, "the texture is destroyed with its target");
                Assert.AreSame(standing, material.mainTexture, "the material's own texture again");
            }
            finally
            {
                Clipcast.FaceCamStopSession();
                ServiceHost.Step();
            }
        }
    }
}
