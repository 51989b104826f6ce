using KorvaEngine;
using NUnit.Framework;
using VMNetworkFrameworkCS;

namespace KorvaGame.Tests
{
    // The roulette phase on its screen: a spin lands once the server's result (the 4058 slot) has
    // come, a result of another type re-arms without showing anything, only a ball reward joins
    // the player's balls, a run of spins goes on by itself and across visits.
    [TestFixture]
    public class RoulettePhaseTests : GameFixture
    {
        const int Price = 5;
        const int BallId = 77;

        RoulettePhase phase;
        PanelRoulette screen;

        [TearDown]
        public void ADiscardRecords()
        {
            ServerConnectionManager.GetInstance().onRouletteResult = null;
            PlayerData.Discard();
        }

        void Build(long gold)
        {
            GameConfig.GetInstance().rouletteDivisor = Price;
            PlayerData.GetInstance().currency0 = gold;
            GameObject screenObject = Make("Roulette Screen");
            screen = screenObject.AddComponent<PanelRoulette>();
            GameObject phaseObject = Make("Roulette");
            phase = phaseObject.AddComponent<RoulettePhase>();
            phase.roulettePanel = screen;
            phase.Init();
        }

        // The screen opened as the panel manager of the scene would (this fixture has no UI camera).
        void Enter()
        {
            phase.gameObject.SetActive(true);
            screen.Open();
            phase.Enter();
        }

        static void RunFor(float seconds)
        {
            RunFrames(Mathf.CeilToInt(seconds / FrameSeconds) + 2);
        }

        static CReward Reward(RewardType type, int item)
        {
            var reward = new CReward();
            reward.rewardType = type;
            reward.itemId = item;
            reward.amount = 1;
            return reward;
        }

        static void Result(int type, CReward reward)
        {
            ServerConnectionManager.GetInstance().onRouletteResult((RouletteResultType)type, reward);
        }

        // One spin played out: the result, the landing and the result's showing.
        void PlaySpin(CReward reward)
        {
            Assert.AreEqual(1, screen.GetState(), "spinning");
            Result(1, reward);
            RunFor(PanelRoulette.MinimumSpinSeconds + PanelRoulette.LongestAlignmentSeconds + PanelRoulette.LandingSeconds + 0.1f);
            Assert.AreEqual(2, screen.GetState(), "landed, the result shows");
            RunFor(2.1f);
        }

        [Test]
        public void ABallWonJoinsTheBallsAndTheWheelIsArmedAgain()
        {
            Build(Price);
            Enter();
            Assert.AreEqual(0, screen.GetState(), "armed on entry");
            phase.OnSpinPressed(1);
            Assert.IsFalse(PlayerEquipment.GetInstance().HasBall(BallId));
            PlaySpin(Reward(RewardType.Ball, BallId));
            Assert.IsTrue(PlayerEquipment.GetInstance().HasBall(BallId));
            Assert.AreEqual(0, screen.GetState(), "armed again");
        }

        [Test]
        public void AnotherRewardAddsNoBallAndAnotherResultTypeShowsNothing()
        {
            Build(Price);
            Enter();
            phase.OnSpinPressed(1);
            PlaySpin(Reward(RewardType.Currency1, BallId + 1));
            Assert.IsFalse(PlayerEquipment.GetInstance().HasBall(BallId + 1));

            phase.OnSpinPressed(1);
            Result(2, Reward(RewardType.Ball, BallId + 2));
            Assert.AreEqual(0, screen.GetState(), "re-armed at once");
            Assert.IsFalse(PlayerEquipment.GetInstance().HasBall(BallId + 2));
        }

        [Test]
        public void TooLittleGoldSpinsNothingAndEndsTheRun()
        {
            Build(Price - 1);
            phase.spinsLeft = 2;
            Enter();
            Assert.AreEqual(0, screen.GetState());
            Assert.AreEqual(0, phase.spinsLeft, "the run ends");
        }

        [Test]
        public void ARunOfSpinsGoesOnAndALeftOverRunContinuesOnTheNextEntry()
        {
            Build(100);
            Enter();
            phase.OnSpinPressed(3);
            Assert.AreEqual(2, phase.spinsLeft);
            PlaySpin(Reward(RewardType.Currency2, 1));
            Assert.AreEqual(1, screen.GetState(), "the second spin starts by itself");
            Assert.AreEqual(1, phase.spinsLeft);

            // Left during the second spin: the third still waits for the next visit.
            phase.Exit();
            phase.gameObject.SetActive(false);
            Enter();
            Assert.AreEqual(1, screen.GetState(), "the run goes on at once");
            Assert.AreEqual(0, phase.spinsLeft);
            PlaySpin(Reward(RewardType.Currency2, 1));
            Assert.AreEqual(0, screen.GetState());
        }
    }
}
