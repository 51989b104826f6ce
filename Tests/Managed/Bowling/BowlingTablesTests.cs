using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Text;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The ball, pin-set, hurdle and bundle tables, written scrambled into the temporary cache by
    // Python (the table text XORed with the setup's table key) and read by the managers.
    [TestFixture]
    public class BowlingTablesTests : GameFixture
    {
        readonly List<string> m_Written = new List<string>();

        protected override void BeforeEachTest()
        {
            SetupFile.Use(SetupFile.Standard());
        }

        [TearDown]
        public void ClearTables()
        {
            foreach (string path in m_Written)
                File.Delete(path);
            m_Written.Clear();
            // The runner calls one tear-down, the first by name: the base's goes here.
            DestroyMade();
        }

        void WriteTable(string fileName, string text)
        {
            string path = SetupFile.WriteTable(fileName, text);
            m_Written.Add(path);
            Assert.IsTrue(File.Exists(path), "the oracle wrote " + path);
        }

        static string Rows(params string[] rows)
        {
            var text = new StringBuilder("<Table>\n");
            foreach (string row in rows)
                text.Append("<Row>").Append(row).Append("</Row>\n");
            return text.Append("</Table>\n").ToString();
        }

        [Test]
        public void BallPercentagesAreDividedAndDefaultsAreNot()
        {
            WriteTable(BallInfoManager.BallTableFile, Rows(
                "<id>1</id><image>b1</image><name>Red</name><model>red</model><minPower>700</minPower><maxPower>1100.5</maxPower>" +
                "<leftGain>150</leftGain><rightGain>80</rightGain><mass>125</mass><loft>5</loft><substituteKind>1</substituteKind><substituteAmount>300</substituteAmount>",
                "<id>2</id><model>plain</model>"));
            WriteTable(BallInfoManager.PinTableFile, Rows("<id>7</id><image>p</image><name>Classic</name><model>classic</model>"));
            BallInfoManager.GetInstance().LoadTables();
            BallInfo red = BallInfoManager.GetInstance().GetBallInfo(1);
            Assert.AreEqual(700f, red.minPower);
            Assert.AreEqual(1100.5f, red.maxPower);
            Assert.AreEqual(1.5f, red.leftSteerGain, 1e-6f);
            Assert.AreEqual(0.8f, red.rightSteerGain, 1e-6f);
            Assert.AreEqual(1.25f, red.mass, 1e-6f);
            Assert.AreEqual(0.05f, red.loft, 1e-6f);
            Assert.AreEqual("red", red.modelName);
            BallSubstituteInfo substitute = BallInfoManager.GetInstance().GetSubstitute(1);
            Assert.AreEqual(1, substitute.goodsKind);
            Assert.AreEqual(300, substitute.amount);
            BallInfo plain = BallInfoManager.GetInstance().GetBallInfo(2);
            Assert.AreEqual(800f, plain.minPower);
            Assert.AreEqual(900f, plain.maxPower);
            Assert.AreEqual(1f, plain.leftSteerGain);
            Assert.AreEqual(1f, plain.mass);
            Assert.AreEqual(0.1f, plain.loft, 1e-6f);
            Assert.AreEqual("classic", BallInfoManager.GetInstance().GetPinInfo(7).modelName);
            Assert.IsNull(BallInfoManager.GetInstance().GetBallInfo(3));
        }

        [Test]
        public void ARepeatedBallIsLeftOutWithAnErrorAndTheFirstRowStays()
        {
            WriteTable(BallInfoManager.BallTableFile, Rows(
                "<id>4</id><model>first</model>", "<id>4</id><model>second</model>", "<id>5</id><model>after</model>"));
            WriteTable(BallInfoManager.PinTableFile, Rows());
            using (var console = new ConsoleCapture())
            {
                BallInfoManager.GetInstance().LoadTables();
                StringAssert.Contains("ball 4 is listed twice", console.Text);
            }
            Assert.AreEqual("first", BallInfoManager.GetInstance().GetBallInfo(4).modelName);
            Assert.AreEqual("after", BallInfoManager.GetInstance().GetBallInfo(5).modelName, "the rows after the repeat are read");
            Assert.AreEqual(2, BallInfoManager.GetInstance().GetBalls().Count);
        }

        [Test]
        public void ATableWithAFieldThatIsNoNumberIsDamagedAndNoneOfItIsUsed()
        {
            WriteTable(HurdleInfoManager.TableFile, Rows("<id>1</id><type>2</type>", "<id>2</id><type>two</type>", "<id>3</id>"));
            HurdleInfoManager.GetInstance().LoadTables();
            Assert.IsNull(HurdleInfoManager.GetInstance().Get(1));
            Assert.IsNull(HurdleInfoManager.GetInstance().Get(2));
            Assert.IsNull(HurdleInfoManager.GetInstance().Get(3), "nor the rows after it");
            Assert.IsFalse(HurdleInfoManager.GetInstance().IsLogged(9));
            CollectionAssert.Contains(TableDownloader.GetInstance().TakeDamaged(), HurdleInfoManager.TableFile);
        }

        [Test]
        public void HurdleRowsAndAFrameAssignment()
        {
            WriteTable(HurdleInfoManager.TableFile, Rows(
                "<id>11</id><type>0</type><rack>0</rack><pins>10</pins><log>0</log>",
                "<id>12</id><type>3</type><rack>1</rack><pins>6</pins><log>1</log>",
                "<id>13</id><pins>10</pins><log>2</log>",
                "<id>14</id><type>2</type><rack>1</rack>",
                "<id>15</id><type>2</type><pins>0</pins>",
                "<id>16</id><type>2</type><pins>-3</pins>"));
            using (var console = new ConsoleCapture())
            {
                HurdleInfoManager.GetInstance().LoadTables();
                StringAssert.Contains("hurdle 14 has 0 pins", console.Text);
            }
            HurdleInfo row = HurdleInfoManager.GetInstance().Get(12);
            Assert.AreEqual(3, row.HurdleType);
            Assert.AreEqual(1, row.RackLayout);
            Assert.AreEqual(6, row.PinCount);
            Assert.IsTrue(HurdleInfoManager.GetInstance().IsLogged(12));
            Assert.IsFalse(HurdleInfoManager.GetInstance().IsLogged(13), "a flag is set only by 1");
            // A frame of no pins would score a gutter as a strike: such rows are left out.
            foreach (int noPins in new[] { 14, 15, 16 })
                Assert.IsNull(HurdleInfoManager.GetInstance().Get(noPins), "hurdle " + noPins);
            HurdleManager.GetInstance().SetFrameHurdles(new Dictionary<int, int> { { 1, 12 }, { 2, 99 } });
            Assert.AreSame(row, HurdleManager.GetInstance().Get(1));
            Assert.IsNull(HurdleManager.GetInstance().Get(2), "an id the table does not know");
            Assert.IsNull(HurdleManager.GetInstance().Get(3), "a frame without a hurdle");
            // No bundle is loaded here: the loader records the type and shows nothing.
            HurdleManager.GetInstance().PlaceFrameHurdle(1);
            Assert.AreEqual(3, HurdleObjectLoader.GetInstance().CurrentType);
            Assert.IsNull(HurdleObjectLoader.GetInstance().Current);
            Assert.IsNull(HurdleObjectLoader.GetInstance().Show(-1));
            Assert.AreEqual(-1, HurdleObjectLoader.GetInstance().CurrentType);
        }

        [Test]
        public void DisabledBundlesAreLeftOutAndAssetsOfUnloadedBundlesAreNull()
        {
            WriteTable(BundleDownloader.TableFile, Rows(
                "<name>off</name><enabled>0</enabled><location>http://127.0.0.1:9/off</location><version>1</version>",
                "<name>unset</name><location>http://127.0.0.1:9/unset</location>"));
            BundleDownloader loader = Make("loader").AddComponent<BundleDownloader>();
            loader.Prepare();
            Assert.IsTrue(loader.IsComplete());
            Assert.AreEqual(1f, loader.GetProgress());
            RunFrames(2);
            Assert.IsNull(loader.LoadAsset<GameObject>("off", "anything"));
            Assert.IsNull(loader.LoadAsset<GameObject>(null, null));
        }

        // A relative location is a path below the setup's download address (one slash between them
        // whichever side has it); without the address such a bundle is left out rather than
        // holding the title on a download that cannot start.
        [Test]
        public void RelativeLocationsResolveBelowTheDownloadAddress()
        {
            string rows = Rows("<name>ball</name><enabled>1</enabled><location>Bundles/ball.korva3d</location><version>1</version>",
                               "<name>pins</name><enabled>1</enabled><location>/Bundles/pins.korva3d</location><version>2</version>",
                               "<name>far</name><enabled>1</enabled><location>http://127.0.0.1:9/far.korva3d</location><version>1</version>");
            var cases = new[]
            {
                new { Address = "http://127.0.0.1:8/cdn/", Ball = "http://127.0.0.1:8/cdn/Bundles/ball.korva3d",
                      Pins = "http://127.0.0.1:8/cdn/Bundles/pins.korva3d", Count = 3 },
                new { Address = "http://127.0.0.1:8/cdn", Ball = "http://127.0.0.1:8/cdn/Bundles/ball.korva3d",
                      Pins = "http://127.0.0.1:8/cdn/Bundles/pins.korva3d", Count = 3 },
                new { Address = "", Ball = (string)null, Pins = (string)null, Count = 1 },
            };
            foreach (var c in cases)
            {
                SetupFile.Use(SetupFile.Standard() + (c.Address.Length > 0 ? "downloadAddress = " + c.Address + "\n" : ""));
                WriteTable(BundleDownloader.TableFile, rows);
                GameObject holder = Make("loader");
                holder.SetActive(false);
                BundleDownloader loader = holder.AddComponent<BundleDownloader>();
                loader.Prepare();
                var entries = (Dictionary<string, BundleEntry>)typeof(BundleDownloader)
                    .GetField("entries", System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Instance).GetValue(loader);
                Assert.AreEqual(c.Count, entries.Count, "address " + c.Address);
                Assert.AreEqual("http://127.0.0.1:9/far.korva3d", entries["far"].location, "a full address stands");
                Assert.AreEqual(c.Ball, entries.ContainsKey("ball") ? entries["ball"].location : null);
                Assert.AreEqual(c.Pins, entries.ContainsKey("pins") ? entries["pins"].location : null);
            }
        }

        // The title sequence prepares the bundles each time it starts: one started again before its
        // bundles came in (nothing answers at their address) keeps each queued once.
        [Test]
        public void ABundleStillWaitingIsQueuedOnceWhenPreparedAgain()
        {
            WriteTable(BundleDownloader.TableFile, Rows(
                "<name>far</name><enabled>1</enabled><location>http://127.0.0.1:9/far.korva3d</location><version>1</version>",
                "<name>near</name><enabled>1</enabled><location>http://127.0.0.1:9/near.korva3d</location><version>1</version>"));
            GameObject holder = Make("loader");
            holder.SetActive(false);
            BundleDownloader loader = holder.AddComponent<BundleDownloader>();
            loader.Prepare();
            loader.Prepare();
            var queue = (Queue<BundleEntry>)typeof(BundleDownloader)
                .GetField("queue", System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Instance).GetValue(loader);
            CollectionAssert.AreEqual(new[] { "far", "near" }, queue.Select(entry => entry.name).ToArray());
            Assert.IsFalse(loader.IsComplete());
        }

        // The title sequence prepares the bundles again on every start, and the table may have
        // changed since (a new version downloaded it again). A bundle loaded under the old table
        // that the new one no longer lists does not stand in for a listed one still to come. The
        // bundles are the game's own, loaded from its data folder.
        [Test]
        public void ABundleTheTableNoLongerListsDoesNotCountAsLoaded()
        {
            string data = Environment.GetEnvironmentVariable("KORVA_GAME_DATA");
            Assert.IsFalse(string.IsNullOrEmpty(data), "KORVA_GAME_DATA names the game's data folder");
            Func<string, string> row = name => "<name>" + name + "</name><enabled>1</enabled><location>file://" +
                Path.Combine(Path.Combine(data, "Bundles"), name + ".korva3d") + "</location><version>1</version>";
            BundleDownloader loader = Make("loader").AddComponent<BundleDownloader>();
            try
            {
                WriteTable(BundleDownloader.TableFile, Rows(row("ball"), row("pinset")));
                loader.Prepare();
                RunUntilComplete(loader, "the first table's bundles");

                WriteTable(BundleDownloader.TableFile, Rows(row("ball"), row("hurdle")));
                loader.Prepare();
                Assert.IsFalse(loader.IsComplete(), "the hurdle bundle is still to come");
                Assert.AreEqual(0.5f, loader.GetProgress(), 1e-6f, "one of the two listed bundles is in");
                RunUntilComplete(loader, "the new table's bundle");
                Assert.AreEqual(1f, loader.GetProgress());
            }
            finally
            {
                var loaded = (Dictionary<string, AssetBundle>)typeof(BundleDownloader)
                    .GetField("loaded", System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Instance).GetValue(loader);
                foreach (AssetBundle bundle in loaded.Values)
                {
                    if (bundle != null)
                        bundle.Unload(true);
                }
            }
        }

        // A pin given its pin set's model from the game's own pin-set bundle shows the model alone:
        // its own body, which the model encloses, was drawn beside it and doubled the rack's draws.
        // Without models the body is the pin's look again.
        [Test]
        public void APinWithItsSetsModelDrawsTheModelAloneAndItsBodyAgainWhenReleased()
        {
            string data = Environment.GetEnvironmentVariable("KORVA_GAME_DATA");
            Assert.IsFalse(string.IsNullOrEmpty(data), "KORVA_GAME_DATA names the game's data folder");
            List<PinInfo> pinSets = BallInfoManager.GetInstance().GetPinSets();
            var saved = new List<PinInfo>(pinSets);
            BundleDownloader loader = Make("loader").AddComponent<BundleDownloader>();
            try
            {
                WriteTable(BundleDownloader.TableFile, Rows("<name>pinset</name><enabled>1</enabled><location>file://" +
                    Path.Combine(Path.Combine(data, "Bundles"), "pinset.korva3d") + "</location><version>1</version>"));
                loader.Prepare();
                RunUntilComplete(loader, "the pin-set bundle");
                pinSets.Clear();
                pinSets.Add(new PinInfo(1, "", "Classic", "", "classic"));
                PinModelCache.GetInstance().LoadVariantTables();

                GameObject pinObject = Make("pin");
                GameObject body = GameObject.CreatePrimitive(PrimitiveType.Cylinder);
                body.name = "Body";
                body.transform.parent = pinObject.transform;
                Pin pin = pinObject.AddComponent<Pin>();
                pin.body = body;
                pin.SetPinModel(1, 1);
                Renderer[] shown = pin.GetComponentsInChildren<Renderer>();
                Assert.AreEqual(new[] { "classic_0(Clone)" }, shown.Select(r => r.gameObject.name).ToArray(),
                    "the pin draws its model and nothing else");
                pin.ReleaseModels();
                shown = pin.GetComponentsInChildren<Renderer>();
                Assert.AreEqual(new[] { "Body" }, shown.Select(r => r.gameObject.name).ToArray(), "released: the body again");
            }
            finally
            {
                pinSets.Clear();
                pinSets.AddRange(saved);
                PinModelCache.GetInstance().UnloadAll();
                PinModelCache.GetInstance().LoadVariantTables();
                var loaded = (Dictionary<string, AssetBundle>)typeof(BundleDownloader)
                    .GetField("loaded", System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Instance).GetValue(loader);
                foreach (AssetBundle bundle in loaded.Values)
                {
                    if (bundle != null)
                        bundle.Unload(true);
                }
            }
        }

        static void RunUntilComplete(BundleDownloader loader, string what)
        {
            var clock = System.Diagnostics.Stopwatch.StartNew();
            while (!loader.IsComplete())
            {
                Assert.Less(clock.Elapsed.TotalSeconds, 20.0, what);
                System.Threading.Thread.Sleep(2);
                RunFrames(1);
            }
        }

        // Tables mutated at random from the ones above: every load either reads them or reports
        // what stopped it; none throws.
        [Test]
        public void MutatedTablesLoadOrReportAndNeverThrow()
        {
            string[] seeds =
            {
                Rows("<id>1</id><image>b1</image><name>Red</name><model>red</model><minPower>700</minPower><leftGain>150</leftGain><mass>125</mass>",
                     "<id>2</id><model>plain</model>"),
                Rows("<id>12</id><type>3</type><rack>1</rack><pins>6</pins><log>1</log>", "<id>13</id><log>2</log>"),
                Rows("<name>off</name><enabled>0</enabled><location>http://127.0.0.1:9/off</location><version>1</version>"),
            };
            string[] files = { BallInfoManager.BallTableFile, HurdleInfoManager.TableFile, BundleDownloader.TableFile };
            var random = new System.Random(20261218);
            const string alphabet = "<>/ 0123456789-.Rowidmaskx\n\u00e9";
            BundleDownloader loader = Make("loader").AddComponent<BundleDownloader>();
            byte[] key = Encoding.UTF8.GetBytes(SetupFile.TableKey);
            for (int round = 0; round < 200; ++round)
            {
                int which = round % seeds.Length;
                var text = new StringBuilder(seeds[which]);
                for (int edit = random.Next(1, 6); edit > 0 && text.Length > 0; --edit)
                {
                    int at = random.Next(text.Length);
                    switch (random.Next(3))
                    {
                        case 0: text.Remove(at, 1); break;
                        case 1: text.Insert(at, alphabet[random.Next(alphabet.Length)]); break;
                        default: text[at] = alphabet[random.Next(alphabet.Length)]; break;
                    }
                }
                byte[] data = Encoding.UTF8.GetBytes(text.ToString());
                for (int i = 0; i < data.Length; ++i)
                    data[i] ^= key[i % key.Length];
                string path = Path.Combine(Application.temporaryCachePath, files[which]);
                File.WriteAllBytes(path, data);
                m_Written.Add(path);
                using (new ConsoleCapture())
                {
                    Assert.DoesNotThrow(() =>
                    {
                        if (which == 0)
                            BallInfoManager.GetInstance().LoadTables();
                        else if (which == 1)
                            HurdleInfoManager.GetInstance().LoadTables();
                        else
                            loader.Prepare();
                    }, "round " + round + ": " + text);
                }
            }
        }
    }
}
