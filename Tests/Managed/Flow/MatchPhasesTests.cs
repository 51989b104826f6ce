using System;
using System.Collections.Generic;
using System.Linq;
using System.Text.RegularExpressions;
using System.Threading;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The three match phases through the connection manager against tools/GameServer in its
    // game mode with a recorded opponent and the peer's scorer refereeing a two-frame match, read
    // from the peer's calls log: the ready phase's random match request and ready request; in
    // play, rolls reach the sheets only through 4015, 4016 naming the thrower gives the next roll
    // of the frame, another player's late result is dropped, the opponent's turn is replayed and
    // scored by the server, the status request follows 2.0 s after its answer; 4017 leads to the
    // result phase with the server's winner and chips; a rematch pressed twice sends 3006 once and
    // the server's new game starts phase 5 again.
    [TestFixture]
    public class MatchPhasesTests : ServerPhaseFixture
    {
        const int OpponentId = 77;
        InGameItemController m_Items;

        protected override void PutBackPhaseState()
        {
            PlayLogRecorder.GetInstance().ResetLog();
        }

        // Waits in real time, without frames, for the peer's log.
        void WaitForLog(Func<bool> condition, string what)
        {
            var clock = System.Diagnostics.Stopwatch.StartNew();
            while (!condition())
            {
                Assert.Less(clock.Elapsed.TotalSeconds, 20.0, "waiting for " + what);
                Thread.Sleep(5);
            }
        }

        // status: what the peer answers to 3050 ("null": nothing); without the recorded opponent
        // a match request waits.
        static string Scenario(string status, bool withOpponent)
        {
            // Opponent: a strike in frame 1; 7 then 2 in frame 2.
            string ball = "\"ball\": [[0.0, 0, 20, 1800], [0.2, 0, 20, 1500], [0.4, 0, 20, 1200]]";
            string pins = "\"pins\": [[0.1, [[0, 20, -100, 0, 0, 0], [30, 20, -110, 0, 0, 0]]]]";
            string opponent = " \"opponent\": {\"login\": \"recorded\", \"userId\": 77, \"name\": \"Rec\", \"money\": 1000," +
                              " \"thinkMs\": 20, \"settleMs\": 100, \"throws\": [" +
                              "{\"down\": [0,1,2,3,4,5,6,7,8,9], " + ball + ", " + pins + "}," +
                              "{\"down\": [0,1,2,3,4,5,6], " + ball + "}, {\"down\": [7,8]}]},";
            return "{\"accounts\": {\"alice\": {\"userId\": 11, \"name\": \"Alice\", \"money\": 1000}}," +
                   (withOpponent ? opponent : "") +
                   " \"frames\": {\"2\": 2}, \"status\": " + status + ", \"start\": {\"fee\": 100, \"value\": 100}}";
        }

        GameObject MakeButton(string name)
        {
            return Make(name, typeof(BoxCollider));
        }

        void StartGame(string status = "123", bool withOpponent = true)
        {
            StartPeer("korva-match-", Scenario(status, withOpponent));
            SetUpLocalPlayer();
            StageSelection.GetInstance().selectedStageId = 2;
            StageSelection.GetInstance().frameCount = 2;
            GameModeState.GetInstance().mode = 0;

            MakeServerAndTurns();
            m_Items = Make("record").AddComponent<InGameItemController>();
            Make("boot").AddComponent<BootPhase>();
            Make("lobby").AddComponent<LobbyPhase>();
            Make("ready").AddComponent<MatchReadyPhase>();
            Make("play").AddComponent<MatchPlayPhase>();
            GameObject resultObject = Make("result");
            MatchResultPhase result = resultObject.AddComponent<MatchResultPhase>();
            result.rematchButton = MakeButton("rematch");
            result.newOpponentButton = MakeButton("new opponent");
            result.leaveButton = MakeButton("leave");
            StartPhasesAndLogIn();
        }

        GameSession Local() { return m_Turns.FindById(LocalId); }
        GameSession Opponent() { return m_Turns.FindById(OpponentId); }
        MatchPlayPhase Play() { return (MatchPlayPhase)m_Phases.GetPhase((int)CommonDefine.Phase.MatchPlay); }

        static int Rolls(GameSession session)
        {
            return session.Sheet.GetFrames().Sum(frame => frame.Rolls.Count);
        }

        // The local throw is evaluated as its 2.2 s after the ball's run would: reported, not scored.
        void ThrowLocal(int rollsBefore)
        {
            RunFramesUntil(() => Play().IsTurnActive() && Play().GetCurrent() == Local(), "the local turn");
            int reports = Requests(3011).Count;
            Play().FinishThrow();
            Assert.AreEqual(rollsBefore, Rolls(Local()), "the phase never adds the local roll by itself");
            RunFramesUntil(() => Rolls(Local()) == rollsBefore + 1, "the local roll through 4015");
            Assert.AreEqual(reports + 1, Requests(3011).Count);
            StringAssert.Contains("\"args\": [11, 0, 0, 0, [], false]", Requests(3011).Last());
        }

        [Test]
        public void ARecordedOpponentsMatchIsPlayedAsTheServerRefereesItAndARematchStartsOnce()
        {
            StartGame();
            m_Phases.ChangePhase((int)CommonDefine.Phase.MatchReady);
            RunFramesUntil(() => Phase() == (int)CommonDefine.Phase.MatchPlay, "the game's start");
            StringAssert.Contains("\"args\": [0, 2, true, false]", Requests(3003).Single(), "a random match on stage 2");
            Assert.AreEqual(1, Requests(3007).Count, "ready once");
            Assert.AreEqual(new[] { LocalId, OpponentId }, m_Turns.GetTurnOrder().Select(s => s.UserId).ToArray());
            Assert.AreSame(Local(), Play().GetCurrent(), "the local player throws first");

            // The first status answer; the next request goes 2.0 s of game time after it.
            RunFramesUntil(() => Opponent().StatusValue == 123, "the first status answer");
            Assert.AreEqual(1, Requests(3050).Count);
            StringAssert.Contains("\"args\": [[11, 77]]", Requests(3050).Single());
            for (int frame = 0; frame < 114; ++frame)
                RunFrame(FrameSeconds);
            Thread.Sleep(300);
            Assert.AreEqual(1, Requests(3050).Count, "no request within 1.9 s of the answer");
            for (int frame = 0; frame < 8; ++frame)
                RunFrame(FrameSeconds);
            WaitForLog(() => Requests(3050).Count == 2, "the request 2.0 s after the answer");

            // A late result of the player who does not throw now is dropped.
            m_Server.onPinStates(OpponentId, 5, 5, new bool[10], false);
            Assert.AreEqual(0, Rolls(Local()));
            Assert.AreEqual(0, Rolls(Opponent()));

            ThrowLocal(0);
            // 4016 named the local player again: the frame's second roll.
            ThrowLocal(1);
            Assert.AreEqual(1, Local().GetFrameNumber());
            Assert.IsTrue(Local().IsCurrentFrameComplete());

            // The opponent's turn, replayed and scored by the server: a strike.
            RunFramesUntil(() => Rolls(Opponent()) == 1, "the opponent's strike");
            Assert.AreEqual(1, Opponent().GetFrameNumber());
            Assert.AreEqual(10, Opponent().Sheet.GetFrames()[0].Rolls[0].Pins);
            Assert.AreEqual(3, m_Peer.Lines("calls.log").Count(line => line.Contains("\"sent\": 4054,")));

            ThrowLocal(2);
            ThrowLocal(3);
            RunFramesUntil(() => Phase() == (int)CommonDefine.Phase.MatchResult, "the game's end and the result phase");
            Assert.AreEqual(new[] { 10, 7, 2 }, Opponent().Sheet.GetFrames().SelectMany(f => f.Rolls).Select(r => r.Pins).ToArray());
            Assert.AreEqual(28, Opponent().Sheet.Total, "10 + 7 + 2, then 7 + 2");
            Assert.AreEqual(0, Local().Sheet.Total);
            Assert.AreEqual(OpponentId, m_Items.winnerId);
            Assert.IsTrue(m_Items.IsOpponentWinner());
            Assert.IsTrue(m_Items.completed);
            Assert.AreEqual(6, m_Server.GetMatchState());
            string end = m_Peer.Lines("calls.log").Last(line => line.Contains("\"sent\": 4017,"));
            StringAssert.Contains("\"args\": [0, 77, 100]", end);
            Assert.AreEqual(900, PlayerData.GetInstance().money, "the server's 4018: the fee lost");

            // Rematch, pressed twice.
            var result = (MatchResultPhase)m_Phases.GetPhase((int)CommonDefine.Phase.MatchResult);
            Assert.IsTrue(result.rematchButton.activeSelf);
            Assert.IsFalse(result.newOpponentButton.activeSelf);
            UIEventListener.Get(result.rematchButton).onClick(result.rematchButton);
            UIEventListener.Get(result.rematchButton).onClick(result.rematchButton);
            RunFramesUntil(() => Phase() == (int)CommonDefine.Phase.MatchPlay, "the rematch's start");
            Assert.AreEqual(2, Play().GetEnterCount());
            Assert.AreEqual(1, Requests(3006).Count, "the rematch request once");
            Assert.AreEqual(2, Requests(3007).Count);
            Assert.AreEqual(0, Rolls(Local()), "a new sheet");
        }
        // The server's result of the local strike arrives twice: the sheet refuses the second, and
        // neither the game's counts nor the saved strike total take it.
        [Test]
        public void ARepeatedResultIsNotCountedAgain()
        {
            StartGame();
            m_Phases.ChangePhase((int)CommonDefine.Phase.MatchReady);
            RunFramesUntil(() => Phase() == (int)CommonDefine.Phase.MatchPlay && Play().IsTurnActive() &&
                                 Play().GetCurrent() == Local(), "the local turn");
            int strikeTotal = PlayRecord.GetInstance().strikeTotal;
            bool[] allDown = new bool[10];
            m_Server.onPinStates(LocalId, 10, 10, allDown, false);
            m_Server.onPinStates(LocalId, 10, 10, allDown, false);
            Assert.AreEqual(new[] { 10 }, Local().Sheet.GetFrames().SelectMany(f => f.Rolls).Select(r => r.Pins).ToArray());
            Assert.AreEqual(1, m_Items.GetRollCounter());
            Assert.AreEqual(1, m_Items.GetStrikes());
            Assert.AreEqual(1, m_Items.GetStrikeStreak());
            Assert.AreEqual(strikeTotal + 1, PlayRecord.GetInstance().strikeTotal);
        }

        [Test]
        public void ACancelledMatchRequestSendsOneCancelAndReturnsToTheLobby()
        {
            StartGame("123", false);
            m_Phases.ChangePhase((int)CommonDefine.Phase.MatchReady);
            var ready = (MatchReadyPhase)m_Phases.GetPhase((int)CommonDefine.Phase.MatchReady);
            RunFramesUntil(() => m_Server.GetMatchState() == MatchSyncState.SyncQueued, "the request's acceptance");
            // No opponent comes: the request waits, and a state that stays 0 or 1 never leaves.
            for (int frame = 0; frame < 60; ++frame)
                RunFrame(FrameSeconds);
            Assert.AreEqual((int)CommonDefine.Phase.MatchReady, Phase());
            ready.OnCancel();
            ready.OnCancel();
            Assert.IsTrue(ready.IsLeaving());
            RunFramesUntil(() => Phase() == (int)CommonDefine.Phase.Lobby, "the lobby");
            WaitForLog(() => Requests(3005).Count >= 1, "the cancel request");
            Thread.Sleep(200);
            Assert.AreEqual(1, Requests(3005).Count, "cancelled once");
            Assert.AreEqual(1, Requests(3003).Count);
        }

        [Test]
        public void WithoutAStatusAnswerTheLocalStatusValueShowsNoReplyAfterTwoSeconds()
        {
            StartGame("null", true);
            m_Phases.ChangePhase((int)CommonDefine.Phase.MatchReady);
            RunFramesUntil(() => Phase() == (int)CommonDefine.Phase.MatchPlay, "the game's start");
            WaitForLog(() => Requests(3050).Count == 1, "the status request");
            Assert.AreEqual(0, Local().StatusValue);
            for (int frame = 0; frame < 114; ++frame)
                RunFrame(FrameSeconds);
            Assert.AreEqual(0, Local().StatusValue, "1.9 s without an answer");
            for (int frame = 0; frame < 8; ++frame)
                RunFrame(FrameSeconds);
            Assert.AreEqual(MatchPlayPhase.StatusUnanswered, Local().StatusValue, "2.0 s without an answer: 600");
            Assert.AreEqual(0, Opponent().StatusValue, "only the local player's");
            Assert.AreEqual(1, Requests(3050).Count, "asked again only after an answer");
        }
    }
}
