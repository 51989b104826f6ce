using System;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using System.Text;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The slot machine's screen built as its prefab is, on tables written by Python: the lever
    // dragged by the host's touches through the UI camera, the reels stopping on a result with the
    // engine's Random seeded, the multiplier roller, the win display's grades and count-up, the
    // ticket options and the paytable.
    [TestFixture]
    public class SlotMachineScreenTests : PopupFixture
    {
        // Ticket types: 0 small, 1 big, 3 special (its state views play their special clips).
        const int SmallPrice = 10;
        const int BigPrice = 50;
        // The result whose icons are 2, 0 and 3.
        const int ResultKey = 7;
        const int BaseValue = 100;
        const int IconsPerReel = 6;
        static readonly int[] SmallMultipliers = { 1, 2, 5, 10, 20 };

        readonly TableFiles m_Tables = new TableFiles();
        readonly List<int> events = new List<int>();
        object savedConfig;
        object savedTexts;
        SoundManager sound;
        AudioClip clickClip, pullClip, stopClip;
        PanelSlotMachine screen;
        SlotMachineLever lever;
        GameObject handle, restPoint, pulledPoint, hint, badge, priceFree, priceShown;
        UILabel rateLabel, leverPrice, rollerLabel;
        SlotMachineReelSet reelSet;
        SlotMachineReel[] reels;
        SlotMachineMultiplierRoller roller;
        SlotMachineResultView result;
        GameObject[] grades;
        UILabel[] countLabels;
        SlotMachineTicketOptions options;
        SlotMachineTicketOptionItem[] items;
        Animation marquee;
        PanelSlotMachinePaytable paytable;

        static FieldInfo LanguageTexts()
        {
            return typeof(Localization).GetField("mDictionary", BindingFlags.NonPublic | BindingFlags.Instance);
        }

        static FieldInfo ConfigInstance()
        {
            return typeof(GameConfig).GetField("sInstance", BindingFlags.NonPublic | BindingFlags.Static);
        }

        protected override void BeforeEachTest()
        {
            base.BeforeEachTest();
            SetupFile.Use(SetupFile.Standard());
            Assert.IsTrue(GraphicsHost.SetTouches(new float[0]));
            events.Clear();
            // The grades and the unit come from a configuration of the test's own.
            savedConfig = ConfigInstance().GetValue(null);
            ConfigInstance().SetValue(null, null);
            // The English texts of the screen's labels, as the player's language file has them.
            savedTexts = LanguageTexts().GetValue(Localization.instance);
            LanguageTexts().SetValue(Localization.instance, new Dictionary<string, string>
            {
                { PanelSlotMachine.RateKey, "Rate {0:0.00}" }, { SlotMachineTicketOptionItem.RateKey, "Rate {0:0.00}" },
                { SlotMachineMultiplierRoller.MultiplierKey, "x{0}" }, { SlotMachinePaytableRow.PayoutKey, "{0}" },
                { LabelHelper.CountFormatKey, "{0}" },
            });
        }

        [TearDown]
        public void ARemoveTables()
        {
            m_Tables.Remove();
            ConfigInstance().SetValue(null, savedConfig);
            LanguageTexts().SetValue(Localization.instance, savedTexts);
            PlayerData.Discard();
            GameSetup.Load(System.IO.Path.Combine(Application.dataPath, GameSetup.FileName));
        }

        static string Payout(int ticket, int key, long rate, long factor, int[] values)
        {
            var row = new StringBuilder();
            row.Append("<ticket>" + ticket + "</ticket><key>" + key + "</key><rate>" + rate + "</rate><rate_factor>" + factor + "</rate_factor>");
            for (int i = 0; i < values.Length; ++i)
                row.Append("<pay" + (i + 1) + ">" + values[i] + "</pay" + (i + 1) + "><weight" + (i + 1) + ">5</weight" + (i + 1) + ">");
            return row.ToString();
        }

        static string Icon(int id, int kind, int a, int b, int c, int payout)
        {
            return "<id>" + id + "</id><ticket>" + kind + "</ticket><value1>" + a + "</value1><value2>" + b +
                   "</value2><value3>" + c + "</value3><payout>" + payout + "</payout>";
        }

        void WriteTables()
        {
            m_Tables.Write(SlotMachineInfoManager.PayoutTableFile, TableFiles.Rows(
                // 1,239,000: the screen's plate truncates to 1.23, the option rounds to 1.24.
                Payout(0, SmallPrice, 1239, 1000, SmallMultipliers),
                Payout(1, BigPrice, 1234567, 1, new[] { 1, 3, 10 }),
                Payout(3, 100, 2, 1000000, new[] { 2, 4 })));
            m_Tables.Write(SlotMachineInfoManager.IconTableFile, TableFiles.Rows(
                Icon(ResultKey, 3, 2, 0, 3, 20), Icon(8, 1, 1, 1, 1, 5), Icon(9, 3, 5, 5, 5, 50),
                Icon(10, 3, 4, 4, 4, 8), Icon(11, 0, 6, 0, 0, 3)));
            m_Tables.Write(GameConfig.ConstantsTableFile, TableFiles.Rows(
                "<key>SlotGradeLow</key><value>2</value>", "<key>SlotGradeHigh</key><value>4</value>",
                "<key>SlotBaseValue</key><value>" + BaseValue + "</value>"));
            GameConfig.GetInstance().LoadConstants();
            SlotMachineInfoManager.GetInstance().LoadTables();
            Assert.AreEqual(BaseValue, SlotMachineInfoManager.GetInstance().GetBaseValue());
        }

        // A tone long enough to keep its channel busy through a test.
        AudioClip Tone(string name)
        {
            AudioClip clip = AudioClip.CreateUserClip(name, 44100 * 8, 1, 44100, false, false);
            var data = new float[44100 * 8];
            for (int i = 0; i < data.Length; ++i)
                data[i] = 0.3f * Mathf.Sin(i * 0.05f);
            clip.SetData(data, 0);
            return Keep(clip);
        }

        int Playing(AudioClip clip)
        {
            int count = 0;
            foreach (AudioSource source in sound.GetComponents<AudioSource>())
            {
                if (source.clip == clip && source.isPlaying)
                    ++count;
            }
            return count;
        }

        GameObject At(GameObject parent, string name, float x, float y)
        {
            GameObject made = Child(parent, name);
            made.transform.localPosition = new Vector3(x, y, 0f);
            return made;
        }

        void Build()
        {
            WriteTables();
            sound = Make("sound").AddComponent<SoundManager>();
            clickClip = Tone("click");
            pullClip = Tone("pull");
            stopClip = Tone("stop");
            PlayerData.GetInstance().currency2 = 500;

            GameObject root = Make("Slot Machine Screen");
            root.layer = UiLayer;
            root.transform.parent = uiCamera.transform;
            // In front of the camera, which stands at z = -10, so that its rays meet the handle.
            root.transform.position = Vector3.zero;
            root.SetActive(false);
            screen = root.AddComponent<PanelSlotMachine>();

            GameObject leverObject = Child(root, "Lever");
            restPoint = At(leverObject, "Rest", 100f, 100f);
            pulledPoint = At(leverObject, "Pulled", 100f, 0f);
            handle = Button(leverObject, "Handle");
            handle.transform.localPosition = restPoint.transform.localPosition;
            priceFree = Child(leverObject, "Free");
            priceShown = Child(leverObject, "Price");
            leverPrice = Label(priceShown, "Label");
            lever = leverObject.AddComponent<SlotMachineLever>();
            lever.handle = handle;
            lever.touchCamera = uiCamera;
            lever.restPoint = restPoint.transform;
            lever.pulledPoint = pulledPoint.transform;
            lever.priceFreeObject = priceFree;
            lever.priceObject = priceShown;
            lever.priceLabel = leverPrice;
            lever.clickClip = clickClip;
            lever.pullClip = pullClip;
            screen.lever = lever;

            GameObject reelsObject = Child(root, "Reels");
            reels = new SlotMachineReel[3];
            for (int r = 0; r < reels.Length; ++r)
            {
                GameObject reelObject = At(reelsObject, "Reel" + r, -100f + 60f * r, -100f);
                var icons = new Transform[IconsPerReel];
                for (int i = 0; i < icons.Length; ++i)
                    icons[i] = Child(reelObject, "Icon" + i).transform;
                reels[r] = reelObject.AddComponent<SlotMachineReel>();
                reels[r].icons = icons;
                reels[r].stopClip = stopClip;
            }
            reelSet = reelsObject.AddComponent<SlotMachineReelSet>();
            reelSet.reels = reels;
            screen.reelSet = reelSet;

            GameObject rollerObject = Child(root, "Roller");
            rollerLabel = Label(rollerObject, "Label");
            roller = rollerObject.AddComponent<SlotMachineMultiplierRoller>();
            roller.label = rollerLabel;
            screen.multiplierRoller = roller;

            GameObject resultObject = Child(root, "Result");
            grades = new GameObject[3];
            countLabels = new UILabel[3];
            for (int g = 0; g < 3; ++g)
            {
                grades[g] = Child(resultObject, "Grade" + g);
                countLabels[g] = Label(grades[g], "Count");
            }
            result = resultObject.AddComponent<SlotMachineResultView>();
            result.gradeObject0 = grades[0]; result.gradeObject1 = grades[1]; result.gradeObject2 = grades[2];
            result.countLabel0 = countLabels[0]; result.countLabel1 = countLabels[1]; result.countLabel2 = countLabels[2];
            result.displayTime0 = result.displayTime1 = result.displayTime2 = 3f;
            screen.resultView = result;

            GameObject optionsObject = Child(root, "Tickets");
            int[] keys = { 0, 1, 3 };
            items = new SlotMachineTicketOptionItem[keys.Length];
            var entries = new SlotMachineTicketOptionEntry[keys.Length];
            for (int i = 0; i < keys.Length; ++i)
            {
                GameObject option = Button(optionsObject, "Ticket" + keys[i]);
                option.transform.localPosition = new Vector3(-150f + 100f * i, 200f, 0f);
                UICheckbox box = option.AddComponent<UICheckbox>();
                box.optionCanBeNone = true;
                items[i] = option.AddComponent<SlotMachineTicketOptionItem>();
                items[i].checkbox = box;
                items[i].rateLabel = Label(option, "Rate");
                items[i].priceLabel = Label(option, "Price");
                entries[i] = new SlotMachineTicketOptionEntry { item = items[i], key = keys[i] };
            }
            options = optionsObject.AddComponent<SlotMachineTicketOptions>();
            options.entries = entries;
            screen.ticketOptions = options;

            hint = Child(root, "PullHint");
            badge = Child(root, "FreeSpin");
            rateLabel = Label(root, "RateLabel");
            screen.pullHint = hint;
            screen.freeSpinBadge = badge;
            screen.rateLabel = rateLabel;

            GameObject marqueeObject = Child(root, "Marquee");
            marquee = marqueeObject.AddComponent<Animation>();
            string[] normal = { "Idle", "Spin", "Roll", "Reveal", "Win" };
            string[] special = { "SpecialIdle", "", "", "", "SpecialWin" };
            foreach (string clip in normal)
                marquee.AddClip(Clip(1f, 1.2f), clip);
            marquee.AddClip(Clip(1f, 1.4f), "SpecialIdle");
            marquee.AddClip(Clip(1f, 1.4f), "SpecialWin");
            GameObject spinning = Child(root, "Spinning");
            screen.stateViews = new[]
            {
                new SlotMachineStateView { target = marqueeObject, animation = marquee, normalClips = normal, specialClips = special,
                                           visible = new[] { true, true, true, true, true } },
                new SlotMachineStateView { target = spinning, visible = new[] { false, true, true, false, false } },
            };

            root.SetActive(true);
            RunFrames(2);
        }

        void Open()
        {
            screen.Open(code => events.Add(code));
            RunFrames(1);
        }

        void Check(int key)
        {
            foreach (SlotMachineTicketOptionItem item in items)
                item.checkbox.isChecked = false;
            if (key >= 0)
                items[key == 3 ? 2 : key].checkbox.isChecked = true;
        }

        static void RunFor(float seconds)
        {
            RunFrames(Mathf.CeilToInt(seconds / FrameSeconds));
        }

        static void RunUntil(float time)
        {
            while (GameBehaviour.GetTime() < time)
                RunFrames(1);
        }

        Vector3 Screen(Vector3 world)
        {
            return uiCamera.WorldToScreenPoint(world);
        }

        Vector3 HandlePoint(float share)
        {
            return Screen(Vector3.Lerp(restPoint.transform.position, pulledPoint.transform.position, share));
        }

        void Press()
        {
            Vector3 start = HandlePoint(0f);
            TouchSteps.Touch(0f, TouchSteps.Began, start.x, start.y);
        }

        // The held finger moved on in steps from one share of the travel to another.
        void MoveFinger(float from, float to, int steps)
        {
            for (int i = 1; i <= steps; ++i)
            {
                Vector3 at = HandlePoint(from + (to - from) * i / steps);
                TouchSteps.Touch(0f, TouchSteps.Moved, at.x, at.y);
            }
        }

        // Lifted, and the frame after, when no finger is down any more.
        void Lift(float share)
        {
            Vector3 at = HandlePoint(share);
            TouchSteps.Touch(0f, TouchSteps.Ended, at.x, at.y);
            RunFrames(1);
        }

        // A finger on the handle, dragged to that share of the travel in steps, then lifted.
        void Drag(float share, int steps)
        {
            Press();
            MoveFinger(0f, share, steps);
            Lift(share);
        }

        [Test]
        public void ADragReleasedBelowTheThresholdReturnsTheHandleWithoutAPull()
        {
            Build();
            Open();
            Drag(0.5f, 5);
            Assert.IsFalse(lever.IsDragging());
            Assert.AreEqual(0.5f, lever.GetPullRatio(), 0.02f);
            CollectionAssert.IsEmpty(events, "no pull below 0.65 of the travel");
            Assert.AreEqual(0, Playing(pullClip));
            Assert.IsTrue(hint.activeSelf, "the hint is back once released");
            Assert.AreEqual(3, Playing(clickClip), "clicks at 0.15, 0.30 and 0.45");
            RunFor(0.25f);
            Assert.Greater(Vector3.Distance(handle.transform.position, restPoint.transform.position), 1f, "still on its way back");
            RunFor(0.3f);
            Assert.AreEqual(0f, Vector3.Distance(handle.transform.position, restPoint.transform.position), 0.01f,
                            "back at rest in 0.5 s");
        }

        [Test]
        public void AFullDragClicksSixTimesPullsOnceAndTheSpinsDisablingsPlayNothing()
        {
            Build();
            Open();
            Press();
            Assert.IsTrue(lever.IsDragging());
            Assert.IsFalse(hint.activeSelf, "the hint hides while the lever is held");
            MoveFinger(0f, 1.2f, 24);
            Assert.AreEqual(Vector3.zero, handle.transform.position - pulledPoint.transform.position, "dragged to the pulled point");
            CollectionAssert.IsEmpty(events, "nothing before the release");
            Lift(1.2f);
            Assert.AreEqual(1f, lever.GetPullRatio(), 1e-4f);
            Assert.AreEqual(6, Playing(clickClip), "a click at each 0.15 of the travel");
            Assert.AreEqual(new[] { 1 }, events.ToArray(), "event 1: one spin");
            Assert.AreEqual(1, Playing(pullClip));

            // The spin's four disablings: start, roll, reveal, win display.
            screen.BeginSpin();
            Assert.IsFalse(lever.IsEnabled());
            screen.ShowResult(ResultKey, SmallPrice, 2, 20, () => { });
            RunFor(2.2f + PanelSlotMachine.RevealDelay + PanelSlotMachine.PrizeDelay + 0.1f);
            Assert.AreEqual(4, screen.GetState());
            Assert.AreEqual(1, Playing(pullClip), "disabling the lever replays no pull");
            Assert.AreEqual(new[] { 1 }, events.ToArray());

            // Disabled, a drag does nothing.
            Drag(1f, 10);
            Assert.AreEqual(new[] { 1 }, events.ToArray());
        }

        [Test]
        public void NothingCheckedChecksKeyOneAndItsRateIsTruncatedOnThePlate()
        {
            Build();
            Check(-1);
            Assert.AreEqual(-1, screen.GetSelectedOption());
            screen.Refresh();
            Assert.AreEqual("0", leverPrice.text, "option -1 has price 0");
            Open();
            Assert.AreEqual(1, screen.GetSelectedOption(), "key 1 checked");
            Assert.IsTrue(options.gameObject.activeSelf);
            Assert.IsFalse(badge.activeSelf);
            Assert.AreEqual(1, screen.GetOptionInForce());
            Assert.AreEqual("Rate 1.23", rateLabel.text, "rate 1,234,567");
            Assert.AreEqual(BigPrice.ToString(CultureInfo.InvariantCulture), leverPrice.text);
            Assert.IsTrue(priceShown.activeSelf);
            Assert.AreEqual("Rate 1.24", items[0].rateLabel.text, "the option rounds 1,239,000");
            Assert.AreEqual(SmallPrice.ToString(CultureInfo.InvariantCulture), items[0].priceLabel.text);
            Assert.AreEqual("Rate 1.23", items[1].rateLabel.text);

            Check(0);
            RunFrames(1);
            Assert.AreEqual("Rate 1.23", rateLabel.text, "1,239,000 truncated");
            Assert.AreEqual(SmallPrice.ToString(CultureInfo.InvariantCulture), leverPrice.text);
            Assert.IsTrue(priceFree.activeSelf, "option 0 shows the free price object");
            Assert.IsFalse(priceShown.activeSelf);
        }

        [Test]
        public void APendingFreeSpinPlaysOptionZeroHidesTheOptionsAndShowsTheBadge()
        {
            Build();
            Check(1);
            PlayerData.GetInstance().freeSlotSpin = true;
            Open();
            Assert.AreEqual(0, screen.GetEffectiveOption(), "option 0 whatever is checked");
            Assert.AreEqual(1, screen.GetSelectedOption());
            Assert.IsFalse(options.gameObject.activeSelf, "the ticket options are hidden");
            Assert.IsTrue(badge.activeSelf);
            Assert.IsTrue(priceFree.activeSelf);
            Assert.IsFalse(priceShown.activeSelf);
        }

        [Test]
        public void TheSpecialOptionSwitchesTheStateViewsClipsAtOnce()
        {
            Build();
            Check(1);
            Open();
            Assert.IsTrue(marquee.IsPlaying("Idle"));
            screen.SetState(4);
            Assert.IsTrue(marquee.IsPlaying("Win"));
            Check(3);
            RunFrames(1);
            Assert.IsTrue(marquee.IsPlaying("SpecialWin"), "option 3 in state 4");
            screen.SetState(2);
            Assert.IsTrue(marquee.IsPlaying("Roll"), "no special clip for state 2: the normal one");
            Assert.IsTrue(screen.stateViews[1].target.activeSelf, "shown in state 2");
            screen.SetState(3);
            Assert.IsFalse(screen.stateViews[1].target.activeSelf, "hidden in state 3");
        }

        // Which icon each reel shows in its window (local y = 0).
        int[] WindowIcons()
        {
            var shown = new int[reels.Length];
            for (int r = 0; r < reels.Length; ++r)
            {
                shown[r] = -1;
                for (int i = 0; i < IconsPerReel; ++i)
                {
                    if (Mathf.Abs(reels[r].icons[i].localPosition.y) < 0.01f)
                        shown[r] = i;
                }
            }
            return shown;
        }

        [Test]
        public void AResultStopsTheReelsOneAfterAnotherOnItsIconsAsPythonsBackOutEases()
        {
            Build();
            var placesOfIconOne = new HashSet<int>();
            for (int seed = 1; seed <= 8; ++seed)
            {
                KorvaEngine.Random.seed = seed;
                Check(0);
                Open();
                screen.BeginSpin();
                Assert.AreEqual(1, screen.GetState());
                RunFor(0.5f);
                foreach (SlotMachineReel reel in reels)
                    Assert.IsTrue(reel.spinning);
                int finished = 0;
                float from = reels[2].position;
                float start = GameBehaviour.GetTime();
                screen.ShowResult(ResultKey, SmallPrice, 2, 20, () => ++finished);
                var times = new List<float>();
                var positions = new List<float>();
                var stopped = new float[reels.Length];
                var last = new float[reels.Length];
                for (int r = 0; r < reels.Length; ++r)
                    last[r] = reels[r].position;
                float rollStart = -1f;
                while (GameBehaviour.GetTime() - start < 2.5f)
                {
                    RunFrames(1);
                    float now = GameBehaviour.GetTime() - start;
                    if (seed == 1 && now < 2.1f)
                    {
                        times.Add(now / 2.1f);
                        positions.Add(reels[2].position);
                    }
                    for (int r = 0; r < reels.Length; ++r)
                    {
                        if (stopped[r] == 0f && reels[r].position == last[r] && now > 0.1f)
                            stopped[r] = now;
                        last[r] = reels[r].position;
                    }
                    if (rollStart < 0f && screen.GetState() == 2)
                        rollStart = now;
                }
                // Each reel stands still from the first frame after its stop time.
                float[] stops = { 1.5f, 1.8f, 2.1f };
                for (int r = 0; r < reels.Length; ++r)
                    Assert.AreEqual(stops[r] + FrameSeconds, stopped[r], 1.5f * FrameSeconds, "reel " + r + " stops at " + stops[r] + " s");
                Assert.AreEqual(2.1f, rollStart, 1.5f * FrameSeconds, "state 2 once the last reel stopped");

                int[] shown = WindowIcons();
                string seen = "seed " + seed + ": " + string.Join(",", Array.ConvertAll(shown, i => i.ToString())) + " at " +
                              string.Join(",", Array.ConvertAll(reels, r => r.position.ToString("R", CultureInfo.InvariantCulture)));
                var sorted = new List<int>(shown);
                int one = sorted.IndexOf(1);
                Assert.GreaterOrEqual(one, 0, "icon 1 (id 2) on a reel, " + seen);
                placesOfIconOne.Add(one);
                sorted.RemoveAt(one);
                int two = sorted.IndexOf(2);
                Assert.GreaterOrEqual(two, 0, "icon 2 (id 3) on a reel, " + seen);
                sorted.RemoveAt(two);
                Assert.That(sorted[0], Is.InRange(0, 4), "id 0: one of the first five, " + seen);

                if (seed == 1)
                    CheckBackOut(from, reels[2].position, times, positions);

                float rolled = start + rollStart;
                RunUntil(rolled + PanelSlotMachine.RevealDelay - 0.05f);
                Assert.AreEqual(2, screen.GetState(), "still rolling just before 1.5 s");
                RunUntil(rolled + PanelSlotMachine.RevealDelay + 0.05f);
                Assert.AreEqual(3, screen.GetState(), "the multiplier shown after 1.5 s");
                RunUntil(rolled + PanelSlotMachine.RevealDelay + PanelSlotMachine.PrizeDelay - 0.05f);
                Assert.AreEqual(3, screen.GetState());
                RunUntil(rolled + PanelSlotMachine.RevealDelay + PanelSlotMachine.PrizeDelay + 0.05f);
                Assert.AreEqual(4, screen.GetState(), "the win display 1.0 s later");
                RunFor(3.2f);
                Assert.AreEqual(1, finished, "the finished callback once");
                RunFor(1f);
                Assert.AreEqual(1, finished);
            }
            Assert.Greater(placesOfIconOne.Count, 1, "the icons land on the reels in a random order");
        }

        // The eased positions against Python's back-out with overshoot 0.5 over the same shares.
        static void CheckBackOut(float from, float to, List<float> times, List<float> positions)
        {
            var input = new StringBuilder();
            input.Append(from.ToString("R", CultureInfo.InvariantCulture)).Append(' ')
                 .Append(to.ToString("R", CultureInfo.InvariantCulture)).Append('\n');
            foreach (float t in times)
                input.Append(t.ToString("R", CultureInfo.InvariantCulture)).Append('\n');
            string output = PythonOracle.Run(
                "import sys\n" +
                "lines = sys.stdin.read().split('\\n')\n" +
                "a, b = map(float, lines[0].split())\n" +
                "for line in lines[1:]:\n" +
                "    if line:\n" +
                "        d = float(line) - 1\n" +
                "        print(repr(a + (b - a) * (d * d * (1.5 * d + 0.5) + 1)))\n",
                Encoding.UTF8.GetBytes(input.ToString()));
            string[] expected = output.Trim().Split('\n');
            Assert.AreEqual(times.Count, expected.Length);
            Assert.Greater(times.Count, 100);
            bool overshot = false;
            for (int i = 0; i < expected.Length; ++i)
            {
                double value = double.Parse(expected[i], CultureInfo.InvariantCulture);
                Assert.AreEqual(value, positions[i], 2e-4 * Math.Max(1.0, Math.Abs(value)), "t = " + times[i]);
                overshot |= positions[i] > to + 0.01f;
            }
            Assert.IsTrue(overshot, "back-out passes the end before settling");
        }

        [Test]
        public void AReelWithoutTheIconStopsOnSlotZeroAfterSixMoreTurns()
        {
            Build();
            SlotMachineReel reel = reels[0];
            reel.position = 0.37f;
            float from = reel.position;
            reel.SpinTo(IconsPerReel + 3, 1f);
            RunFor(1.1f);
            Assert.GreaterOrEqual(reel.position - from, 6f, "six extra turns");
            Assert.AreEqual(0f, reel.position % 1f, 1e-4f, "strip slot 0 in the window");
            Assert.AreEqual(reel.GetStripOrder()[0], WindowIcons()[0]);
            Assert.AreEqual(1, Playing(stopClip), "the stop clip at the end");
        }

        // The keys work in development builds only (the player run presses them); this host has
        // no build settings and counts as a released build.
        [Test]
        public void InAReleasedBuildTheKeysLeaveTheReelsAlone()
        {
            Build();
            Assert.IsFalse(Debug.isDebugBuild);
            Assert.IsTrue(GraphicsHost.SetKey(KeyCode.A, true));
            RunFrames(1);
            Assert.IsTrue(GraphicsHost.SetKey(KeyCode.A, false));
            foreach (SlotMachineReel reel in reels)
                Assert.IsFalse(reel.spinning, "a spins nothing");
            Assert.IsTrue(GraphicsHost.SetKey(KeyCode.S, true));
            RunFrames(1);
            Assert.IsTrue(GraphicsHost.SetKey(KeyCode.S, false));
            Assert.IsFalse(reelSet.IsWaiting(), "s stops nothing");
        }

        [Test]
        public void TheRollerShowsTheSecondCandidateFirstAndStepsUntilStopped()
        {
            Build();
            Open();
            Assert.AreEqual("x" + BaseValue, rollerLabel.text, "reset to the base value");
            roller.StartRoll(SmallPrice);
            var shown = new List<string> { rollerLabel.text };
            var frames = new List<int> { 0 };
            for (int frame = 1; frame <= 240; ++frame)
            {
                RunFrames(1);
                if (rollerLabel.text != shown[shown.Count - 1])
                {
                    shown.Add(rollerLabel.text);
                    frames.Add(frame);
                }
            }
            Assert.AreEqual("x2", shown[0], "the second candidate first");
            for (int i = 0; i < shown.Count; ++i)
                Assert.AreEqual("x" + SmallMultipliers[(i + 1) % SmallMultipliers.Length], shown[i]);
            // 0.083 s is five frames of a 60th of a second; four seconds never end the roll.
            for (int i = 1; i < frames.Count; ++i)
                Assert.AreEqual(5, frames[i] - frames[i - 1], "step " + i);
            Assert.Greater(shown.Count, 40);
            roller.StopAt(10);
            Assert.AreEqual("x10", rollerLabel.text);
            RunFor(0.5f);
            Assert.AreEqual("x10", rollerLabel.text, "stopped");

            roller.StartRoll(12345);
            RunFor(0.5f);
            Assert.AreEqual("x1", rollerLabel.text, "a price without a row rolls over 1");
            roller.Reset();
            Assert.AreEqual("x" + BaseValue, rollerLabel.text);
        }

        // Multipliers at places 0, 2 and 4 of the small ticket's list, with thresholds 2 and 4.
        [TestCase(1, 0)]
        [TestCase(5, 1)]
        [TestCase(20, 2)]
        public void TheGradePicksItsObjectAndTheCountRunsPrizeThenTotal(int multiplier, int grade)
        {
            Build();
            int finished = 0;
            const int Prize = 600;
            int total = Prize * multiplier;
            result.Show(Prize, total, SmallPrice, multiplier, () => ++finished);
            Assert.IsTrue(result.IsShown());
            for (int g = 0; g < 3; ++g)
                Assert.AreEqual(g == grade, grades[g].activeSelf, "grade object " + g);
            UILabel count = countLabels[grade];
            Assert.AreEqual("0", count.text, "0 at once");
            // Sampled mid-way (0.5 s and 1.75 s) and after each end; a frame's share of the step
            // either way.
            var samples = new[] { new[] { 0.5f, Prize * 0.5f, Prize / 60f }, new[] { 1.2f, Prize, 0f },
                                  new[] { 1.75f, Prize + (total - Prize) * 0.5f, (total - Prize) / 30f + 1f },
                                  new[] { 2.1f, total, 0f } };
            float begin = GameBehaviour.GetTime();
            foreach (float[] sample in samples)
            {
                while (GameBehaviour.GetTime() - begin < sample[0])
                    RunFrames(1);
                Assert.AreEqual(sample[1], float.Parse(count.text, CultureInfo.InvariantCulture), sample[2] + 0.5f,
                                "at " + sample[0] + " s");
            }
            RunFor(1.0f);
            Assert.IsFalse(result.IsShown(), "hidden after the display time");
            Assert.AreEqual(1, finished);
        }

        GameObject RowTemplate(GameObject parent, string name)
        {
            GameObject row = Child(parent, name);
            Child(row, "Marker " + name);
            SlotMachinePaytableRow filled = row.AddComponent<SlotMachinePaytableRow>();
            filled.payoutLabel = Label(row, "Payout");
            filled.icon0 = Child(row, "Icon0").AddComponent<UISprite>();
            filled.icon1 = Child(row, "Icon1").AddComponent<UISprite>();
            filled.icon2 = Child(row, "Icon2").AddComponent<UISprite>();
            return row;
        }

        [Test]
        public void ThePaytableIsBuiltOnceItsFirstTwoKindThreeRowsFromTheFirstTemplate()
        {
            Build();
            paytable = PanelOf<PanelSlotMachinePaytable>("Paytable");
            GameObject rows = Child(paytable.gameObject, "Rows");
            UITable table = rows.AddComponent<UITable>();
            paytable.rowsTable = table;
            paytable.firstRowTemplate = RowTemplate(paytable.gameObject, "First");
            paytable.secondRowTemplate = RowTemplate(paytable.gameObject, "Second");
            screen.paytablePanel = paytable;
            for (int opening = 0; opening < 2; ++opening)
            {
                PanelManager.ShowPanel(paytable);
                RunFrames(2);
                Assert.IsFalse(paytable.firstRowTemplate.activeSelf);
                Assert.IsFalse(paytable.secondRowTemplate.activeSelf);
                var made = new List<string>();
                foreach (Transform row in rows.transform)
                {
                    string template = row.Find("Marker First") != null ? "First" : "Second";
                    made.Add(row.name + " " + template + " " + row.GetComponent<SlotMachinePaytableRow>().payoutLabel.text);
                }
                // Table order: 7 (kind 3), 8 (kind 1), 9 (kind 3), 10 (kind 3), 11 (kind 0).
                Assert.AreEqual(new[] { "Payout 7 First 2000", "Payout 8 Second 500", "Payout 9 First 5000",
                                        "Payout 10 Second 800", "Payout 11 Second 300" }, made.ToArray(), "opening " + opening);
                paytable.Close();
                RunFrames(2);
            }
            Transform first = rows.transform.Find("Payout 7");
            Assert.AreEqual(SlotMachineInfoManager.IconNames[1], first.GetComponent<SlotMachinePaytableRow>().icon0.spriteName, "id 2");
            Assert.AreEqual(SlotMachinePaytableRow.BlankSprite, first.GetComponent<SlotMachinePaytableRow>().icon1.spriteName, "id 0");
        }
    }
}
