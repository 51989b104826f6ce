using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using System.Threading;
using KorvaEngine.Tests;
using NUnit.Framework;
using QVXNetKit;

namespace KorvaGame.Tests
{
    // The plugin toolkit's two JSON codecs and their facade against Python's json module: the
    // corpus decodes as json.loads and written texts load back, in three cultures; then the
    // lenient inputs, number kinds, surrogates, escapes and nesting.
    [TestFixture]
    public class PluginJsonCodecTests
    {
        static readonly string[] Cultures = { "en-US", "de-DE", "tr-TR" };

        static object Plain(string text)
        {
            return PlainJson.Decode(text);
        }

        static object Mapped(string text)
        {
            object value;
            Assert.IsTrue(MappedJson.TryDeserialize(text, out value), text);
            return value;
        }

        static void InCultures(Action test)
        {
            CultureInfo previous = Thread.CurrentThread.CurrentCulture;
            try
            {
                foreach (string culture in Cultures)
                {
                    Thread.CurrentThread.CurrentCulture = new CultureInfo(culture);
                    test();
                }
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = previous;
            }
        }

        [TearDown]
        public void Reset()
        {
            RestJson.UseMappedJson = true;
        }

        [Test]
        public void TheCorpusDecodesAsJsonLoadsAndWrittenTextsLoadBack()
        {
            var names = new List<string>();
            var texts = new List<string>();
            foreach (KeyValuePair<string, string> file in PluginOracle.Corpus())
            {
                if (file.Key == "lenient.json")
                    continue;
                names.Add(file.Key);
                texts.Add(file.Value);
            }
            string[] expected = PluginOracle.Loads(texts);
            InCultures(() =>
            {
                var written = new List<KeyValuePair<string, string>>();
                for (int i = 0; i < texts.Count; i++)
                {
                    string where = names[i] + " in " + Thread.CurrentThread.CurrentCulture.Name;
                    object plain = Plain(texts[i]);
                    object mapped = Mapped(texts[i]);
                    Assert.AreEqual(expected[i], PluginOracle.Describe(plain), "PlainJson, " + where);
                    Assert.AreEqual(expected[i], PluginOracle.Describe(mapped), "MappedJson, " + where);
                    written.Add(new KeyValuePair<string, string>(texts[i], PlainJson.Encode(plain)));
                    written.Add(new KeyValuePair<string, string>(texts[i], MappedJson.Serialize(mapped)));
                }
                bool[] equal = PluginOracle.Equal(written);
                for (int i = 0; i < written.Count; i++)
                    Assert.IsTrue(equal[i], (i % 2 == 0 ? "PlainJson" : "MappedJson") + " wrote " + written[i].Value);
            });
        }

        [Test]
        public void NumbersAreIntegersWithoutPointOrExponentElseDoubles()
        {
            var texts = new[] { "10", "1.0", "1e3", "-0", "9223372036854775807" };
            string[] expected = PluginOracle.Loads(texts);
            InCultures(() =>
            {
                for (int i = 0; i < texts.Length; i++)
                {
                    Assert.AreEqual(expected[i], PluginOracle.Describe(Plain(texts[i])), texts[i]);
                    Assert.AreEqual(expected[i], PluginOracle.Describe(Mapped(texts[i])), texts[i]);
                }
                Assert.IsInstanceOf<long>(Plain("10"));
                Assert.IsInstanceOf<double>(Mapped("1e3"));
                // Twenty digits: more than 64 bits.
                Assert.AreEqual(1e19, Plain("10000000000000000000"));
                object value;
                Assert.IsFalse(MappedJson.TryDeserialize("10000000000000000000", out value));
                Assert.AreEqual("[1.5, 2, -0.25]", PlainJson.Encode(new object[] { 1.5, 2L, -0.25f }));
                Assert.AreEqual("[1.5,2,-0.25,0.1]", MappedJson.Serialize(new object[] { 1.5, 2L, -0.25f, 0.1 }));
                Assert.AreEqual("[null, null, null, \"x\"]", PlainJson.Encode(new object[] { double.NaN, float.PositiveInfinity, double.NegativeInfinity, 'x' }));
                Assert.AreEqual("[null,null,null]", MappedJson.Serialize(new object[] { double.NaN, float.PositiveInfinity, double.NegativeInfinity }));
            });
        }

        [Test]
        public void LenientInputsDecodeAlikeInBothCodecs()
        {
            var cases = new[]
            {
                new { text = "[1,,2,]", expected = "[1,2]" },
                new { text = "{,\"a\":1}", expected = "{\"a\":1}" },
                new { text = "{\"a\":1,\"a\":2}", expected = "{\"a\":2}" },
                new { text = "  [true ,false,null]  trailing", expected = "[true,false,null]" },
                new { text = "{\"x\":\"y\"\t,\r\n\"z\":[]}", expected = "{\"x\":\"y\",\"z\":[]}" },
                new { text = "\"a\\qb\"", expected = "\"ab\"" },
            };
            var expectedTexts = new List<string>();
            foreach (var c in cases)
                expectedTexts.Add(c.expected);
            string[] expected = PluginOracle.Loads(expectedTexts);
            for (int i = 0; i < cases.Length; i++)
            {
                Assert.AreEqual(expected[i], PluginOracle.Describe(Plain(cases[i].text)), cases[i].text);
                Assert.AreEqual(expected[i], PluginOracle.Describe(Mapped(cases[i].text)), cases[i].text);
            }
            string lenient = PluginOracle.Corpus()["lenient.json"];
            Assert.AreEqual(PluginOracle.Describe(Plain(lenient)), PluginOracle.Describe(Mapped(lenient)));
        }

