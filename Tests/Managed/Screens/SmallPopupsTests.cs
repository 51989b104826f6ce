using System.Collections.Generic;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    [TestFixture]
    public class SmallPopupsTests : PopupFixture
    {
        PanelRewardInfo RewardInfo()
        {
            PanelRewardInfo popup = PanelOf<PanelRewardInfo>("PanelRewardInfo");
            GameObject root = popup.gameObject;
            popup.titleLabel = Label(root, "Title");
            popup.kind1Object = Child(root, "Kind1");
            popup.kind0Object = Child(root, "Kind0");
            popup.kind2Object = Child(root, "Kind2");
            popup.ballObject = Child(root, "Ball");
            popup.kind3Value4Object = Child(root, "Kind3Value4");
            popup.kind3Value5Object = Child(root, "Kind3Value5");
            popup.amountBlock = Child(root, "AmountBlock");
            popup.amountLabel = Label(popup.amountBlock, "Amount");
            popup.noAmountBlock = Child(root, "NoAmountBlock");
            return popup;
        }

        static string ActiveKinds(PanelRewardInfo popup)
        {
            var active = new List<string>();
            foreach (GameObject kind in new[] { popup.kind1Object, popup.kind0Object, popup.kind2Object, popup.ballObject,
                                                popup.kind3Value4Object, popup.kind3Value5Object })
            {
                if (kind.activeSelf)
                    active.Add(kind.name);
            }
            return string.Join(" ", active.ToArray());
        }

        // Each kind shows its own mark, kind 3 the one of its sub-value (none for another), and
        // kind 5 the no-amount note instead of an amount.
        [TestCase(1, 0, 1000L, "Kind1", "Amount: 1000")]
        [TestCase(0, 0, 20L, "Kind0", "Amount: 20")]
        [TestCase(2, 0, 10L, "Kind2", "Amount: 10")]
        [TestCase(3, 4, 2L, "Kind3Value4", "Amount: 2")]
        [TestCase(3, 5, 3L, "Kind3Value5", "Amount: 3")]
        [TestCase(3, 7, 3L, "", "Amount: 3")]
        [TestCase(5, 2, 0L, "", null)]
        [TestCase(1, 0, 5000000000L, "Kind1", "Amount: 5000000000")]
        public void TheRowShowsItsKindAndAmountOrTheNoAmountNote(int kind, int value, long amount, string kinds, string amountText)
        {
            UseEnglishTexts();
            PanelRewardInfo popup = RewardInfo();
            // Every mark shown before: an opening hides those of other kinds.
            foreach (Transform child in popup.transform)
                child.gameObject.SetActive(true);
            popup.Reward = new PanelRewardInfo.Row("NearbyRankingRewardTitle", kind, value, amount);
            PanelManager.ShowPanel(popup);
            RunFrames(2);
            Assert.AreEqual("Prize for this rank", popup.titleLabel.text);
            Assert.AreEqual(kinds, ActiveKinds(popup));
            Assert.AreEqual(amountText != null, popup.amountBlock.activeSelf);
            Assert.AreEqual(amountText == null, popup.noAmountBlock.activeSelf);
            if (amountText != null)
                Assert.AreEqual(amountText, popup.amountLabel.text);
        }

        PanelGradeStatus GradeStatus()
        {
            for (int g = 0; g <= 6; ++g)
                AccountInfoManager.GetInstance().AddGrade(new AccountInfoManager.GradeInfo(g, "Grade " + g, g, g * 1000, g * 1000 + 999, g));
            PanelGradeStatus popup = PanelOf<PanelGradeStatus>("PanelGradeStatus");
            GameObject root = popup.gameObject;
            popup.gradeIcon = Child(root, "GradeIcon").AddComponent<UISprite>();
            popup.gradeNameLabel = Label(root, "GradeName");
            popup.chipsLabel = Label(root, "Chips");
            popup.closeButton = Button(root, "CloseButton");
            popup.marker = Child(root, "Marker").transform;
            popup.trackStart = Child(root, "TrackStart").transform;
            popup.trackEnd = Child(root, "TrackEnd").transform;
            popup.trackStart.localPosition = new Vector3(-110f, -35f, 0f);
            popup.trackEnd.localPosition = new Vector3(110f, -35f, 0f);
            popup.marker.localPosition = new Vector3(-110f, -35f, 2f);
            return popup;
        }

        // Grades of 1,000 chips each from 0 (the lobby's track): no chips put the marker on the
        // start, the top grade on the end, 1,500 chips a quarter of the way. The grade is the
        // chips', whatever the level: a level past the grades' pictures is no index into them.
        [TestCase(0L, 1, 0, 0f)]
        [TestCase(6500L, 3, 6, 1f)]
        [TestCase(1500L, 40, 1, 0.25f)]
        public void TheMarkerSitsAtTheChipsShareOfTheTrack(long chips, int level, int grade, float share)
        {
            UseEnglishTexts();
            PlayerData.GetInstance().money = chips;
            PlayerData.GetInstance().level = level;
            PanelGradeStatus popup = GradeStatus();
            PanelManager.ShowPanel(popup);
            RunFrames(2);
            Assert.AreEqual(AccountInfoManager.GetGradeIconName(grade), popup.gradeIcon.spriteName);
            Assert.AreEqual("Grade " + grade, popup.gradeNameLabel.text);
            Assert.AreEqual(chips.ToString(System.Globalization.CultureInfo.InvariantCulture), popup.chipsLabel.text);
            float start = popup.trackStart.position.x, end = popup.trackEnd.position.x;
            Assert.AreEqual(start + (end - start) * share, popup.marker.position.x, 0.001f);
            Assert.AreEqual(popup.trackStart.position.y, popup.marker.position.y, 0.001f, "only along the track");
            Click(popup.closeButton);
            RunFrames(2);
            Assert.IsFalse(popup.gameObject.activeSelf, "its button closes it");
        }

        // The test host opens nothing: a link that is no URL is refused with a line naming it. The
        // visit's report goes to the web API of a setup of the test's own, which nothing answers.
        [Test]
        public void TheBannersTapOpensItsLinkAndClosesItAndOneWithoutALinkOnlyCloses()
        {
            var log = new List<string>();
            Application.RegisterLogCallback((text, trace, type) => log.Add(text));
            SetupFile.Use(SetupFile.Standard() + VMApiTests.Vocabulary);
            VMApi.Discard();
            try
            {
                PanelWebBanner banner = PanelOf<PanelWebBanner>("PanelWebBanner");
                banner.bannerButton = Button(banner.gameObject, "BannerButton");
                banner.SetAddresses("", "the alley's page");
                PanelManager.ShowPanel(banner);
                RunFrames(2);
                Assert.IsTrue(log.Exists(line => line.Contains("the banner's picture was not requested")), "no picture address");
                Click(banner.bannerButton);
                RunFrames(2);
                Assert.IsTrue(log.Exists(line => line.StartsWith("OpenURL: \"the alley's page\"")), string.Join("\n", log.ToArray()));
                Assert.IsFalse(banner.gameObject.activeSelf);

                log.Clear();
                banner.SetAddresses("", null);
                PanelManager.ShowPanel(banner);
                RunFrames(2);
                Click(banner.bannerButton);
                RunFrames(2);
                Assert.IsFalse(log.Exists(line => line.StartsWith("OpenURL")), string.Join("\n", log.ToArray()));
                Assert.IsTrue(log.Exists(line => line.Contains("no link to open")));
                Assert.IsFalse(banner.gameObject.activeSelf);
            }
            finally
            {
                Application.RegisterLogCallback(null);
                VMApi.Discard();
                GameSetup.Load(System.IO.Path.Combine(Application.dataPath, GameSetup.FileName));
                // The report's client made the request queue: later fixtures make their own.
                var queue = (WWWManager)KorvaEngine.Object.FindObjectOfType(typeof(WWWManager));
                if (queue != null)
                    KorvaEngine.Object.DestroyImmediate(queue.gameObject);
            }
        }
    }
}
