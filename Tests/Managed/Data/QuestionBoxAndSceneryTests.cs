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
    // The question boxes the server places (table from Python), shown on the lane's box and opened
    // with their kind's sound a second of game time later; and the stage scenery loader's refusals.
    [TestFixture]
    public class QuestionBoxAndSceneryTests : GameFixture
    {
        readonly TableFiles m_Tables = new TableFiles();
        readonly List<string> m_Log = new List<string>();
        string m_Folder;
        LocalPeer m_Peer;

        protected override void BeforeEachTest()
        {
            SetupFile.Use(SetupFile.Standard());
            m_Folder = TestPreferences.Use("korva-boxes-");
            m_Log.Clear();
            Application.RegisterLogCallback((text, trace, type) => m_Log.Add(text));
        }

        [TearDown]
        public void CloseBoxes()
        {
            Application.RegisterLogCallback(null);
            m_Tables.Remove();
            DestroyMade();
            if (m_Peer != null)
                m_Peer.Dispose();
            m_Peer = null;
            TestPreferences.Release(m_Folder);
        }

        AudioClip Tone(string name)
        {
            int samples = 44100 / 2;
            AudioClip clip = AudioClip.CreateUserClip(name, samples, 1, 44100, false, false);
            var data = new float[samples];
            for (int i = 0; i < samples; ++i)
                data[i] = 0.5f * Mathf.Sin(2f * Mathf.PI * 440f * i / 44100f);
            clip.SetData(data, 0);
            return Keep(clip);
        }

        [Test]
        public void PlacedBoxesShowForTheirKeyAndAnOpenedOneSoundsASecondLater()
        {
            m_Tables.Write(QuestionBoxTable.TableFile, TableFiles.Rows(
                "<id>5</id><value1>0</value1><value2>2</value2><amount>300</amount>",
                "<id>6</id><value1>9</value1>",
                "<id>7</id>",
                "<id>5</id><value1>3</value1>"));
            QuestionBoxTable.GetInstance().Load();
            Assert.AreEqual(300L, QuestionBoxTable.GetInstance().Find(5).amount, "the first of a repeated id stays");
            Assert.AreEqual(-1, QuestionBoxTable.GetInstance().Find(7).value1);

            SoundManager sound = Make("sound").AddComponent<SoundManager>();
            GameObject laneBox = Make("lane box");
            LaneQuestionBox box = laneBox.AddComponent<LaneQuestionBox>();
            GameObject holder = Make("boxes");
            holder.SetActive(false);
            QuestionBoxController controller = holder.AddComponent<QuestionBoxController>();
            controller.box = box;
            controller.firstClip = Tone("first");
            controller.secondClip = Tone("second");
            holder.SetActive(true);
            Assert.AreSame(controller, QuestionBoxController.GetInstance());
            Assert.IsFalse(laneBox.activeSelf, "hidden on waking");

            controller.SetBoxes(new Dictionary<byte, int> { { 1, 5 }, { 2, 6 }, { 3, 99 } });
            Assert.IsNull(controller.GetBox(3), "an unknown box is an empty placement");
            PlayerData.GetInstance().money = 0;
            controller.ShowFor(1, true);
            Assert.IsFalse(laneBox.activeSelf, "a new player never sees a box");
            PlayerData.GetInstance().money = 10;
            controller.ShowFor(1, true);
            Assert.IsTrue(laneBox.activeSelf);
            Assert.AreEqual(1, box.Reward.id);
            Assert.AreEqual(0, box.Reward.Kind);
            controller.ShowFor(1, false);
            Assert.IsFalse(laneBox.activeSelf, "not wanted");
            controller.ShowFor(3, true);
            Assert.IsFalse(laneBox.activeSelf, "nothing stored");
            controller.ShowFor(4, true);
            Assert.IsFalse(laneBox.activeSelf, "no key");

            // The game server peer hears the opened box.
            string scenario = Path.Combine(m_Folder, "scenario.json");
            File.WriteAllText(scenario, "{\"accounts\": {\"alice\": {\"userId\": 11}}}");
            m_Peer = new LocalPeer("GameServer/game_server.py", "--game \"" + scenario + "\" --calls-log {folder}/calls.log");
            PlayerData.GetInstance().loginId = "alice";
            var connection = Make("server connection").AddComponent<ServerConnectionManager>();
            connection.Connect("127.0.0.1", (ushort)m_Peer.Port);
            var clock = System.Diagnostics.Stopwatch.StartNew();
            while (!connection.IsLoggedIn())
            {
                Assert.Less(clock.Elapsed.TotalSeconds, 20.0, "waiting for the login");
                Thread.Sleep(2);
                GraphicsHost.RenderFrame(FrameSeconds);
            }
            controller.ShowFor(1, true);
            controller.Collect(box.Reward);
            Assert.IsFalse(sound.IsPlaying(controller.secondClip));
            Func<bool> reported = () => m_Peer.Lines("calls.log").Any(line => line.Contains("\"rmi\": 3047, \"args\": [1]"));
            int frames = 0;
            while (!reported())
            {
                Assert.Less(clock.Elapsed.TotalSeconds, 20.0, "waiting for the report");
                Thread.Sleep(2);
                GraphicsHost.RunFrame(0f);
                ++frames;
            }
            RunFrames(54);
            Assert.IsFalse(sound.IsPlaying(controller.secondClip), "not before the second (" + frames + " frames of no time to the report)");
            RunFrames(10);
            Assert.IsTrue(sound.IsPlaying(controller.secondClip), "kind 0: the second clip");
            Assert.IsFalse(sound.IsPlaying(controller.firstClip));
            controller.OnBoxOpened(new QuestionBoxReward(2, controller.GetBox(2)));
            RunFrames(70);
            Assert.AreEqual(2, controller.GetOpenedCount(), "a kind outside 0 to 4 is still recorded");
            Assert.IsFalse(sound.IsPlaying(controller.firstClip));
            controller.ClearOpened();
            Assert.AreEqual(0, controller.GetOpenedCount());
        }

        // A bonus box (kind 4) marks the player throwing when it opens; other kinds mark no one.
        [Test]
        public void ABonusBoxMarksTheCurrentThrower()
        {
            m_Tables.Write(QuestionBoxTable.TableFile, TableFiles.Rows(
                "<id>5</id><value1>4</value1><amount>1</amount>",
                "<id>6</id><value1>0</value1><amount>1</amount>"));
            QuestionBoxTable.GetInstance().Load();
            TurnController turns = Make("turns").AddComponent<TurnController>();
            GameSession first = turns.AddOrUpdatePlayer(false, "alice", 11, 1, 0, "alice", 0, "", 0, 0, 0, 0, 0, 0, 0, false, "",
                                                        false, 0, 0);
            GameSession second = turns.AddOrUpdatePlayer(false, "bob", 12, 1, 0, "bob", 0, "", 0, 0, 0, 0, 0, 0, 0, false, "",
                                                         false, 0, 0);
            QuestionBoxController controller = Make("boxes").AddComponent<QuestionBoxController>();
            controller.SetBoxes(new Dictionary<byte, int> { { 1, 5 }, { 2, 6 } });

            turns.CurrentIndex = 1;
            controller.OnBoxOpened(new QuestionBoxReward(2, controller.GetBox(2)));
            Assert.IsFalse(second.Bonus, "kind 0 is no bonus");
            controller.OnBoxOpened(new QuestionBoxReward(1, controller.GetBox(1)));
            Assert.IsTrue(second.Bonus, "the thrower opened the bonus box");
            Assert.IsFalse(first.Bonus, "the player waiting is not marked");
        }

        [Test]
        public void TheSceneryLoaderKeepsTheSceneryForTheSameOrAMissingPrefab()
        {
            GameObject lane = Make("lane_wood");
            lane.AddComponent<StageScenery>();
            var shown = new List<StageScenery>();
            System.Action<StageScenery> heard = scenery => shown.Add(scenery);
            StageSceneLoader.onSceneryShown += heard;
            try
            {
                StageSceneLoader loader = Make("loader").AddComponent<StageSceneLoader>();
                Assert.AreSame(loader, StageSceneLoader.GetInstance());
                Assert.AreEqual("lane_wood", loader.GetCurrentName());
                Assert.AreEqual(1, shown.Count, "the scene's scenery is handed on");
                loader.SetRequestedScenery("lane_wood");
                Assert.IsTrue(StageSceneLoader.IsLoading);
                RunFrames(2);
                Assert.IsFalse(StageSceneLoader.IsLoading, "the current scenery again loads nothing");
                Assert.AreSame(lane, loader.GetCurrentObject());
                loader.SetRequestedScenery("no_such_lane");
                RunFrames(2);
                Assert.IsFalse(StageSceneLoader.IsLoading, "a missing prefab does not hold the match start");
                Assert.IsTrue(m_Log.Exists(line => line.Contains("no scenery prefab " + StageSceneLoader.PrefabFolder + "no_such_lane")));
                Assert.AreSame(lane, loader.GetCurrentObject(), "the old scenery stays");
                Assert.IsTrue(lane.activeSelf);
                loader.SetRequestedScenery("also_missing");
                RunFrames(2);
                Assert.IsTrue(m_Log.Exists(line => line.Contains("also_missing")), "later requests are still served");
                Assert.AreEqual(1, shown.Count);
            }
            finally
            {
                StageSceneLoader.onSceneryShown -= heard;
            }
        }
    }
}
