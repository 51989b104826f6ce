using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Text;
using System.Threading;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The recording client's compact JSON against Python's json over its corpus
    // (Tests/Fuzz/corpus/clipcast_json, written by Python), in three cultures, and a random-input
    // harness over the same corpus.
    [TestFixture]
    public class ClipcastJsonTests
    {
        static readonly string[] Cultures = { "", "de-DE", "tr-TR" };

        // The invariant culture, a comma-decimal one and one whose lower case of I is dotless.
        internal static void InEachCulture(Action check)
        {
            CultureInfo saved = Thread.CurrentThread.CurrentCulture;
            try
            {
                foreach (string name in Cultures)
                {
                    Thread.CurrentThread.CurrentCulture = name.Length == 0 ? CultureInfo.InvariantCulture : new CultureInfo(name);
                    check();
                }
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = saved;
            }
        }

        [Test]
        public void TheCorpusReadsAsJsonLoadsAndWrittenTextsReadBack()
        {
            SortedDictionary<string, string> corpus = PluginOracle.Corpus("KORVA_CLIPCAST_JSON_CORPUS");
            var names = new List<string>(corpus.Keys);
            var texts = new List<string>(corpus.Values);
            string[] expected = PluginOracle.Loads(texts);
            int compared = 0;
            InEachCulture(() =>
            {
                var pairs = new List<KeyValuePair<string, string>>();
                for (int i = 0; i < texts.Count; i++)
                {
                    if (expected[i] == "error")
                        continue;
                    object tree = ClipcastJson.Deserialize(texts[i]);
                    Assert.AreEqual(expected[i], PluginOracle.Describe(tree), names[i]);
                    pairs.Add(new KeyValuePair<string, string>(texts[i], ClipcastJson.Serialize(tree)));
                    compared++;
                }
                foreach (bool same in PluginOracle.Equal(pairs))
                    Assert.IsTrue(same, "a written text loads as its source");
            });
            Assert.GreaterOrEqual(compared, 3 * 5);
        }

        [Test]
        public void PayloadsNumbersAndLenientTextsInEveryCulture()
        {
            InEachCulture(() =>
            {
                var progress = (Dictionary<string, object>)ClipcastJson.Deserialize("{ \"videoId\":7,\"progress\":0.250000 }");
                Assert.AreEqual(7L, progress["videoId"]);
                Assert.AreEqual(0.25, progress["progress"]);
                var ready = (Dictionary<string, object>)ClipcastJson.Deserialize("{ \"enabled\":1 }");
                Assert.AreEqual(1L, ready["enabled"]);
                Assert.AreEqual(1500.0, ClipcastJson.Deserialize("1.5e3"));
                Assert.AreEqual(100000.0, ClipcastJson.Deserialize("1e5"), "an exponent without a point is a double");
                Assert.AreEqual(1e20, ClipcastJson.Deserialize(ClipcastJson.Serialize(1e20)));
                Assert.AreEqual("0.5", ClipcastJson.Serialize(0.5));
                Assert.AreEqual("[0.25,1e+20,-3,7]", ClipcastJson.Serialize(new List<object> { 0.25f, 1e20, -3, 7UL }));
                CollectionAssert.AreEqual(new object[] { 1L, 2L }, (List<object>)ClipcastJson.Deserialize("[1,,2,]"));
                var members = (Dictionary<string, object>)ClipcastJson.Deserialize("{\"a\":1 \"b\":2}");
                Assert.AreEqual(2, members.Count, "members need no comma");
            });
        }

        [Test]
        public void TextsEscapesAndMalformedInput()
        {
            Assert.AreEqual("{\"a\":true}", ClipcastJson.Serialize(new Dictionary<string, object> { { "a", true } }));
            Assert.AreEqual(10, ClipcastJson.Serialize(new Dictionary<string, object> { { "a", true } }).Length);
            Assert.AreEqual("[null,3]", ClipcastJson.Serialize(new List<object> { null, 3 }));
            Assert.AreEqual("\u00e9", ClipcastJson.Deserialize("\"\\u00e9\""));
            Assert.AreEqual("\"\\u00e9\"", ClipcastJson.Serialize("\u00e9"));
            Assert.AreEqual("\"a/\\\\\\\"\\n\\u0001\"", ClipcastJson.Serialize("a/\\\"\n\u0001"));

            Assert.IsNull(ClipcastJson.Deserialize(null));
            Assert.IsNull(ClipcastJson.Deserialize(" \t\n "), "white space alone");
            Assert.Throws<OverflowException>(() => ClipcastJson.Deserialize(""), "the empty text");
            CollectionAssert.AreEqual(new object[] { 1L, null, 2L }, (List<object>)ClipcastJson.Deserialize("[1:2]"), "a colon in an array");
            foreach (string malformed in new[] { "{\"a\" 1}", "[1,2", "{\"a\":", "[bogus]", "{\"a\":\"\\u00" })
                Assert.IsNull(ClipcastJson.Deserialize(malformed), malformed);

            var deep = new StringBuilder();
            for (int i = 0; i < 600; i++)
                deep.Append('[');
            for (int i = 0; i < 600; i++)
                deep.Append(']');
            Assert.IsNull(ClipcastJson.Deserialize(deep.ToString()), "nesting beyond the limit");
            string allowed = new string('[', 500) + new string(']', 500);
            Assert.AreEqual(allowed, ClipcastJson.Serialize(ClipcastJson.Deserialize(allowed)));
        }

        [Test]
        public void MutatedCorpusTextsNeverThrowNorHang()
        {
            var pool = new List<string>(PluginOracle.Corpus("KORVA_CLIPCAST_JSON_CORPUS").Values);
            var inputs = new List<string>();
            var random = new System.Random(22122);
            for (int i = 0; i < 4000; i++)
            {
                string input = PluginJsonRandomInputTests.Mutate(random, pool[random.Next(pool.Count)], pool);
                if (input.Length > 0)
                    inputs.Add(input);
            }
            string current = null;
            Exception failure = null;
            var worker = new Thread(() =>
            {
                try
                {
                    foreach (string input in inputs)
                    {
                        Volatile.Write(ref current, input);
                        object tree = ClipcastJson.Deserialize(input);
                        string written = ClipcastJson.Serialize(tree);
                        if (tree != null && ClipcastJson.Deserialize(written) == null)
                            throw new InvalidOperationException("wrote what it cannot read: " + written);
                    }
                }
                catch (Exception e)
                {
                    failure = e;
                }
            });
            worker.Start();
            if (!worker.Join(TimeSpan.FromSeconds(120)))
                Assert.Fail("a case did not end: " + PluginOracle.Units(Volatile.Read(ref current)));
            if (failure != null)
                Assert.Fail(failure + "\ninput (UTF-16LE hex): " + PluginOracle.Units(current));
        }
    }
}
