using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Threading;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The development request column against tools/GameServer (its calls log), and the hurdle
    // picker's loader and upload switch, in development data and outside it.
    [TestFixture]
    public class DebugPanelTests : GameFixture
    {
        LocalPeer peer;
        GameObject holder;

        protected override void BeforeEachTest()
        {
            ScriptHost.UseDevelopmentData(true);
        }

        [TearDown]
        public void Stop()
        {
            ScriptHost.UseDevelopmentData(false);
            if (holder != null)
                KorvaEngine.Object.DestroyImmediate(holder);
            holder = null;
            if (peer != null)
                peer.Dispose();
            peer = null;
            PlayerData.Discard();
            HurdleObjectLoader.GetInstance().Show(-1);
            PlayLogRecorder.GetInstance().ResetLog();
        }

        void Connect()
        {
            string folder = Path.Combine(Path.GetTempPath(), "korva-debug-panels-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(folder);
            string path = Path.Combine(folder, "scenario.json");
            File.WriteAllText(path, "{\"accounts\": {\"dev\": {\"userId\": 41}}}");
            peer = new LocalPeer("GameServer/game_server.py", "--game \"" + path + "\" --calls-log {folder}/calls.log");
            Directory.Delete(folder, true);
            PlayerData.Discard();
            PlayerData.GetInstance().loginId = "dev";
            holder = new GameObject("server connection");
            ServerConnectionManager manager = holder.AddComponent<ServerConnectionManager>();
            manager.Connect("127.0.0.1", (ushort)peer.Port);
            Until(manager.IsLoggedIn, "the login");
        }

        static void Until(Func<bool> condition, string what)
        {
            System.Diagnostics.Stopwatch clock = System.Diagnostics.Stopwatch.StartNew();
            while (!condition())
            {
                Assert.Less(clock.Elapsed.TotalSeconds, 20.0, "waiting for " + what);
                Thread.Sleep(2);
                RunFrame(FrameSeconds);
            }
        }

        List<string> Requests()
        {
            return peer.Lines("calls.log").Where(line => line.Contains("\"rmi\": 30")).ToList();
        }

        [Test]
        public void EachRowSendsItsRequestWithTheTestValues()
        {
            Connect();
            RequestTestPanel panel = Make("requests").AddComponent<RequestTestPanel>();
            Assert.IsTrue(panel.enabled, "on in development data");
            int before = Requests().Count;
            string[] expected = {
                "\"rmi\": 3026, \"args\": [1]",
                "\"rmi\": 3027, \"args\": [\"testfrnd1\", 220]",
                "\"rmi\": 3028, \"args\": [\"testfrnd1\", 220]",
                "\"rmi\": 3029, \"args\": [\"testfrnd2\"]",
                "\"rmi\": 3030, \"args\": [\"testfrnd2\"]",
            };
            for (int row = 0; row < expected.Length; ++row)
            {
                panel.Send(row);
                int count = before + row + 1;
                Until(() => Requests().Count >= count, "request of row " + row);
                StringAssert.Contains(expected[row], Requests()[count - 1], "row " + row);
            }
        }

        [Test]
        public void APickedHurdleIsShownAndItsGameNeverUploaded()
        {
            HurdlePicker picker = Make("picker").AddComponent<HurdlePicker>();
            PlayLogRecorder.GetInstance().ResetLog();
            using (var console = new ConsoleCapture())
            {
                picker.Pick(5);
                StringAssert.Contains("HurdlePicker: hurdle 5", console.Text);
            }
            Assert.AreEqual(5, HurdleObjectLoader.GetInstance().CurrentType);
            Assert.IsTrue(PlayLogRecorder.GetInstance().UploadDisabled, "uploads off");
            picker.Pick(5);
            Assert.AreEqual(5, HurdleObjectLoader.GetInstance().CurrentType, "the same hurdle again keeps it");
            Assert.IsTrue(PlayLogRecorder.GetInstance().UploadDisabled);
            // (hurdle asked for, type shown after): outside the 24 nothing changes.
            int[,] cases = { { 24, 5 }, { -1, 5 }, { 23, 23 }, { 0, 0 } };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                picker.Pick(cases[i, 0]);
                Assert.AreEqual(cases[i, 1], HurdleObjectLoader.GetInstance().CurrentType, "pick " + cases[i, 0]);
            }
        }
    
        [Test]
        public void OutsideDevelopmentDataThePanelsSwitchOffAndDoNothing()
        {
            Connect();
            ScriptHost.UseDevelopmentData(false);
            int before = Requests().Count;
            GameObject panels = Make("panels");
            RequestTestPanel requests;
            HurdlePicker picker;
            using (var console = new ConsoleCapture())
            {
                requests = panels.AddComponent<RequestTestPanel>();
                picker = panels.AddComponent<HurdlePicker>();
                StringAssert.Contains("RequestTestPanel on panels is a development panel: off outside development data", console.Text);
            }
            Assert.IsFalse(requests.enabled);
            Assert.IsFalse(picker.enabled);
            Assert.IsFalse(panels.AddComponent<ReloadLevelButton>().enabled);
            Assert.IsFalse(panels.AddComponent<IdleTestButton>().enabled);
            for (int row = 0; row < 5; ++row)
                requests.Send(row);
            picker.Pick(5);
            for (int i = 0; i < 20; ++i)
            {
                Thread.Sleep(5);
                RunFrame(FrameSeconds);
            }
            Assert.AreEqual(before, Requests().Count, "nothing sent");
            Assert.AreEqual(-1, HurdleObjectLoader.GetInstance().CurrentType, "no hurdle");
            Assert.IsFalse(PlayLogRecorder.GetInstance().UploadDisabled);
        }
    }
}
