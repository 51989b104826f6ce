using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;
using VMNetworkFrameworkCS;

namespace KorvaGame.Tests
{
    // The roulette's screen on a lottery table Python wrote: the wheel's ten pieces, the spin
    // labels, and a spin's angles frame by frame against the ease as Python computes it.
    [TestFixture]
    public class RoulettePanelTests : GameFixture
    {
        // A binary fraction, so game time and the turn per frame add up exactly.
        const float Dt = 1f / 64f;
        const int Price = 5;

        readonly TableFiles tables = new TableFiles();
        readonly List<string> log = new List<string>();
        PanelRoulette screen;
        readonly List<int> handled = new List<int>();

        protected override void BeforeEachTest()
        {
            SetupFile.Use(SetupFile.Standard());
            log.Clear();
            handled.Clear();
            Application.RegisterLogCallback((text, trace, type) => log.Add(text));
            PlayerData.Discard();
            GameConfig.GetInstance().rouletteDivisor = Price;
        }

        [TearDown]
        public void ACloseRoulette()
        {
            Application.RegisterLogCallback(null);
            tables.Remove();
            RandomTable.GetInstance().Load();
            PlayerData.Discard();
            GameConfig.GetInstance().rouletteDivisor = 5;
            DestroyMade();
        }

        void Table(int others, params int[] balls)
        {
            var rows = new List<string>();
            for (int i = 0; i < others; ++i)
                rows.Add("<kind>currency1</kind><value1>0</value1><value2>" + (100 + i) + "</value2>");
            foreach (int ball in balls)
                rows.Add("<kind>ball</kind><value1>" + ball + "</value1><value2>1</value2>");
            tables.Write(RandomTable.TableFile, TableFiles.Rows(rows.ToArray()));
            RandomTable.GetInstance().Load();
        }

        void Build()
        {
            Build(null);
        }

        // prizes, when given, wires the screen's ball prizes before its opening.
        void Build(Action<PanelRoulette> prizes)
        {
            GameObject root = Make("Roulette Screen");
            screen = root.AddComponent<PanelRoulette>();
            GameObject wheel = Make("Wheel");
            wheel.transform.parent = root.transform;
            screen.wheel = wheel.transform;
            GameObject piece = Make("PiecePrefab");
            piece.transform.parent = root.transform;
            piece.AddComponent<PanelRoulettePiece>();
            screen.piecePrefab = piece;
            screen.singleSpinButton = Make("Single");
            screen.multipleSpinButton = Make("Multiple");
            screen.singleSpinButton.transform.parent = root.transform;
            screen.multipleSpinButton.transform.parent = root.transform;
            screen.singlePriceLabel = Make("SinglePrice").AddComponent<UILabel>();
            screen.multiplePriceLabel = Make("MultiplePrice").AddComponent<UILabel>();
            if (prizes != null)
                prizes(screen);
            screen.Open();
            screen.SetSpinHandler(count => handled.Add(count));
            RunFrames(2);
        }

        static List<int> Kinds(PanelRoulette roulette)
        {
            return roulette.GetPieces().ConvertAll(p => (int)p.GetComponent<PanelRoulettePiece>().GetShown().rewardType);
        }

        [Test]
        public void TenPiecesLie36DegreesApartWithTheMissingBallOnPieceFour()
        {
            // Ball ids of this test alone: the player's balls outlive a test.
            Table(12, 9101, 9102);
            PlayerEquipment.GetInstance().AddBall(9101);
            Build();
            List<GameObject> pieces = screen.GetPieces();
            Assert.AreEqual(PanelRoulette.PieceCount, pieces.Count);
            Assert.AreSame(pieces[0], screen.GetFirstPiece());
            for (int i = 0; i < pieces.Count; ++i)
            {
                Assert.AreEqual("Piece" + i, pieces[i].name);
                Assert.AreSame(screen.GetWheelRoot(), pieces[i].transform.parent);
                float z = pieces[i].transform.localEulerAngles.z;
                Assert.AreEqual(0f, Mathf.DeltaAngle(z, -36f * i), 0.01f, "piece " + i + " at " + z);
            }
            List<int> kinds = Kinds(screen);
            Assert.AreEqual(4, kinds[4], "a prize not owned takes piece 4");
            Assert.AreEqual(1, kinds.FindAll(k => k == 4).Count);
        }