        [Test]
        public void SurrogatePairsDecodeAndALoneLowHalfGivesNothing()
        {
            string pair = "\"\\ud83c\\udfb3\"";
            Assert.AreEqual(PluginOracle.Loads(new[] { pair })[0], PluginOracle.Describe(Plain(pair)));
            Assert.AreEqual("\ud83c\udfb3", Mapped(pair));
            foreach (string bad in new[] { "\"\\udc00\"", "\"\\ud83c\"", "\"\\ud83cx\"", "\"\\ud83c\\u0041\"", "\"\\u00g1\"", "\"\\u00e" })
            {
                Assert.IsNull(PlainJson.Decode(bad), bad);
                object value;
                Assert.IsFalse(MappedJson.TryDeserialize(bad, out value), bad);
            }
        }

        [Test]
        public void PlainJsonEscapesNonAsciiAndMappedJsonOnlyControls()
        {
            Assert.AreEqual("\"\\u00e9\"", PlainJson.Encode("\u00e9"));
            Assert.AreEqual("\"\u00e9\"", MappedJson.Serialize("\u00e9"));
            string controls = "a\u0001\b\t\n\f\r\u001f\"\\/\u007f";
            Assert.AreEqual("\"a\\u0001\\b\\t\\n\\f\\r\\u001f\\\"\\\\/\\u007f\"", PlainJson.Encode(controls));
            Assert.AreEqual("\"a\\u0001\\b\\t\\n\\f\\r\\u001f\\\"\\\\/\u007f\"", MappedJson.Serialize(controls));
            string[] loaded = PluginOracle.Loads(new[] { PlainJson.Encode(controls), MappedJson.Serialize(controls), "\"" + "a\\u0001\\b\\t\\n\\f\\r\\u001f\\\"\\\\/\\u007f" + "\"" });
            Assert.AreEqual(loaded[2], loaded[0]);
            Assert.AreEqual(loaded[2], loaded[1]);
        }

        [Test]
        public void TheFacadeLogsMalformedTextAndNotJsonNull()
        {
            foreach (bool mapped in new[] { true, false })
            {
                RestJson.UseMappedJson = mapped;
                using (var console = new ConsoleCapture())
                {
                    Assert.IsNull(RestJson.Decode("null"));
                    // PlainJson's nothing is nothing: the facade logs it whatever the text.
                    if (mapped)
                        Assert.AreEqual("", console.Text, "JSON null is no failure");
                }
                foreach (string bad in new[] { "", "{\"a\":", "[1:2]", "[}", "-", "1-2", "{\"a\" 1}" })
                {
                    using (var console = new ConsoleCapture())
                    {
                        Assert.IsNull(RestJson.Decode(bad), bad);
                        // The message is logged as a JSON text of its own.
                        StringAssert.Contains("\"RestJson: the text is not JSON: ", console.Text, bad);
                    }
                }
            }
            RestJson.UseMappedJson = true;
            CollectionAssert.AreEqual(new object[] { 1L, "a" }, "[1,\"a\"]".ListFromJson());
            Assert.IsNull("{}".ListFromJson());
            Assert.AreEqual(2L, "{\"b\":2}".DictionaryFromJson()["b"]);
            Assert.AreEqual("{\"k\":[1,2]}", new Dictionary<string, object> { { "k", new List<object> { 1, 2 } } }.ToJson());
            Assert.AreEqual("{\"k\":[1, 2]}", RestJson.EncodePlain(new Dictionary<string, object> { { "k", new List<object> { 1, 2 } } }));
        }

        [Test]
        public void NestingBeyondTheLimitIsMalformedAndDoesNotOverflowTheStack()
        {
            string deep = new string('[', 512) + new string(']', 512);
            Assert.IsNotNull(PlainJson.Decode(deep));
            Assert.IsNotNull(Mapped(deep));
            foreach (string tooDeep in new[] { new string('[', 513) + new string(']', 513), new string('[', 100000),
                                               new StringBuilder().Insert(0, "{\"a\":", 100000).ToString() })
            {
                Assert.IsNull(PlainJson.Decode(tooDeep));
                object value;
                Assert.IsFalse(MappedJson.TryDeserialize(tooDeep, out value));
            }
            var cycle = new List<object>();
            cycle.Add(cycle);
            Assert.IsNull(PlainJson.Encode(cycle));
            using (var console = new ConsoleCapture())
            {
                Assert.IsNull(RestJson.Encode(cycle));
                StringAssert.Contains("RestJson: the value cannot be written as JSON", console.Text);
            }
        }

        [Test]
        public void DatesAndObjectsAreWrittenByEachCodecsOwnRule()
        {
            var moment = new DateTime(2013, 5, 1, 10, 20, 30, 500, DateTimeKind.Utc);
            // 1367403630.5 s since 1970 in milliseconds, as a quoted number.
            Assert.AreEqual("\"1367403630500\"", PlainJson.Encode(moment));
            Assert.AreEqual("\"2013-05-01T10:20:30.5Z\"", MappedJson.Serialize(moment));
            Assert.AreEqual("\"2013-05-01T10:20:30Z\"", MappedJson.Serialize(new DateTime(2013, 5, 1, 10, 20, 30, DateTimeKind.Utc)));
            Assert.AreEqual("\"00000000-0000-0000-0000-000000000001\"", MappedJson.Serialize(new Guid("00000000-0000-0000-0000-000000000001")));
            Assert.AreEqual("2", MappedJson.Serialize(DayOfWeek.Tuesday));
        }
    }
}
