using System;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The numbers tables, server messages and preferences carry for the shared enumerations.
    [TestFixture]
    public class CommonDefineTests
    {
        [Test]
        public void MembersCarryTheFixedNumbers()
        {
            object[,] cases = {
                { CommonDefine.Phase.Boot, 0 }, { CommonDefine.Phase.Start, 1 }, { CommonDefine.Phase.Title, 2 },
                { CommonDefine.Phase.Lobby, 3 }, { CommonDefine.Phase.MatchReady, 4 }, { CommonDefine.Phase.MatchPlay, 5 },
                { CommonDefine.Phase.MatchResult, 6 }, { CommonDefine.Phase.StageReady, 7 },
                { CommonDefine.Phase.StagePlay, 8 }, { CommonDefine.Phase.StageResult, 9 },
                { CommonDefine.Phase.SlotMachine, 10 }, { CommonDefine.Phase.Roulette, 11 },
                { CommonDefine.GameMode.RandomMatch, 0 }, { CommonDefine.GameMode.SecondMatch, 2 },
                { CommonDefine.GameMode.SlotOrRoulette, 3 }, { CommonDefine.GameMode.FriendMatch, 4 },
                { CommonDefine.UserGrade.Grade6, 6 },
                { CommonDefine.InGameItem.BigBall, 4 }, { CommonDefine.InGameItem.LaneObject, 5 },
                { CommonDefine.InGameItem.None, 100 },
                { CommonDefine.RewardType.Invited3, 4 }, { CommonDefine.RewardType.Invited40, 9 },
                { CommonDefine.RewardType.Sharing, 10 },
                { CommonDefine.PeriodicRewardType.Timed, 0 },
                { CommonDefine.AchievementType.ScoreTotal, 3 }, { CommonDefine.AchievementType.BigBallUsed, 13 },
                { CommonDefine.AchievementType.StageEvent7, 20 }, { CommonDefine.AchievementType.StageEvent8, 38 },
                { CommonDefine.AchievementType.StageEvent10, 41 }, { CommonDefine.AchievementType.FriendMatchWon, 37 },
                { CommonDefine.HotDealShowLocation.LobbyEntry, 0 }, { CommonDefine.HotDealShowLocation.StageSelection, 2 },
                { CommonDefine.GoodsKind.Currency0, 0 }, { CommonDefine.GoodsKind.Money, 1 },
                { CommonDefine.GoodsKind.Currency2, 2 }, { CommonDefine.GoodsKind.InGameItem, 3 },
                { CommonDefine.GoodsKind.Ball, 4 },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                Assert.AreEqual(typeof(int), Enum.GetUnderlyingType(cases[i, 0].GetType()), cases[i, 0].GetType().Name);
                Assert.AreEqual(cases[i, 1], Convert.ToInt32(cases[i, 0]), cases[i, 0].GetType().Name + "." + cases[i, 0]);
            }
        }

        [Test]
        public void UnlistedNumbersPassThrough()
        {
            // A value from the server without a member stays the number it was.
            var reward = (CommonDefine.RewardType)37;
            Assert.AreEqual(37, (int)reward);
            Assert.IsFalse(Enum.IsDefined(typeof(CommonDefine.RewardType), 37));
            Assert.AreEqual(12, (int)(CommonDefine.ProductType)12);
        }
    }
}