        // The ball prizes from the game's own ball bundle: each prize's picture (tinted while the
        // ball is not owned) and its turning model under the prize's holder, until the screen closes.
        [Test]
        public void TheBallPrizesShowTheirPicturesAndModelsFromTheBallBundle()
        {
            Table(12, 9301, 9302);
            PlayerEquipment.GetInstance().AddBall(9301);
            using (new BallBundleLoad(Make("loader"),
                       "<Row><id>9301</id><image>ball_comet</image><name>Comet</name><model>ball_comet</model></Row>\n" +
                       "<Row><id>9302</id><image>ball_marble</image><name>Marble</name><model>ball_marble</model></Row>\n"))
            {
                var shader = System.IO.File.ReadAllText(System.IO.Path.Combine(
                    Environment.GetEnvironmentVariable("KORVA_KIT_SHADERS"), "UnlitTransparentColored.shader"));
                Build(roulette =>
                {
                    roulette.ballPrizes = new PanelRoulette.BallPrize[PanelRoulette.PrizeCount];
                    for (int i = 0; i < roulette.ballPrizes.Length; ++i)
                    {
                        var prize = new PanelRoulette.BallPrize();
                        prize.picture = Make("Prize" + i).AddComponent<UITexture>();
                        prize.picture.material = new Material(shader);
                        prize.modelHolder = Make("Holder" + i);
                        roulette.ballPrizes[i] = prize;
                    }
                });
                PanelRoulette.BallPrize[] prizes = screen.ballPrizes;
                Assert.AreEqual("ball_comet_res", prizes[0].picture.mainTexture.name);
                Assert.AreEqual(Color.white, prizes[0].picture.color, "owned: untinted");
                Assert.AreEqual("ball_marble_res", prizes[1].picture.mainTexture.name);
                Assert.AreEqual(PanelRoulette.NotOwnedTint, prizes[1].picture.color, "not owned: tinted");
                Assert.AreEqual(1, prizes[0].modelHolder.transform.childCount, "the owned ball's model");
                StringAssert.StartsWith("ball_comet_model", prizes[0].modelHolder.transform.GetChild(0).name);
                Assert.AreEqual(1, prizes[1].modelHolder.transform.childCount, "the prize's model");
                StringAssert.StartsWith("ball_marble_model", prizes[1].modelHolder.transform.GetChild(0).name);
                Assert.AreEqual(0, prizes[2].modelHolder.transform.childCount, "two balls, two prizes");
                screen.Close();
                RunFrames(2);
                Assert.AreEqual(0, prizes[0].modelHolder.transform.childCount + prizes[1].modelHolder.transform.childCount,
                                "the models go with the screen's closing");
            }
        }

        // A ball piece and the ball result show the ball's picture from the ball bundle; a ball with
        // no table row shows none: the widget is hidden, not left with the earlier ball's picture.
        [Test]
        public void ABallWithNoRowShowsNoPictureOnAPieceOrTheResult()
        {
            using (new BallBundleLoad(Make("loader"),
                       "<Row><id>9401</id><image>ball_comet</image><name>Comet</name><model>ball_comet</model></Row>\n"))
            {
                var shader = System.IO.File.ReadAllText(System.IO.Path.Combine(
                    Environment.GetEnvironmentVariable("KORVA_KIT_SHADERS"), "UnlitTransparentColored.shader"));
                PanelRoulettePiece piece = Make("Piece").AddComponent<PanelRoulettePiece>();
                piece.ballPicture = Make("PiecePicture").AddComponent<UITexture>();
                piece.ballPicture.material = new Material(shader);
                PanelRouletteResult result = Make("Result").AddComponent<PanelRouletteResult>();
                result.ballPicture = Make("ResultPicture").AddComponent<UITexture>();
                result.ballPicture.material = new Material(shader);
                result.messageLabel = Make("Message").AddComponent<UILabel>();
                var known = new CReward { rewardType = (RewardType)4, itemId = 9401, amount = 1 };
                var unknown = new CReward { rewardType = (RewardType)4, itemId = 9499, amount = 1 };
                piece.Show(known);
                result.Show(known);
                foreach (UITexture picture in new[] { piece.ballPicture, result.ballPicture })
                {
                    Assert.AreEqual("ball_comet_res", picture.mainTexture.name);
                    Assert.IsTrue(picture.enabled);
                }
                piece.Show(unknown);
                result.Show(unknown);
                foreach (UITexture picture in new[] { piece.ballPicture, result.ballPicture })
                {
                    Assert.IsNull(picture.mainTexture, picture.name + " keeps no earlier picture");
                    Assert.IsFalse(picture.enabled, picture.name + " is hidden");
                }
                piece.Show(known);
                Assert.IsTrue(piece.ballPicture.enabled && piece.ballPicture.mainTexture != null, "shown again for a known ball");
            }
        }

        [Test]
        public void EveryPrizeOwnedGivesTenTableEntries()
        {
            Table(12, 9201, 9202);
            PlayerEquipment.GetInstance().AddBall(9201);
            PlayerEquipment.GetInstance().AddBall(9202);
            Build();
            List<int> kinds = Kinds(screen);
            Assert.AreEqual(10, kinds.Count);
            CollectionAssert.DoesNotContain(kinds, 4, "no ball prize on the wheel");
            var amounts = new HashSet<int>(screen.GetPieces().ConvertAll(p => p.GetComponent<PanelRoulettePiece>().GetShown().amount));
            Assert.AreEqual(10, amounts.Count, "ten different table entries");
        }

