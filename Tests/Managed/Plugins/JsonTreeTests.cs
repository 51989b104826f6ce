using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using System.Threading;
using JsonTree;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The standalone JSON object model: its written forms, escapes, boolean words and reader,
    // against Python's json over the plugin JSON corpus (some of it written by json.dumps).
    [TestFixture]
    public class JsonTreeTests
    {
        bool m_SavedIndented;

        [SetUp]
        public void Save()
        {
            m_SavedIndented = JsonFormat.IndentedOutput;
        }

        [TearDown]
        public void Restore()
        {
            JsonFormat.IndentedOutput = m_SavedIndented;
        }

        static string Describe(JsonNode node)
        {
            var text = new StringBuilder();
            var members = node as JsonMemberSet;
            var array = node as JsonNodeArray;
            if (members != null)
            {
                text.Append('{');
                foreach (JsonNode member in members)
                    text.Append(PluginOracle.Describe(member.Name)).Append(':').Append(Describe(member)).Append(',');
                return text.Append('}').ToString();
            }
            if (array != null)
            {
                text.Append('[');
                foreach (JsonNode element in array)
                    text.Append(Describe(element)).Append(',');
                return text.Append(']').ToString();
            }
            return PluginOracle.Describe(node.Value);
        }

        [Test]
        public void ArraysAndMemberSetsAreWrittenAsShown()
        {
            string nl = Environment.NewLine;
            var pair = new JsonNodeArray(new JsonNode[] { new JsonText("a"), new JsonText("b") });
            JsonFormat.IndentedOutput = true;
            Assert.AreEqual("[" + nl + "\t\"a\"," + nl + "\t\"b\"" + nl + "]", pair.ToString());
            var named = new JsonMemberSet("n", new JsonNode[] { new JsonNumber("x", 1) });
            Assert.AreEqual("\"n\": {" + nl + "\t\"x\": 1" + nl + "}", named.ToString());
            Assert.AreEqual("{" + nl + "\t" + nl + "}", new JsonMemberSet().ToString(), "an empty collection");
            var nested = new JsonNodeArray(new JsonNode[] { new JsonNodeArray(new JsonNode[] { new JsonBoolean((bool?)null) }) });
            Assert.AreEqual("[" + nl + "\t[" + nl + "\t\tnull" + nl + "\t]" + nl + "]", nested.ToString());
            Assert.AreEqual(0, JsonFormat.IndentLevel);

            JsonFormat.IndentedOutput = false;
            Assert.AreEqual("[\"a\",\"b\"]", pair.ToString());
            Assert.AreEqual("\"n\":{\"x\":1}", named.ToString());
            Assert.AreEqual("{\"x\":1}", new JsonMemberSet(new JsonNode[] { new JsonNumber("x", 1) }).ToString(), "a nameless set has no prefix");
            Assert.AreEqual("[0.1,-2.5E+20,1E-07,null]", new JsonNodeArray(new JsonNode[] {
                new JsonNumber(0.1), new JsonNumber(-2.5e20), new JsonNumber(1e-7), new JsonNumber(double.NaN) }).ToString());
            Assert.AreEqual("{\"a\\\"b\\tc\":true}", new JsonMemberSet(new JsonNode[] { new JsonBoolean(true) { Name = "a\"b\tc" } }).ToString(),
                "member names are escaped");
        }

        [Test]
        public void EscapeAndUnescapeTables()
        {
            var escapes = new[]
            {
                new[] { "\n", "\"\\n\"" }, new[] { "\b\f\r\t", "\"\\b\\f\\r\\t\"" }, new[] { "\u000b", "\"\\u000b\"" },
                new[] { "\u0001", "\"\\u0001\"" }, new[] { "\u007f", "\"\\u007f\"" }, new[] { "q\"\\/", "\"q\\\"\\\\/\"" },
                new[] { "\u00e9 \u20ac \u2028", "\"\u00e9 \u20ac \u2028\"" }, new[] { "", "\"\"" },
            };
            foreach (string[] c in escapes)
                Assert.AreEqual(c[1], JsonFormat.Escape(c[0]), PluginOracle.Units(c[0]));

            var unescapes = new[]
            {
                new[] { "\"a\\\"", "a\"" }, new[] { "  \"a\\\\\"  ", "a\\" }, new[] { "\"\\u00E9\\U0041\\n\\/\"", "\u00e9A\n/" },
                new[] { "\"\\u 41 x\"", "Ax" }, new[] { "plain", "plain" },
            };
            foreach (string[] c in unescapes)
                Assert.AreEqual(c[1], JsonFormat.Unescape(c[0]), c[0]);
            foreach (string bad in new[] { "\"\\q\"", "\"\\u12\"", "\"\\uzzzz\"", "\"a\\" })
                Assert.Throws<FormatException>(() => JsonFormat.Unescape(bad), bad);

            var texts = new List<string>();
            foreach (string[] c in escapes)
                texts.Add(JsonFormat.Escape(c[0]));
            string[] loaded = PluginOracle.Loads(texts);
            for (int i = 0; i < escapes.Length; i++)
                Assert.AreEqual(PluginOracle.Describe(escapes[i][0]), loaded[i], "json.loads of " + texts[i]);
        }

        [Test]
        public void BooleanWordsAndReaderErrors()
        {
            foreach (string none in new[] { null, "", "NULL", " null ", "Null" })
                Assert.IsFalse(new JsonBoolean(none).State.HasValue, none ?? "(none)");
            Assert.AreEqual(true, new JsonBoolean(" TRUE").State);
            Assert.AreEqual(false, new JsonBoolean("false").State);
            Assert.Throws<NotSupportedException>(() => new JsonBoolean("yes"));

            var reader = new JsonReader();
            foreach (string bad in new[] { null, "", "   ", "x", "[1,]", "{\"a\" 1}", "[1 2]", "{\"a\":}", "\"open", "[", "nul", "-", "{1:2}" })
                Assert.Throws<FormatException>(() => reader.Parse(bad), bad ?? "(none)");
            Assert.AreEqual(0.0, reader.Parse("0 trailing").Value, "text after the value is not examined");
            Assert.IsFalse(((bool?)reader.Parse("nULL?").Value).HasValue);
            var set = (JsonMemberSet)reader.Parse(" {\"a\" : [ ] , \"b\":{}, \"c\":\" keep \"} ");
            Assert.AreEqual(3, set.Count);
            Assert.AreEqual(" keep ", set.Find("c").Value, "a text keeps its white space");
            Assert.IsNull(set.Find("d"));
            Assert.AreEqual(new JsonText(" keep "), set.Find("c"));
            Assert.AreEqual(new JsonNumber(1), reader.Parse("1.0"));
            Assert.AreEqual(new JsonNumber(1).GetHashCode(), reader.Parse("1e0").GetHashCode());
        }

        [Test]
        public void NestingIsLimitedWithoutRecursion()
        {
            var reader = new JsonReader();
            string deep = new string('[', 512) + new string(']', 512);
            JsonNode node = reader.Parse(deep);
            int depth = 0;
            while (node is JsonNodeArray && ((JsonNodeArray)node).Count == 1)
            {
                node = ((JsonNodeArray)node)[0];
                depth++;
            }
            Assert.AreEqual(511, depth);
            Assert.Throws<FormatException>(() => reader.Parse(new string('[', 513) + new string(']', 513)));
            Assert.Throws<FormatException>(() => reader.Parse(new string('[', 200000)));

            var cycle = new JsonNodeArray();
            cycle.Add(cycle);
            Assert.Throws<InvalidOperationException>(() => cycle.ToString());
            Assert.AreEqual(0, JsonFormat.IndentLevel, "the level is restored after a failed write");
        }

        [Test]
        public void TheCorpusReadsAsJsonLoadsAndWrittenTextsReadBack()
        {
            SortedDictionary<string, string> corpus = PluginOracle.Corpus();
            var names = new List<string>(corpus.Keys);
            var texts = new List<string>(corpus.Values);
            string[] expected = PluginOracle.Ask("loadsfloat", texts.ConvertAll(PluginOracle.Units));
            CultureInfo saved = Thread.CurrentThread.CurrentCulture;
            int compared = 0;
            try
            {
                foreach (string culture in new[] { "de-DE", "en-US" })
                {
                    Thread.CurrentThread.CurrentCulture = new CultureInfo(culture);
                    var written = new List<KeyValuePair<string, string>>();
                    for (int i = 0; i < texts.Count; i++)
                    {
                        var reader = new JsonReader();
                        if (expected[i] == "error")
                        {
                            Assert.Throws<FormatException>(() => reader.Parse(texts[i]), names[i]);
                            continue;
                        }
                        JsonNode tree = reader.Parse(texts[i]);
                        Assert.AreEqual(expected[i], Describe(tree), names[i] + " in " + culture);
                        foreach (bool indented in new[] { true, false })
                        {
                            JsonFormat.IndentedOutput = indented;
                            written.Add(new KeyValuePair<string, string>(texts[i], tree.ToString()));
                        }
                        compared++;
                    }
                    bool[] equal = PluginOracle.Equal(written, "equalfloat");
                    for (int i = 0; i < written.Count; i++)
                        Assert.IsTrue(equal[i], "json.loads of the written " + written[i].Value);
                }
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = saved;
            }
            Assert.GreaterOrEqual(compared, 2 * 10);
        }

        [Test]
        public void ThreadsIndentTheirOwnTrees()
        {
            JsonFormat.IndentedOutput = true;
            var tree = new JsonNodeArray();
            for (int i = 0; i < 20; i++)
                tree.Add(new JsonNodeArray(new JsonNode[] { new JsonNumber(i), new JsonMemberSet(new JsonNode[] { new JsonText("k", "v") }) }));
            string alone = tree.ToString();
            var results = new string[4];
            var threads = new Thread[results.Length];
            for (int t = 0; t < threads.Length; t++)
            {
                int slot = t;
                threads[t] = new Thread(() =>
                {
                    string last = null;
                    for (int round = 0; round < 200; round++)
                    {
                        string text = tree.ToString();
                        if (last != null && text != last)
                            return;
                        last = text;
                    }
                    results[slot] = last;
                });
                threads[t].Start();
            }
            foreach (Thread thread in threads)
                thread.Join();
            foreach (string result in results)
                Assert.AreEqual(alone, result);
        }
    }
}
