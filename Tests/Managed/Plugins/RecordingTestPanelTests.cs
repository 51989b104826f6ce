using System.Collections.Generic;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The recording test panel's upload line, fed by the plugin object's upload payloads: each
    // upload event's text, the idle text again 2 s after a completed upload, and a status line the
    // scene destroyed while the panel listens (the other listeners still hear every event).
    [TestFixture]
    public class RecordingTestPanelTests
    {
        GameObject plugin;
        GameObject panelObject;
        readonly List<string> heard = new List<string>();

        [SetUp]
        public void MakeThePanel()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
            plugin = new GameObject("Clipcast payloads");
            plugin.AddComponent<Clipcast>();
            panelObject = new GameObject("Recording");
            panelObject.AddComponent<RecordingTestPanel>();
            heard.Clear();
            Clipcast.UploadDidStart += HeardStart;
            Clipcast.UploadDidProgress += HeardProgress;
            Clipcast.UploadDidComplete += HeardComplete;
        }

        [TearDown]
        public void Clean()
        {
            Clipcast.UploadDidStart -= HeardStart;
            Clipcast.UploadDidProgress -= HeardProgress;
            Clipcast.UploadDidComplete -= HeardComplete;
            KorvaEngine.Object.DestroyImmediate(panelObject);
            KorvaEngine.Object.DestroyImmediate(plugin);
        }

        void HeardStart(int id) { heard.Add("start " + id); }
        void HeardProgress(int id, float progress) { heard.Add("progress " + id); }
        void HeardComplete(int id) { heard.Add("complete " + id); }

        string Status()
        {
            return panelObject.GetComponent<RecordingTestPanel>().statusText.text;
        }

        void Upload()
        {
            plugin.SendMessage("ClipcastUploadDidStart", "{ \"videoId\":7 }");
            plugin.SendMessage("ClipcastUploadDidProgress", "{ \"videoId\":7,\"progress\":0.376 }");
            plugin.SendMessage("ClipcastUploadDidComplete", "{ \"videoId\":7 }");
        }

        [Test]
        public void TheUploadLineFollowsTheEventsAndIsIdleTwoSecondsAfterTheLast()
        {
            Assert.AreEqual("No upload", Status());
            plugin.SendMessage("ClipcastUploadDidStart", "{ \"videoId\":7 }");
            Assert.AreEqual("Upload 7 started", Status());
            plugin.SendMessage("ClipcastUploadDidProgress", "{ \"videoId\":7,\"progress\":0.376 }");
            Assert.AreEqual("Upload 7: 38%", Status());
            plugin.SendMessage("ClipcastUploadDidComplete", "{ \"videoId\":7 }");
            Assert.AreEqual("Upload 7 completed", Status());
            for (int frame = 0; frame < 18; frame++)
                GraphicsHost.RunFrame(0.1f);
            Assert.AreEqual("Upload 7 completed", Status(), "1.8 s on");
            for (int frame = 0; frame < 4; frame++)
                GraphicsHost.RunFrame(0.1f);
            Assert.AreEqual("No upload", Status(), "2.2 s on");
        }

        [Test]
        public void ADestroyedStatusLineLeavesTheEventsToTheOtherListeners()
        {
            RecordingTestPanel panel = panelObject.GetComponent<RecordingTestPanel>();
            KorvaEngine.Object.DestroyImmediate(panel.statusText.gameObject);
            using (var console = new ConsoleCapture())
            {
                Upload();
                GraphicsHost.RunFrame(2.5f);
                StringAssert.DoesNotContain("Exception", console.Text);
            }
            CollectionAssert.AreEqual(new[] { "start 7", "progress 7", "complete 7" }, heard);
        }
    }
}