        [Test]
        public void ABalanceBelowTheDivisorLabelsTenSpinsAndTheButtonPassesNone()
        {
            Table(12);
            PlayerData.GetInstance().currency0 = Price - 1;
            Build();
            Assert.AreEqual((10 * Price).ToString(CultureInfo.InvariantCulture), screen.multiplePriceLabel.text);
            Assert.AreEqual(Price.ToString(CultureInfo.InvariantCulture), screen.singlePriceLabel.text);
            UIEventListener.Get(screen.multipleSpinButton).onClick(screen.multipleSpinButton);
            CollectionAssert.AreEqual(new[] { 0 }, handled, "the button passes 0");

            PlayerData.GetInstance().currency0 = 7 * Price + 1;
            Assert.AreEqual(7, PanelRoulette.MultipleSpins());
            PlayerData.GetInstance().currency0 = 1000 * Price;
            Assert.AreEqual(10, PanelRoulette.MultipleSpins(), "at most ten");

            // A table without a price: no multiple spin instead of a division by zero.
            GameConfig.GetInstance().rouletteDivisor = 0;
            Assert.AreEqual(0, PanelRoulette.MultipleSpins());
            UIEventListener.Get(screen.multipleSpinButton).onClick(screen.multipleSpinButton);
            CollectionAssert.AreEqual(new[] { 0 }, handled, "nothing handed on");
        }

        // The Part's spin in Python: free turning while under 2 s or without a result, on to the
        // pass of 180 degrees going down, then the overshooting ease to 0.
        const string SpinOracle =
            "import math, sys\n" +
            "dt, result_after = float(sys.argv[1]), int(sys.argv[2])\n" +
            "speed = 700.0\n" +
            "a = 0.0; out = []; i = 0\n" +
            "def turn(a): return (a - speed * dt) % 360.0\n" +
            "while i * dt < 2.0 or i <= result_after:\n" +
            "    a = turn(a); out.append(a); i += 1\n" +
            "prev = math.sin(math.radians(a))\n" +
            "first = True\n" +
            "while True:\n" +
            "    a = turn(a); s = math.sin(math.radians(a))\n" +
            "    if prev < 0 < s: break\n" +
            "    prev = s; out.append(a)\n" +
            "start = a; t = dt\n" +
            "while t < 1.0:\n" +
            "    u = t - 1.0\n" +
            "    out.append(start + (0.0 - start) * (u * u * (1.5 * u + 0.5) + 1.0)); t += dt\n" +
            "out.append(0.0)\n" +
            "print(start); print(' '.join('%.6f' % v for v in out))\n";

        [Test]
        public void ASpinTurnsTwoSecondsLandsPast180AndEasesToExactlyZero()
        {
            Table(12);
            PlayerData.GetInstance().currency0 = 100;
            Build();
            RunFrame(Dt);
            bool stopped = false;
            var angles = new List<float>();
            screen.StartSpin(() => stopped = true);
            angles.Add(screen.GetWheelRoot().localEulerAngles.z);
            const int resultAfter = 32;  // 0.5 s
            for (int frame = 1; frame < 600 && !stopped; ++frame)
            {
                if (frame == resultAfter + 1)
                {
                    var reward = new CReward();
                    reward.rewardType = (RewardType)1;
                    reward.amount = 77;
                    screen.SetResult((RouletteResultType)1, reward);
                }
                RunFrame(Dt);
                angles.Add(screen.GetWheelRoot().localEulerAngles.z);
                if (frame * Dt < 1.99f)
                    Assert.AreEqual(1, screen.GetState(), "spinning at " + frame);
            }
            Assert.IsTrue(stopped, "landed");
            Assert.AreEqual(0f, screen.GetWheelRoot().localEulerAngles.z, "exactly 0");
            Assert.AreEqual(77, screen.GetFirstPiece().GetComponent<PanelRoulettePiece>().GetShown().amount,
                            "the first piece shows the result");
            string[] expected = PythonOracle.RunWithArguments(SpinOracle,
                Dt.ToString("R", CultureInfo.InvariantCulture) + " " + resultAfter).Trim().Split('\n');
            float start = float.Parse(expected[0], CultureInfo.InvariantCulture);
            Assert.Greater(start, 170f, "the landing starts just past 180 going down");
            Assert.Less(start, 180f);
            string[] values = expected[1].Trim().Split(' ');
            Assert.AreEqual(values.Length, angles.Count, "frames");
            bool below = false;
            for (int i = 0; i < values.Length; ++i)
            {
                float want = float.Parse(values[i], CultureInfo.InvariantCulture);
                Assert.AreEqual(0f, Mathf.DeltaAngle(angles[i], want), 0.01f, "frame " + i + ": " + angles[i] + " against " + want);
                if (want < 0f)
                    below = true;
            }
            Assert.IsTrue(below, "the ease overshoots below 0");
        }

        [Test]
        public void ASpinWhoseResultNeverComesIsGivenUp()
        {
            Table(12);
            Build();
            screen.StartSpin(() => Assert.Fail("a spin without result does not land"));
            Assert.AreEqual(1, screen.GetState());
            for (int i = 0; i < (int)(PanelRoulette.ResultTimeoutSeconds / Dt) + 4; ++i)
                RunFrame(Dt);
            Assert.AreEqual(0, screen.GetState(), "idle again");
            Assert.IsTrue(log.Exists(line => line.StartsWith("roulette: no result")), "and said so");
            CollectionAssert.Contains(log, "Game-server request 3045 () not sent: no game-server connection");
        }
    }
}
