using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The game's stage play phase (not the phase manager tests' stand-in) on a bare lane (pins
    // without physics, their flags set by the test), offline: each throw is counted by the phase
    // itself. The second frame's hurdle row (written scrambled by Python) gives 6 pins to a rack
    // of 10, so a roll of 8 there is one the score sheet refuses.
    [TestFixture]
    public class StagePlayPhaseTests : GameFixture
    {
        const int LocalId = 11;
        const int HurdleId = 41;
        readonly List<string> m_Written = new List<string>();
        TurnController m_Turns;
        InGameItemController m_Items;
        PinDeck m_Deck;
        global::StagePlayPhase m_Play;

        protected override void BeforeEachTest()
        {
            SetupFile.Use(SetupFile.Standard());
        }

        [TearDown]
        public void ClearStage()
        {
            foreach (Type made in new[] { typeof(StageSceneLoader), typeof(WWWManager) })
            {
                var component = (Component)KorvaEngine.Object.FindObjectOfType(made);
                if (component != null)
                    KorvaEngine.Object.DestroyImmediate(component.gameObject);
            }
            foreach (string path in m_Written)
                File.Delete(path);
            m_Written.Clear();
            HurdleInfoManager.GetInstance().LoadTables();
            HurdleManager.GetInstance().Reset();
            PlayerData.Discard();
            PlayLogRecorder.GetInstance().ResetLog();
            StageSelection.GetInstance().frameCount = 10;
            // The runner calls one tear-down, the first by name: the base's goes here.
            DestroyMade();
        }

        PinDeck MakeDeck(int pins)
        {
            PinDeck deck = Make("deck").AddComponent<PinDeck>();
            GameObject layoutObject = Make("layout");
            layoutObject.transform.parent = deck.transform;
            PinLayout layout = layoutObject.AddComponent<PinLayout>();
            layout.Pins = new Pin[pins];
            for (int p = 0; p < pins; ++p)
            {
                GameObject pinObject = Make("pin " + p);
                pinObject.transform.parent = layoutObject.transform;
                pinObject.transform.localPosition = new Vector3(p * 0.3f, 0f, -18f);
                layout.Pins[p] = pinObject.AddComponent<Pin>();
            }
            deck.Layouts = new[] { layout };
            return deck;
        }

        void StartStage(int frames)
        {
            string path = SetupFile.WriteTable(HurdleInfoManager.TableFile,
                "<Table>\n<Row><id>" + HurdleId + "</id><type>0</type><rack>0</rack><pins>6</pins></Row>\n</Table>\n");
            m_Written.Add(path);
            HurdleInfoManager.GetInstance().LoadTables();
            Assert.IsNotNull(HurdleInfoManager.GetInstance().Get(HurdleId), "the oracle's hurdle row");
            HurdleManager.GetInstance().SetFrameHurdles(new Dictionary<int, int> { { 2, HurdleId } });

            PlayerData.Discard();
            PlayerData player = PlayerData.GetInstance();
            player.loginId = "alice";
            player.userId = LocalId;
            player.hintCountInGame = 5;
            StageSelection.GetInstance().frameCount = frames;

            Make("server connection").AddComponent<ServerConnectionManager>();
            m_Turns = Make("turns").AddComponent<TurnController>();
            m_Items = Make("record").AddComponent<InGameItemController>();
            m_Deck = MakeDeck(10);
            GameObject ballObject = Make("ball", typeof(Rigidbody), typeof(SphereCollider));
            Ball ball = ballObject.AddComponent<Ball>();
            ThrowSynchronizer sync = Make("sync").AddComponent<ThrowSynchronizer>();
            sync.ball = ball;
            sync.ballPlayer = ballObject.AddComponent<BodySamplePlayer>();
            sync.pinPlayers = m_Deck.Layouts[0].Pins.Select(pin => pin.gameObject.AddComponent<BodySamplePlayer>()).ToArray();
            m_Play = Make("play").AddComponent<global::StagePlayPhase>();
            m_Play.ball = ball;
            m_Play.deck = m_Deck;
            m_Play.laneCamera = Make("camera", typeof(Camera)).AddComponent<LaneCamera>();
            m_Play.throwSync = sync;
            RunFrame(FrameSeconds);

            MatchReadyPhase.RegisterLocalPlayer(m_Turns, 0).StartGame(0);
            m_Play.OnPhaseEnter();
        }

        // Knocks the first `count` shown pins and lets the phase count the throw.
        void Throw(int count)
        {
            Assert.IsTrue(m_Play.IsTurnActive(), "a turn to throw in");
            foreach (Pin pin in m_Deck.CurrentPins.Where(pin => pin.IsShown()).Take(count))
                pin.SetFallen(true);
            m_Play.FinishThrow();
        }

        GameSession Local() { return m_Turns.FindById(LocalId); }

        // A roll the sheet refuses is no roll: the game's counts and the saved strike total keep
        // the first frame's strike once, and the player throws again at the rack the refused throw
        // started from.
        [Test]
        public void ARefusedRollIsNotCountedAndTheThrowIsTakenAgain()
        {
            StartStage(2);
            int strikeTotal = PlayRecord.GetInstance().strikeTotal;
            Throw(10);
            Assert.AreEqual(2, Local().GetFrameNumber());
            Assert.AreEqual(6, Local().Sheet.CurrentFrame().PinCount, "the hurdle's pins");
            Throw(8);
            Assert.AreEqual(new[] { 10 }, Local().Sheet.GetFrames().SelectMany(f => f.Rolls).Select(r => r.Pins).ToArray());
            Assert.AreEqual(1, m_Items.GetRollCounter());
            Assert.AreEqual(1, m_Items.GetStrikes());
            Assert.AreEqual(1, m_Items.GetStrikeStreak(), "the streak goes on");
            Assert.AreEqual(strikeTotal + 1, PlayRecord.GetInstance().strikeTotal);
            Assert.IsTrue(m_Play.IsTurnActive(), "the throw is taken again");
            Assert.AreEqual(10, m_Deck.CountStanding(), "at the rack it started from");

            Throw(4);
            Throw(1);
            Assert.AreEqual(new[] { 10, 4, 1 }, Local().Sheet.GetFrames().SelectMany(f => f.Rolls).Select(r => r.Pins).ToArray());
            Assert.AreEqual(3, m_Items.GetRollCounter());
            Assert.AreEqual(20, Local().Sheet.Total, "15 (10 + 4 + 1), then 5 (4 + 1)");
            Assert.IsFalse(m_Play.IsTurnActive(), "the last frame is complete: the server ends the game");
        }
    }
}
