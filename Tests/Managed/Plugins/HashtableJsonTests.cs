using System;
using System.Collections;
using System.Collections.Generic;
using System.Text;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The hash-table codec against Python's json over the plugin JSON corpus, its error record,
    // its writer's kinds and its limits, in the invariant and a comma-decimal culture.
    [TestFixture]
    public class HashtableJsonTests
    {
        static void InEachCulture(Action check)
        {
            ClipcastJsonTests.InEachCulture(check);
        }

        // The oracle's form, members sorted by UTF-16 units as the oracle sorts them.
        static string Describe(object value)
        {
            var table = value as Hashtable;
            if (table != null)
            {
                var keys = new List<string>();
                foreach (object key in table.Keys)
                    keys.Add((string)key);
                keys.Sort(string.CompareOrdinal);
                var text = new StringBuilder("{");
                foreach (string key in keys)
                    text.Append(PluginOracle.Describe(key)).Append(':').Append(Describe(table[key])).Append(',');
                return text.Append('}').ToString();
            }
            var list = value as ArrayList;
            if (list != null)
            {
                var text = new StringBuilder("[");
                foreach (object element in list)
                    text.Append(Describe(element)).Append(',');
                return text.Append(']').ToString();
            }
            return PluginOracle.Describe(value);
        }

        [Test]
        public void TheCorpusDecodesAsJsonLoadsWithDoublesAndEncodesBack()
        {
            SortedDictionary<string, string> corpus = PluginOracle.Corpus();
            var names = new List<string>();
            var texts = new List<string>();
            foreach (KeyValuePair<string, string> file in corpus)
            {
                if (file.Key == "lenient.json")
                    continue;
                names.Add(file.Key);
                texts.Add(file.Value);
            }
            string[] expected = PluginOracle.Ask("loadssorted", texts.ConvertAll(PluginOracle.Units));
            InEachCulture(() =>
            {
                var written = new List<KeyValuePair<string, string>>();
                for (int i = 0; i < texts.Count; i++)
                {
                    object tree = HashtableJson.Decode(texts[i]);
                    Assert.IsTrue(HashtableJson.LastDecodeSucceeded(), names[i]);
                    Assert.AreEqual(expected[i], Describe(tree), names[i]);
                    string text = HashtableJson.Encode(tree);
                    Assert.IsNotNull(text, names[i]);
                    written.Add(new KeyValuePair<string, string>(texts[i], text));
                }
                bool[] equal = PluginOracle.Equal(written, "equalfloat");
                for (int i = 0; i < written.Count; i++)
                    Assert.IsTrue(equal[i], "json.loads of the written " + written[i].Value);
            });
        }

        [Test]
        public void FailuresRecordWhereDecodingStopped()
        {
            var cases = new[]
            {
                new { Text = "   ", Index = 0 },
                new { Text = "{\"a\" 1}", Index = 6 },
                new { Text = "[1, 2", Index = 5 },
                new { Text = "\"open", Index = 5 },
                new { Text = "[x]", Index = 1 },
                new { Text = "{\"a\":\"\\u12\"}", Index = 8 },
            };
            foreach (var c in cases)
            {
                Assert.IsNull(HashtableJson.Decode(c.Text), c.Text);
                Assert.IsFalse(HashtableJson.LastDecodeSucceeded(), c.Text);
                Assert.AreEqual(c.Index, HashtableJson.LastErrorIndex(), c.Text);
            }
            Assert.AreEqual(true, HashtableJson.Decode("truex"));
            Assert.IsTrue(HashtableJson.LastDecodeSucceeded());
            Assert.AreEqual("", HashtableJson.LastErrorSnippet());

            string forty = "[1,x" + new string(' ', 35) + "]";
            Assert.AreEqual(40, forty.Length);
            Assert.IsNull(HashtableJson.Decode(forty));
            Assert.AreEqual(3, HashtableJson.LastErrorIndex());
            Assert.AreEqual(forty.Substring(0, 19), HashtableJson.LastErrorSnippet(), "characters 0 to 18");
            Assert.IsNull(HashtableJson.Decode("[1,"));
            Assert.AreEqual("[1,", HashtableJson.LastErrorSnippet(), "the snippet ends at the text's end");

            Assert.Throws<FormatException>(() => HashtableJson.Decode("[1.2.3]"));
            Assert.IsFalse(HashtableJson.LastDecodeSucceeded(), "a malformed number is no success");
            Assert.IsNull(HashtableJson.Decode(null));
            Assert.IsNull(HashtableJson.Decode("[1e400]"), "beyond the double's range");

            Assert.IsNotNull(HashtableJson.Decode(new string('[', 512) + new string(']', 512)));
            Assert.IsNull(HashtableJson.Decode(new string('[', 513) + new string(']', 513)), "nesting is limited");
            Assert.IsNull(HashtableJson.Decode(new string('{', 100000)));
        }

        [Test]
        public void TheWriterKindsInEveryCulture()
        {
            InEachCulture(() =>
            {
                var table = new Hashtable { { "a", 1.5 } };
                Assert.AreEqual("{\"a\":1.5}", HashtableJson.Encode(table));
                Assert.AreEqual("[1, 2.5, -3, 7, true, null, \"x\", \"c\", \"0.25\"]",
                    HashtableJson.Encode(new ArrayList { 1, 2.5f, (short)-3, 7UL, true, null, "x", 'c', 0.25m }));
                Assert.AreEqual("[\"a\", \"b\"]", HashtableJson.Encode(new[] { "a", "b" }), "an array is a list");
                Assert.AreEqual("{\"k\":\"v\\u00e9\\n\"}", HashtableJson.Encode(new Dictionary<string, string> { { "k", "v\u00e9\n" } }));
                Assert.AreEqual("{\"k\":\"0.5\"}", HashtableJson.Encode(new Dictionary<string, double> { { "k", 0.5 } }));
                Assert.AreEqual("[null]", HashtableJson.Encode(new ArrayList { double.NaN }));
                Assert.AreEqual(1e20, ((ArrayList)HashtableJson.Decode(HashtableJson.Encode(new ArrayList { 1e20 })))[0]);
                Assert.AreEqual(0.25, ((Hashtable)HashtableJson.Decode("{\"p\":0.25}"))["p"]);
            });
            Assert.IsNull(HashtableJson.Encode(new Hashtable { { "a", new object() } }), "a plain object cannot be encoded");
            Assert.IsNull(HashtableJson.Encode(new List<object> { 1 }), "only array lists are lists");
            var cycle = new ArrayList();
            cycle.Add(cycle);
            Assert.IsNull(HashtableJson.Encode(cycle));
        }

        [Test]
        public void ExtensionsDecodeByKind()
        {
            Assert.AreEqual(2, "[1, 2]".ToArrayList().Count);
            Assert.IsNull("{}".ToArrayList());
            Assert.AreEqual("v", "{\"k\":\"v\"}".ToHashtable()["k"]);
            Assert.IsNull("[]".ToHashtable());
            Assert.AreEqual("[1]", new ArrayList { 1 }.ToJsonText());
            Assert.AreEqual("{\"k\":true}", new Hashtable { { "k", true } }.ToJsonText());
            Assert.AreEqual("{\"k\":\"v\"}", ((IDictionary)new Dictionary<string, string> { { "k", "v" } }).ToJsonText());
        }
    }
}
