using System;
using System.Linq;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The game's stage-ready phase through the connection manager against tools/GameServer in
    // its game mode: the stage request, the server's acceptance and start (4005, fee 100), then
    // the phase's start routine, which waits 0.5 s of game time, prepares the game again with the
    // local player first and an amount of 10000 (settled up to the player's money), and only then
    // moves to the stage play phase (the phase manager tests' logging stand-in).
    [TestFixture]
    public class StageReadyPhaseTests : ServerPhaseFixture
    {
        int m_StageBefore;

        protected override void PutBackPhaseState()
        {
            HurdleManager.GetInstance().Reset();
            StageSelection.GetInstance().selectedStageId = m_StageBefore;
            LoggingPhase.log.Clear();
        }

        StagePlayPhase Play() { return (StagePlayPhase)m_Phases.GetPhase((int)CommonDefine.Phase.StagePlay); }

        // Up to the server's start of the stage game (match state 5), the ready phase still on.
        StageReadyPhase EnterStageReady()
        {
            StartPeer("korva-stage-ready-", "{\"accounts\": {\"alice\": {\"userId\": 11, \"name\": \"Alice\", \"money\": 1000}}," +
                                            " \"stage\": {\"frames\": 3}, \"start\": {\"fee\": 100, \"value\": 100}}");
            PlayerData player = SetUpLocalPlayer();
            // No hint panel holds the ready request back.
            player.hintCountStage = 3;
            m_StageBefore = StageSelection.GetInstance().selectedStageId;
            StageSelection.GetInstance().selectedStageId = 3;
            StageSelection.GetInstance().frameCount = 3;
            GameModeState.GetInstance().mode = 2;

            MakeServerAndTurns();
            Make("record").AddComponent<InGameItemController>();
            Make("boot").AddComponent<BootPhase>();
            Make("lobby").AddComponent<LobbyPhase>();
            Make("ready").AddComponent<global::StageReadyPhase>();
            Make("play").AddComponent<StagePlayPhase>();
            StartPhasesAndLogIn();

            m_Phases.ChangePhase((int)CommonDefine.Phase.StageReady);
            var ready = (global::StageReadyPhase)m_Phases.GetPhase((int)CommonDefine.Phase.StageReady);
            RunFramesUntil(() => m_Server.GetMatchState() == MatchSyncState.SyncStarted, "the server's start");
            StringAssert.Contains("\"args\": [1, 3, true, false]", Requests(3003).Single(), "a stage game on stage 3");
            return ready;
        }

        GameSession Local() { return m_Turns.FindById(LocalId); }

        [Test]
        public void TheStagePlayBeginsHalfASecondAfterTheStartWithTheGamePreparedAgain()
        {
            EnterStageReady();
            ScoreSheet started = Local().Sheet;
            Assert.IsNotNull(started, "the server's start gave the player a sheet");
            Assert.AreEqual(-100, Local().GameMoneyDelta, "the server's fee");

            // 0.45 s of game time: the routine still waits.
            for (int frame = 0; frame < 27; ++frame)
                RunFrame(FrameSeconds);
            Assert.AreEqual((int)CommonDefine.Phase.StageReady, Phase(), "no stage play before 0.5 s");
            Assert.AreSame(started, Local().Sheet);

            // Within 0.1 s more it prepares the game and moves on.
            for (int frame = 0; frame < 6 && Phase() != (int)CommonDefine.Phase.StagePlay; ++frame)
                RunFrame(FrameSeconds);
            Assert.AreEqual((int)CommonDefine.Phase.StagePlay, Phase(), "stage play by 0.55 s");
            Assert.AreEqual(1, Play().GetEnterCount());
            Assert.AreNotSame(started, Local().Sheet, "a sheet of its own");
            Assert.AreEqual(3, Local().Sheet.FrameCount, "the selected stage's frames");
            Assert.AreSame(Local(), m_Turns.GetCurrentPlayer(), "the local player first");
            Assert.AreEqual(-1100, Local().GameMoneyDelta, "10000 settled up to the player's 1000");
            Assert.AreEqual(1000, Local().Money, "the server keeps the local player's money itself");
        }

        // A leave while the routine waits wins: the lobby, and no stage play afterwards.
        [Test]
        public void ALeaveDuringTheWaitGoesToTheLobbyAndTheStagePlayNeverBegins()
        {
            StageReadyPhase ready = EnterStageReady();
            ScoreSheet started = Local().Sheet;
            RunFrame(FrameSeconds);
            ready.Leave(false);
            RunFrame(FrameSeconds);
            Assert.AreEqual((int)CommonDefine.Phase.Lobby, Phase());
            for (int frame = 0; frame < 60; ++frame)
                RunFrame(FrameSeconds);
            Assert.AreEqual((int)CommonDefine.Phase.Lobby, Phase());
            Assert.AreEqual(0, Play().GetEnterCount(), "never entered");
            Assert.AreSame(started, Local().Sheet, "the game was not prepared again");
        }
    }
}
