using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Text;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Data tables written scrambled into the temporary cache by Python (the table text XORed
    // with the setup's table key), as the download leaves them, and removed after each test.
    public class TableFixture : GameFixture
    {
        readonly List<string> m_Written = new List<string>();

        protected override void BeforeEachTest()
        {
            SetupFile.Use(SetupFile.Standard());
        }

        [TearDown]
        public void CloseTables()
        {
            foreach (string path in m_Written)
                File.Delete(path);
            m_Written.Clear();
            GameSetup.Load(Path.Combine(Application.dataPath, GameSetup.FileName));
            DestroyMade();
        }

        protected void WriteTable(string fileName, string text)
        {
            string path = Path.Combine(Application.temporaryCachePath, fileName);
            m_Written.Add(path);
            PythonOracle.Run(
                "import sys\n" +
                "data = bytearray(sys.stdin.buffer.read())\n" +
                "key = bytes.fromhex('" + SetupFile.Hex(Encoding.UTF8.GetBytes(SetupFile.TableKey)) + "')\n" +
                "for i in range(len(data)): data[i] ^= key[i % len(key)]\n" +
                "open(bytes.fromhex('" + SetupFile.Hex(Encoding.UTF8.GetBytes(path)) + "').decode('utf-8'), 'wb').write(bytes(data))\n",
                Encoding.UTF8.GetBytes(text));
            Assert.IsTrue(File.Exists(path), "the oracle wrote " + path);
        }

        protected static string Rows(params string[] rows)
        {
            var text = new StringBuilder("<Table>\n");
            foreach (string row in rows)
                text.Append("<Row>").Append(row).Append("</Row>\n");
            return text.Append("</Table>\n").ToString();
        }
    }

    // The account level, grade and reward tables; the grade bar's positions are Python's
    // arithmetic on the same rows.
    [TestFixture]
    public class AccountTablesTests : TableFixture
    {
        // Grades 0 to 3 as money ranges; 100..199 is a gap.
        static readonly long[,] sGrades = { { 0, 0, 99 }, { 1, 200, 999 }, { 2, 1000, 9999 }, { 3, 10000, 99999 } };

        void WriteAccountTables()
        {
            var grades = new List<string>();
            for (int i = 0; i < sGrades.GetLength(0); ++i)
                grades.Add("<id>" + (i + 1) + "</id><grade>" + sGrades[i, 0] + "</grade><min>" + sGrades[i, 1] + "</min><max>" + sGrades[i, 2] +
                           "</max><value>" + (i * 10) + "</value><name>grade" + i + "</name>");
            grades.Add("<id>9</id><min>0</min><max>5</max>");
            WriteTable(AccountInfoManager.GradeTableFile, Rows(grades.ToArray()));
            WriteTable(AccountInfoManager.LevelTableFile, Rows(
                "<id>1</id><level>1</level><exp>100</exp><reward1>5</reward1>",
                "<id>2</id><level>2</level><exp>250</exp><bonus>1</bonus>",
                "<id>3</id><level>3</level><exp>400</exp><bonus>2</bonus>",
                "<id>5</id><level>5</level><exp>700</exp><bonus>3</bonus>"));
            AccountInfoManager.GetInstance().LoadTables();
        }

        [Test]
        public void GradesComeFromTheMoneyRanges()
        {
            WriteAccountTables();
            AccountInfoManager manager = AccountInfoManager.GetInstance();
            var cases = new[] { new { money = 0L, grade = 0 }, new { money = 99L, grade = 0 }, new { money = 150L, grade = 6 },
                                new { money = 999L, grade = 1 }, new { money = 10000L, grade = 3 }, new { money = 100000L, grade = 6 } };
            foreach (var c in cases)
                Assert.AreEqual(c.grade, (int)manager.GetGradeForMoney(c.money), c.money.ToString());
            Assert.AreEqual(4, manager.grades.Count, "a row without a grade is not kept");
            Assert.AreEqual(20, manager.GetGradeValue(CommonDefine.UserGrade.Grade2));
            Assert.AreEqual(-1, manager.GetGradeValue(CommonDefine.UserGrade.Grade5));
            Assert.AreEqual(1000L, manager.GetGradeMin(CommonDefine.UserGrade.Grade2));
        }

        [Test]
        public void TheGradeBarEqualsPythonsArithmetic()
        {
            WriteAccountTables();
            long[] balances = { 0, 50, 99, 200, 600, 999, 1000, 5000, 9999, 10000, 150 };
            // Python: the grade of the balance, its segment over grades 0..3 and the share of the
            // way from its minimum to the next grade's (float32 as the game computes it).
            string expected = PythonOracle.Run(
                "import sys, numpy as np\n" +
                "rows = [(0, 0, 99), (1, 200, 999), (2, 1000, 9999), (3, 10000, 99999)]\n" +
                "mins = {g: lo for g, lo, hi in rows}\n" +
                "def grade(b):\n" +
                "  for g, lo, hi in rows:\n" +
                "    if lo <= b <= hi: return g\n" +
                "  return 6\n" +
                "out = []\n" +
                "for b in [int(v) for v in sys.stdin.read().split()]:\n" +
                "  g = grade(b); nxt = min(g + 1, 6)\n" +
                "  if g == 3: p = np.float32(1)\n" +
                "  elif g < 0: p = np.float32(0)\n" +
                "  else:\n" +
                "    lo, hi = mins.get(g, 0), mins.get(nxt, 0)\n" +
                "    f = np.float32(0) if hi == lo else np.float32(b - lo) / np.float32(hi - lo)\n" +
                "    p = np.float32(1) / np.float32(3) * f + np.float32(g) / np.float32(3)\n" +
                "  out.append('%.6f' % p)\n" +
                "print(' '.join(out))",
                Encoding.UTF8.GetBytes(string.Join(" ", Array.ConvertAll(balances, b => b.ToString(CultureInfo.InvariantCulture))))).Trim();
            var actual = new List<string>();
            foreach (long balance in balances)
                actual.Add(AccountInfoManager.GetInstance().GetGradeProgress(balance, CommonDefine.UserGrade.Grade0, CommonDefine.UserGrade.Grade3)
                           .ToString("F6", CultureInfo.InvariantCulture));
            Assert.AreEqual(expected, string.Join(" ", actual.ToArray()));
        }

        // The game's own set-up: grades 1 and 2 in the table, the bar over grades 0 to 6. The top
        // grade's segment (2/6 to 3/6) fills as its balance grows up to its maximum.
        [Test]
        public void TheTopGradesSegmentFillsTowardsItsMaximum()
        {
            WriteTable(AccountInfoManager.GradeTableFile, Rows(
                "<grade>1</grade><min>0</min><max>9999</max>", "<grade>2</grade><min>10000</min><max>99999</max>"));
            WriteTable(AccountInfoManager.LevelTableFile, Rows());
            AccountInfoManager.GetInstance().LoadTables();
            var cases = new[] { new { balance = 10000L, expected = 2.0 / 6 }, new { balance = 55000L, expected = 2.5 / 6 },
                                new { balance = 99999L, expected = (2 + 89999.0 / 90000) / 6 },
                                new { balance = 5000L, expected = (1 + 0.5) / 6 } };
            foreach (var c in cases)
                Assert.AreEqual(c.expected, AccountInfoManager.GetInstance().GetGradeProgress(
                    c.balance, CommonDefine.UserGrade.Grade0, (CommonDefine.UserGrade)6), 1e-6, "balance " + c.balance);
        }

        [Test]
        public void TwoGradesOfOneMinimumGiveNoDivisionByZero()
        {
            WriteTable(AccountInfoManager.GradeTableFile, Rows(
                "<grade>0</grade><min>0</min><max>10</max>", "<grade>1</grade><min>0</min><max>20</max>"));
            WriteTable(AccountInfoManager.LevelTableFile, Rows());
            AccountInfoManager.GetInstance().LoadTables();
            float progress = AccountInfoManager.GetInstance().GetGradeProgress(5, CommonDefine.UserGrade.Grade0, CommonDefine.UserGrade.Grade2);
            Assert.AreEqual(0f, progress);
        }

        [Test]
        public void LevelsGiveTheirValuesAndOneWhenUnknown()
        {
            WriteAccountTables();
            AccountInfoManager manager = AccountInfoManager.GetInstance();
            Assert.AreEqual(250, manager.GetLevelValue(2));
            Assert.AreEqual(1, manager.GetLevelValue(4), "an unknown level");
            Assert.AreEqual(1, manager.GetLevelMultiplier(1), "the default multiplier");
            Assert.AreEqual(3, manager.FindNextBonusLevel(1));
            Assert.AreEqual(0, manager.FindNextBonusLevel(3), "the gap at 4 ends the walk");
            // The result screens' bonus-level popup: a bonus level near above, and none when the
            // walk finds none (its 0 is no level two or fewer above).
            Assert.IsTrue(manager.IsBonusLevelNear(1, 2), "level 3 is two above 1");
            Assert.IsFalse(manager.IsBonusLevelNear(1, 1), "level 3 is more than one above 1");
            Assert.IsFalse(manager.IsBonusLevelNear(3, 2), "no bonus level above 3");
            int a, b, c;
            manager.GetLevelRewards(1, out a, out b, out c);
            Assert.AreEqual(5, a);
            PlayerData.Discard();
            PlayerData player = PlayerData.GetInstance();
            player.level = 7;
            Assert.AreEqual(1, player.GetLevelExpNeeded());
            player.money = 1500;
            Assert.AreEqual(CommonDefine.UserGrade.Grade2, player.GetGrade());
            PlayerData.Discard();
        }

        [Test]
        public void RewardLimitsAndInvitationMilestones()
        {
            WriteTable(AccountRewardManager.RewardTableFile, Rows(
                "<type>1</type><goodsKind>0</goodsKind><amount>10</amount><limit>0</limit>",
                "<type>2</type><goodsKind>1</goodsKind><amount>50</amount><limit>3</limit>",
                "<type>6</type><goodsKind>4</goodsKind><goodsId>33</goodsId>",
                "<type>7</type><goodsKind>1</goodsKind><goodsId>0</goodsId><amount>500</amount>",
                "<type>9</type><goodsKind>4</goodsKind><goodsId>41</goodsId>"));
            WriteTable(AccountRewardManager.PeriodicTableFile, Rows(
                "<id>1</id><type>0</type><waitDays>1</waitDays><step>1</step>", "<id>2</id><type>0</type><step>2</step>"));
            AccountRewardManager rewards = AccountRewardManager.GetInstance();
            rewards.LoadTables();
            for (int i = 0; i < 10; ++i)
                rewards.CountReceived((CommonDefine.RewardType)1);
            // Rewards are off until the configuration table switches them on.
            bool switchWas = GameConfig.GetInstance().rewardSwitch;
            GameConfig.GetInstance().rewardSwitch = false;
            Assert.IsFalse(rewards.CanReceive((CommonDefine.RewardType)1), "rewards switched off");
            GameConfig.GetInstance().rewardSwitch = true;
            try
            {
                Assert.IsTrue(rewards.CanReceive((CommonDefine.RewardType)1), "limit 0 never refuses");
                for (int i = 0; i < 3; ++i)
                {
                    Assert.IsTrue(rewards.CanReceive((CommonDefine.RewardType)2), "receipt " + (i + 1));
                    rewards.CountReceived((CommonDefine.RewardType)2);
                }
                Assert.IsFalse(rewards.CanReceive((CommonDefine.RewardType)2), "limit 3 refuses the fourth");
            }
            finally
            {
                GameConfig.GetInstance().rewardSwitch = switchWas;
            }
            AccountRewardInfo next;
            Assert.IsTrue(rewards.NextInviteReward(10, out next));
            Assert.AreEqual(7, next.rewardType, "10 invitations: the 20 milestone");
            Assert.IsFalse(rewards.NextInviteReward(40, out next));
            Assert.AreEqual(41, rewards.FindInviteRewardId(4, 10), "the first ball milestone above 10");
            Assert.AreEqual(33, rewards.FindInviteRewardId(4, 9));
            rewards.AdvanceState(CommonDefine.PeriodicRewardType.Stage, 5);
            Assert.AreEqual(2, rewards.currentStep[CommonDefine.PeriodicRewardType.Stage]);
            rewards.UpdateTimers();
            Assert.AreEqual(86400, rewards.timer[CommonDefine.PeriodicRewardType.Timed]);
            Assert.AreEqual(1, rewards.FindEntry(CommonDefine.PeriodicRewardType.Timed).step);
        }

        [Test]
        public void AchievementRowsTakeTheirKindsAndABallRewardIsOwnedOnCompletion()
        {
            WriteTable(AchievementInfoManager.KindTableFile, Rows("<id>strike</id><kind>0</kind>", "<id>stage8</id><kind>38</kind>"));
            WriteTable(AchievementInfoManager.AchievementTableFile, Rows(
                "<id>11</id><kind>stage8</kind><goal>3</goal><rewardKind>4</rewardKind><rewardAmount>907</rewardAmount><order>2</order><rewardNotice>0,1</rewardNotice>",
                "<id>12</id><kind>strike</kind><goal>5</goal><order>1</order><announce>0</announce><rewardNotice>2</rewardNotice>",
                "<id>13</id><kind>spare</kind><goal>5</goal>",
                "<id>14</id><kind>strike</kind>"));
            AchievementInfoManager table = AchievementInfoManager.GetInstance();
            table.LoadTables();
            Assert.AreEqual(3, table.Count(), "the row of an unknown kind alone is left out");
            Assert.IsNull(table.Get("13"));
            Assert.AreEqual(CommonDefine.AchievementType.StageEvent8, table.Get("11").kind);
            Assert.IsTrue(table.Get("11").rewardNotice && table.Get("11").announce);
            Assert.IsFalse(table.Get("12").rewardNotice || table.Get("12").announce);
            Assert.AreEqual(string.Format(AchievementInfo.TextKeyFormat, "11"), table.Get("11").textKey);

            AchievementProgress progress = AchievementProgress.GetInstance();
            progress.Reset();
            progress.SetCompleted(new int[0]);
            progress.SetInProgress(new[] { 11 }, new[] { 1 });
            progress.ReportStage(8);
            Assert.AreEqual(2, progress.GetProgress("11"));
            PlayerEquipment.GetInstance().Reset();
            progress.Complete(11);
            Assert.IsTrue(PlayerEquipment.GetInstance().HasBall(907));
            PlayerEquipment.GetInstance().Reset();
            progress.Reset();
            table.rows.Clear();
        }

        [Test]
        public void ASnapshotShowsWhatAGameChanged()
        {
            WriteAccountTables();
            PlayerData.Discard();
            PlayerData player = PlayerData.GetInstance();
            player.level = 2;
            player.levelExp = 200;
            player.money = 1000;
            PlayerSnapshot snapshot = PlayerSnapshot.GetInstance();
            snapshot.Capture();
            player.level = 3;
            player.levelExp = 30;
            player.money = 400;
            snapshot.Capture();
            Assert.AreEqual(1, snapshot.GetLevelGain());
            Assert.AreEqual(250 - 200 + 30, snapshot.GetExpGain(), "the rest of level 2 and the start of 3");
            Assert.AreEqual(-600L, snapshot.GetMoneyGain());
            snapshot.Capture();
            Assert.AreEqual(0, snapshot.GetExpGain());
            PlayerData.Discard();
        }

        // A grade past the seven would reach the lobby's icon lookup as an index past its names.
        [Test]
        public void AGradeOutsideTheSevenIsLeftOut()
        {
            WriteTable(AccountInfoManager.GradeTableFile, Rows(
                "<id>1</id><grade>7</grade><min>0</min><max>99</max>", "<id>2</id><grade>-2</grade><min>100</min><max>199</max>",
                "<id>3</id><grade>1</grade><min>200</min><max>299</max>"));
            AccountInfoManager manager = AccountInfoManager.GetInstance();
            manager.LoadTables();
            Assert.AreEqual(1, manager.grades.Count);
            var cases = new[] { new { money = 50L, grade = 6 }, new { money = 150L, grade = 6 }, new { money = 250L, grade = 1 } };
            foreach (var c in cases)
            {
                Assert.AreEqual(c.grade, (int)manager.GetGradeForMoney(c.money), c.money.ToString());
                Assert.DoesNotThrow(() => AccountInfoManager.GetGradeIconName((int)manager.GetGradeForMoney(c.money)));
            }
        }

        // Other players' records carry any grade: one past the seven icons names none, with a warning.
        [Test]
        public void TheGradeIconLookUpNamesNoneOutsideTheSeven()
        {
            var log = new List<string>();
            Application.RegisterLogCallback((text, trace, type) => log.Add(type + " " + text));
            var names = new List<string>();
            try
            {
                foreach (int grade in new[] { 0, 6, 7, -1, int.MinValue })
                    names.Add(AccountInfoManager.GetGradeIconName(grade));
            }
            finally
            {
                Application.RegisterLogCallback(null);
            }
            CollectionAssert.AreEqual(new[] { "grade_icon_0", "grade_icon_6", "", "", "" }, names);
            CollectionAssert.AreEqual(new[] { "Warning grade 7 has no icon", "Warning grade -1 has no icon", "Warning grade -2147483648 has no icon" }, log);
        }

        // Random texts grown from a valid table load or stop with a report, never throw.
        [Test]
        public void DamagedTablesLoadOrAreReported()
        {
            string valid = Rows("<id>1</id><grade>0</grade><min>0</min><max>99</max>", "<id>2</id><grade>1</grade><min>100</min><max>900</max>");
            var random = new System.Random(67);
            for (int round = 0; round < 40; ++round)
            {
                var text = new StringBuilder(valid);
                for (int edits = random.Next(1, 6); edits > 0; --edits)
                {
                    int at = random.Next(text.Length);
                    if (random.Next(2) == 0)
                        text.Remove(at, 1);
                    else
                        text.Insert(at, "<>/0x-9"[random.Next(7)]);
                }
                WriteTable(AccountInfoManager.GradeTableFile, text.ToString());
                WriteTable(AccountInfoManager.LevelTableFile, text.ToString().Replace("grade", "level"));
                Assert.DoesNotThrow(() => AccountInfoManager.GetInstance().LoadTables(), "round " + round);
            }
        }
    }
}
