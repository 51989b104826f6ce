using System;
using System.Collections.Generic;
using System.Globalization;
using NUnit.Framework;
using QVXNetKit;

namespace KorvaGame.Tests
{
    // Typed reading and object writing through the member maps: times as Python's datetime reads
    // them, integers into narrower and nullable members, read-only fields, dictionaries, lists.
    [TestFixture]
    public class MemberMapStrategyTests
    {
        public class Purchase
        {
            public string productIdentifier;
            public int quantity;
            public int? bonus;
            public DateTime date;
            public double price { get; set; }
            public List<string> tags;
            public long[] codes;
        }

        public class Sealed
        {
            public int open = 1;
            readonly int m_Closed = 2;

            public int Closed()
            {
                return m_Closed;
            }
        }

        [Test]
        public void UniversalTimesReadAsPythonsDatetime()
        {
            var texts = new[] { "2013-05-01T10:20:30Z", "2013-05-01T10:20:30.5Z", "2013-05-01T10:20:30.1234567Z", "2013-05-01T12:20:30+02:00" };
            string[] micros = PluginOracle.Ask("epoch", texts);
            var epoch = new DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind.Utc);
            for (int i = 0; i < texts.Length; i++)
            {
                var read = (DateTime)MappedJson.CurrentStrategy.ConvertToType(texts[i], typeof(DateTime));
                Assert.AreEqual(DateTimeKind.Utc, read.Kind, texts[i]);
                // Python's datetime keeps microseconds: the seventh fraction digit is below it.
                Assert.AreEqual(long.Parse(micros[i], CultureInfo.InvariantCulture), (read - epoch).Ticks / 10, texts[i]);
            }
            Assert.AreEqual(MappedJson.CurrentStrategy.ConvertToType(texts[0], typeof(DateTime)),
                            MappedJson.CurrentStrategy.ConvertToType(texts[0], typeof(DateTime?)));
            Assert.Throws<FormatException>(() => MappedJson.CurrentStrategy.ConvertToType("2013-05-01 10:20:30", typeof(DateTime)));
            Assert.Throws<FormatException>(() => MappedJson.CurrentStrategy.ConvertToType("May 1, 2013", typeof(DateTime)));
        }

        [Test]
        public void AParsedObjectFillsATypedOneMemberByMember()
        {
            var purchase = MappedJson.Deserialize<Purchase>(
                "{\"productIdentifier\":\"chips\",\"quantity\":3,\"bonus\":-2147483648,\"date\":\"2013-05-01T10:20:30Z\"," +
                "\"price\":1.5,\"tags\":[\"a\",\"b\"],\"codes\":[1,2],\"unknown\":true}");
            Assert.AreEqual("chips", purchase.productIdentifier);
            Assert.AreEqual(3, purchase.quantity);
            Assert.AreEqual(int.MinValue, purchase.bonus);
            Assert.AreEqual(1.5, purchase.price);
            CollectionAssert.AreEqual(new[] { "a", "b" }, purchase.tags);
            CollectionAssert.AreEqual(new[] { 1L, 2L }, purchase.codes);
            Assert.AreEqual(new DateTime(2013, 5, 1, 10, 20, 30, DateTimeKind.Utc), purchase.date);
            Assert.Throws<OverflowException>(() => MappedJson.Deserialize<Purchase>("{\"bonus\":4294967296000}"),
                                             "a 64-bit value that does not fit is the conversion's error");
            Assert.AreEqual(7, MappedJson.Deserialize<Purchase>("{\"bonus\":7}").bonus);
            Assert.IsNull(MappedJson.Deserialize<Purchase>("{\"bonus\":null}").bonus);
            Assert.AreEqual(5, MappedJson.Deserialize<int>("{\"n\":5}", "n"));
            Assert.AreEqual(0, MappedJson.Deserialize<int>("{\"n\":"), "malformed text gives the default");
            Assert.IsNull(MappedJson.Deserialize<Purchase>("null"));
            Assert.Throws<ArgumentException>(() => MappedJson.Deserialize<int>("{\"n\":5}", "m"));
            Assert.Throws<ArgumentException>(() => MappedJson.Deserialize<int>("[5]", "n"));
        }

        [Test]
        public void AReadOnlyFieldIsWrittenButNotFilled()
        {
            Assert.AreEqual("{\"open\":1,\"m_Closed\":2}", MappedJson.Serialize(new Sealed()));
            Sealed read = MappedJson.Deserialize<Sealed>("{\"open\":5,\"m_Closed\":6}");
            Assert.AreEqual(5, read.open);
            Assert.AreEqual(2, read.Closed());
        }

        [Test]
        public void DictionaryTargetsTakeEveryMemberAsTheirValueType()
        {
            var counts = MappedJson.Deserialize<Dictionary<string, int>>("{\"a\":1,\"b\":2}");
            CollectionAssert.AreEquivalent(new Dictionary<string, int> { { "a", 1 }, { "b", 2 } }, counts);
            var nested = (Dictionary<string, List<double>>)MappedJson.CurrentStrategy.ConvertToType(
                MappedJson.Deserialize("{\"x\":[1,2.5]}"), typeof(Dictionary<string, List<double>>));
            CollectionAssert.AreEqual(new[] { 1.0, 2.5 }, nested["x"]);
        }

        [Test]
        public void ATypeWithoutAPublicDefaultConstructorCannotBeFilled()
        {
            Assert.Throws<MissingMethodException>(() => MappedJson.Deserialize<Uri>("{\"a\":1}"));
        }
    }
}
