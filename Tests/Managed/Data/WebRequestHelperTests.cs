using System.Collections.Generic;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The short number form of amounts: the plain count below 10,000, then thousands, millions and
    // billions of the value, whole with the floor flag and with its fraction without it.
    [TestFixture]
    public class WebRequestHelperTests : PopupFixture
    {
        protected override void BeforeEachTest()
        {
            base.BeforeEachTest();
            SetTexts(new Dictionary<string, string> {
                { LabelHelper.CountFormatKey, "<{0}>" },
                { WebRequestHelper.ThousandsKey, "{0}K" },
                { WebRequestHelper.MillionsKey, "{0}M" },
                { WebRequestHelper.BillionsKey, "{0}B" },
            });
        }

        struct Case
        {
            public long value;
            public string floored;
            public string plain;
            public Case(long value, string floored, string plain)
            {
                this.value = value;
                this.floored = floored;
                this.plain = plain;
            }
        }

        [Test]
        public void EachBandDividesByItsUnitFromItsLowerBound()
        {
            Case[] cases = {
                new Case(0, "<0>", "<0>"),
                new Case(-25000, "<-25000>", "<-25000>"),
                new Case(9999, "<9999>", "<9999>"),
                new Case(10000, "10K", "10K"),
                new Case(12340, "12K", "12.34K"),
                new Case(999990, "999K", "999.99K"),
                new Case(1000000, "1M", "1M"),
                new Case(2500000, "2M", "2.5M"),
                new Case(999990000, "999M", "999.99M"),
                new Case(1000000000, "1B", "1B"),
                new Case(7250000000L, "7B", "7.25B"),
            };
            foreach (Case c in cases)
            {
                Assert.AreEqual(c.floored, WebRequestHelper.FormatShortNumber(c.value, true), c.value + " floored");
                Assert.AreEqual(c.plain, WebRequestHelper.FormatShortNumber(c.value, false), c.value + " with its fraction");
                Assert.AreEqual(c.plain, WebRequestHelper.FormatShortNumberPlain(c.value), c.value + " plain");
            }
        }
    }
}
