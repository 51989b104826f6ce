using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using System.Threading;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Amounts as the screens show them: the unit by the thresholds, and the shipped form when
    // the language file lacks the format or holds one that cannot be used.
    [TestFixture]
    public class DisplayUtilTests
    {
        object m_SavedTexts;

        static FieldInfo Texts()
        {
            return typeof(Localization).GetField("mDictionary", BindingFlags.NonPublic | BindingFlags.Instance);
        }

        void UseTexts(Dictionary<string, string> texts)
        {
            if (m_SavedTexts == null)
                m_SavedTexts = Texts().GetValue(Localization.instance);
            Texts().SetValue(Localization.instance, texts);
        }

        [TearDown]
        public void RestoreTexts()
        {
            if (m_SavedTexts != null)
                Texts().SetValue(Localization.instance, m_SavedTexts);
            m_SavedTexts = null;
        }

        // Formats whose output no culture changes: whole numbers only.
        static readonly Dictionary<string, string> s_Marked = new Dictionary<string, string>
        {
            { DisplayUtil.PlainFormatKey, "p{0:0}" },
            { DisplayUtil.ThousandsFormatKey, "t{0:0}" },
            { DisplayUtil.MillionsFormatKey, "m{0:0}" },
            { DisplayUtil.BillionsFormatKey, "b{0:0}" },
        };

        [Test]
        public void TheUnitFollowsTheThresholds()
        {
            UseTexts(s_Marked);
            var cases = new[] {
                new { Value = 9999L, Floor = false, Text = "p9999" },
                new { Value = 10000L, Floor = false, Text = "t10" },
                new { Value = 999999L, Floor = true, Text = "t999" },
                new { Value = 1500000L, Floor = true, Text = "m1" },
                new { Value = 1500000L, Floor = false, Text = "m2" },
                new { Value = 2000000000L, Floor = false, Text = "b2" },
                new { Value = 0L, Floor = false, Text = "p0" },
            };
            foreach (var c in cases)
                Assert.AreEqual(c.Text, DisplayUtil.FormatAmount(c.Value, c.Floor), c.Value + (c.Floor ? " floored" : ""));
            Assert.AreEqual("t10", DisplayUtil.FormatAmount(10000L));
        }

        [Test]
        public void AMissingOrBrokenFormatFallsBackToTheShippedOne()
        {
            UseTexts(new Dictionary<string, string> { { DisplayUtil.MillionsFormatKey, "m{1}" } });
            using (var console = new ConsoleCapture())
            {
                Assert.AreEqual("10K", DisplayUtil.FormatAmount(10000L), "no thousands format");
                Assert.AreEqual("9999", DisplayUtil.FormatAmount(9999L), "no plain format");
                Assert.AreEqual("3B", DisplayUtil.FormatAmount(3000000000L), "no billions format");
                Assert.AreEqual("2M", DisplayUtil.FormatAmount(2000000L), "a format with a placeholder it has no value for");
                StringAssert.Contains(DisplayUtil.MillionsFormatKey, console.Text);
            }
        }

        // The separators are the same on every device: a German or French locale must not turn
        // 1.5M into 1,5M, nor group 12,345 with dots or spaces.
        [TestCase("de-DE")]
        [TestCase("fr-FR")]
        [TestCase("en-US")]
        public void TheDigitsDoNotFollowTheMachinesLocale(string culture)
        {
            CultureInfo kept = Thread.CurrentThread.CurrentCulture;
            try
            {
                Thread.CurrentThread.CurrentCulture = new CultureInfo(culture);
                UseTexts(new Dictionary<string, string> { { DisplayUtil.PlainFormatKey, "{0:#,0}" } });
                Assert.AreEqual("1.5M", DisplayUtil.FormatAmount(1500000L), "the shipped millions form");
                Assert.AreEqual("12.3K", DisplayUtil.FormatAmount(12345L), "the shipped thousands form");
                Assert.AreEqual("9,999", DisplayUtil.FormatAmount(9999L), "a language file's grouped form");
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = kept;
            }
        }
    }
}
