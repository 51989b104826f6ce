using System;
using System.Collections.Generic;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The recording test-button column on the plugin object the settings make, driven by the
    // host's touches on its 960 x 640 screen (scale 1: the column's buttons are 220 x 64 from
    // (34, 32) in GUI pixels, 72 apart).
    [TestFixture]
    public class RecordingTestButtonsTests
    {
        ClipcastClientConfig m_Config;
        Texture2D m_Atlas;

        [SetUp]
        public void MakeThePluginObject()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
            Assert.IsTrue(GraphicsHost.SetTouches(new float[0]));
            m_Config = ScriptableObject.CreateInstance<ClipcastClientConfig>();
            m_Config.enabled = true;
            m_Config.testButtonsEnabled = true;
            m_Atlas = new Texture2D(256, 256);
            ScriptHost.AddResource(Clipcast.ConfigPath, m_Config);
            ScriptHost.AddResource(Clipcast.TestButtonAtlasPath, m_Atlas);
        }

        [TearDown]
        public void Clean()
        {
            GraphicsHost.SetTouches(new float[0]);
            KorvaEngine.Object.DestroyImmediate(GameObject.Find("Clipcast"));
            KorvaEngine.Object.DestroyImmediate(m_Config);
            KorvaEngine.Object.DestroyImmediate(m_Atlas);
            ServiceHost.Configure("");
        }

        RecordingTestButtons Column(string settings)
        {
            ServiceHost.Configure(settings);
            Assert.IsNotNull(Clipcast.GetInstance());
            var column = GameObject.Find("Clipcast").GetComponent<RecordingTestButtons>();
            Assert.IsNotNull(column, "the settings' test buttons join the plugin object");
            Assert.AreSame(m_Atlas, column.atlasTexture);
            GraphicsHost.RenderFrame();
            return column;
        }

        static string Names(RecordingTestButtons column)
        {
            var names = new List<string>();
            foreach (OverlayButton button in column.VisibleButtons)
            {
                if (button == column.StartButton) names.Add("start");
                else if (button == column.StopButton) names.Add("stop");
                else if (button == column.OpenHubButton) names.Add("open-hub");
                else if (button == column.ShareButton) names.Add("share");
                else if (button == column.PlayLastButton) names.Add("play-last");
                else if (button == column.FaceCamToggle) names.Add("toggle");
            }
            return string.Join(", ", names.ToArray());
        }

        // A touch's phase at a GUI point (y down from the top).
        static void Touch(int phase, float guiX, float guiY)
        {
            Assert.IsTrue(GraphicsHost.SetTouches(new[] { 0f, phase, guiX, Screen.height - guiY }));
            GraphicsHost.RunFrame();
            Assert.IsTrue(GraphicsHost.SetTouches(new float[0]));
        }

        static int Count(string log, string call)
        {
            return log.Split(new[] { "Plugin call: " + call + "(" }, StringSplitOptions.None).Length - 1;
        }

        [Test]
        public void TheScaleHalvesOnSmallScreensAndTheTabletOne()
        {
            var cases = new[] { new { W = 480, H = 320, Scale = 0.5f }, new { W = 1024, H = 768, Scale = 0.5f }, new { W = 768, H = 1024, Scale = 0.5f },
                                new { W = 960, H = 640, Scale = 1f }, new { W = 2048, H = 1536, Scale = 1f }, new { W = 639, H = 2, Scale = 0.5f },
                                new { W = 640, H = 480, Scale = 1f } };
            foreach (var c in cases)
                Assert.AreEqual(c.Scale, RecordingTestButtons.ComputeScale(c.W, c.H), c.W + " x " + c.H);
            var region = new AtlasRegion(256, 9, 0, 169, 0.5f);
            Assert.AreEqual(new Rect(2, 171, 128, 4.5f), region.sizeRect);
            Assert.AreEqual(new Rect(2f / 256, 1f - 180f / 256, 1f, 9f / 256), region.texCoords);
            region.FlipVertically();
            Assert.AreEqual(new Rect(2f / 256, 1f - 171f / 256, 1f, -9f / 256), region.texCoords);
        }

        [Test]
        public void TouchesDriveTheColumnThroughARecording()
        {
            RecordingTestButtons column = Column(
                "clipcastPlugin = result ClipcastIsRecordingSupported yes\n" +
                "clipcastPlugin = answer ClipcastStartRecording 1 ClipcastRecordingStarted\n" +
                "clipcastPlugin = answer ClipcastStopRecording 1 ClipcastRecordingStopped\n");
            Assert.AreEqual(new Vector2(16, 16), column.Offset);
            Assert.AreEqual("start, open-hub, toggle", Names(column));
            Assert.AreEqual(new Rect(18, 16, 220, 64), column.StartButton.screenRect);
            using (var console = new ConsoleCapture())
            {
                Touch(0, 600, 400);
                Touch(3, 100, 60);
                for (int frame = 0; frame < 3; frame++)
                {
                    ServiceHost.Step();
                    GraphicsHost.RenderFrame();
                }
                Assert.AreEqual(1, Count(console.Text, "ClipcastStartRecording"), "begun outside, ended on start");
            }
            Assert.AreEqual("stop, open-hub", Names(column));
            using (var console = new ConsoleCapture())
            {
                Touch(0, 100, 60);
                Touch(3, 100, 60);
                Touch(0, 100, 132);
                Touch(3, 100, 132);
                for (int frame = 0; frame < 3; frame++)
                {
                    ServiceHost.Step();
                    GraphicsHost.RenderFrame();
                }
                Assert.AreEqual(1, Count(console.Text, "ClipcastStopRecording"));
                Assert.AreEqual(1, Count(console.Text, "ClipcastShow"), "the second button opens the hub");
            }
            Assert.AreEqual("start, open-hub, share, play-last, toggle", Names(column));
            GameObject.Find("Clipcast").SendMessage("ClipcastRecordingStopped", "");
            Assert.AreEqual("start, open-hub, share, play-last, toggle", Names(column), "a second stop duplicates nothing");
        }

        [Test]
        public void DisabledButtonsAreOnlyDrawnFadedAndTheToggleAsksForPermission()
        {
            RecordingTestButtons column = Column("clipcastPlugin = answer ClipcastFaceCamRequestRecordingPermission 1 ClipcastFaceCamRecordingPermission { \"granted\":1 }\n");
            Assert.IsFalse(column.StartButton.enabled, "recording is not supported");
            using (var console = new ConsoleCapture())
            {
                Touch(0, 100, 60);
                Touch(3, 100, 60);
                Assert.AreEqual(1, Count(console.Text, "ClipcastStartRecording"), "a disabled button still runs on touch");
            }
            GameObject.Find("Clipcast").SendMessage("ClipcastReadyForRecording", "{ \"enabled\":1 }");
            Assert.IsTrue(column.StartButton.enabled && column.StopButton.enabled);
            using (var console = new ConsoleCapture())
            {
                Touch(0, 100, 204);
                Touch(3, 100, 204);
                for (int frame = 0; frame < 3; frame++)
                {
                    ServiceHost.Step();
                    GraphicsHost.RenderFrame();
                }
                string log = console.Text;
                Assert.AreEqual(1, Count(log, "ClipcastFaceCamRequestRecordingPermission"), "the toggle asks first");
                Assert.AreEqual(1, Count(log, "ClipcastFaceCamStartSession"), "and starts the session once allowed");
            }
            Assert.IsTrue(column.FaceCamToggle.on);
            using (var console = new ConsoleCapture())
            {
                Touch(0, 100, 204);
                Touch(3, 100, 204);
                Assert.AreEqual(1, Count(console.Text, "ClipcastFaceCamStopSession"), "with permission the toggle stops the running session");
            }
            Assert.IsFalse(column.FaceCamToggle.on);
        }
    }
}
