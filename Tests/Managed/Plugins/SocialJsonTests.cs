using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using System.Threading;
using KorvaEngine.Tests;
using NUnit.Framework;
using Plaza;

namespace KorvaGame.Tests
{
    // The social module's JSON against Python's json.loads over its corpus
    // (Tests/Fuzz/corpus/social_json, written by Python's json.dumps), the worked examples of
    // its reader and writer, and a random-input harness over the same corpus.
    [TestFixture]
    public class SocialJsonTests
    {
        [Test]
        public void TheCorpusReadsAsJsonLoadsAndWrittenTextsReadBack()
        {
            SortedDictionary<string, string> corpus = PluginOracle.Corpus("KORVA_SOCIAL_JSON_CORPUS");
            var names = new List<string>(corpus.Keys);
            var texts = new List<string>(corpus.Values);
            string[] expected = PluginOracle.Loads(texts);
            var pairs = new List<KeyValuePair<string, string>>();
            CultureInfo saved = Thread.CurrentThread.CurrentCulture;
            try
            {
                Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
                for (int i = 0; i < texts.Count; i++)
                {
                    object tree = SocialJson.Deserialize(texts[i]);
                    Assert.AreEqual(expected[i], PluginOracle.Describe(tree), names[i]);
                    string written = SocialJson.Serialize(tree);
                    pairs.Add(new KeyValuePair<string, string>(texts[i], written));
                }
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = saved;
            }
            bool[] same = PluginOracle.Equal(pairs);
            for (int i = 0; i < same.Length; i++)
                Assert.IsTrue(same[i], names[i] + " written as " + pairs[i].Value);
        }

        [Test]
        public void TheReadersWorkedExamples()
        {
            // Python's json.loads for the texts both accept.
            string[] texts = { "12", "12.5", "1.5e3", "\"a\\u00e9b\"", "-0.25" };
            string[] expected = PluginOracle.Loads(texts);
            for (int i = 0; i < texts.Length; i++)
                Assert.AreEqual(expected[i], PluginOracle.Describe(SocialJson.Deserialize(texts[i])), texts[i]);

            Assert.Throws<FormatException>(() => SocialJson.Deserialize("1e5"), "an exponent without a point");
            Assert.Throws<FormatException>(() => SocialJson.Deserialize("-"));
            Assert.Throws<FormatException>(() => SocialJson.Deserialize("99999999999999999999"), "beyond 64 bits");
            Assert.Throws<FormatException>(() => SocialJson.Deserialize("\"\\u12"), "a cut-off \\u escape");
            Assert.Throws<FormatException>(() => SocialJson.Deserialize("\"\\uzzzz\""));
            Assert.AreEqual("xy", SocialJson.Deserialize("\"x\\qy\""));

            var cases = new[]
            {
                new { text = (string)null, tree = "n" },
                new { text = "", tree = "n" },
                new { text = " \t\r\n", tree = "n" },
                new { text = "{", tree = "n" },
                new { text = "[1,", tree = "n" },
                new { text = "[1}]", tree = "[l1,n,]" },
                // A colon in an array is consumed as no value instead of being read for ever.
                new { text = "[1:2]", tree = "[l1,n,l2,]" },
                new { text = "[::]", tree = "[n,n,]" },
                new { text = "{\"a\":1,\"a\":2}", tree = "{" + PluginOracle.Describe("a") + ":l2,}" },
                new { text = "{\"a\" 1}", tree = "n" },
                new { text = "[true,false,null]", tree = "[t,f,n,]" },
                new { text = "[true,nope]", tree = "n" },
                new { text = "\"open", tree = PluginOracle.Describe("open") },
                new { text = "[1] trailing", tree = "[l1,]" },
            };
            foreach (var c in cases)
                Assert.AreEqual(c.tree, PluginOracle.Describe(SocialJson.Deserialize(c.text)), c.text ?? "(null)");
        }

        [Test]
        public void DeepNestingReadsAsNoValueWithoutExhaustingTheStack()
        {
            string fine = new string('[', 100) + new string(']', 100);
            Assert.IsNotNull(SocialJson.Deserialize(fine));
            Assert.IsNull(SocialJson.Deserialize(new string('[', 100000)));
            Assert.IsNull(SocialJson.Deserialize(new StringBuilder().Insert(0, "{\"a\":", 5000).ToString()));
        }

        [Test]
        public void TheWritersWorkedExamples()
        {
            var two = new Dictionary<string, object> { { "a", 1L }, { "b", "x" } };
            var cases = new[]
            {
                new { value = (object)"a\"b", text = "\"a\\\"b\"" },
                new { value = (object)"\u007f", text = "\"\\u007f\"" },
                new { value = (object)"\u00e9\b\f\n\r\t\\", text = "\"\\u00e9\\b\\f\\n\\r\\t\\\\\"" },
                new { value = (object)two, text = "{\"a\":1,\"b\":\"x\"}" },
                new { value = (object)true, text = "true" },
                new { value = (object)'x', text = "\"x\"" },
                new { value = (object)null, text = "null" },
                new { value = (object)new List<object> { 1500.0, 0.5f, -3, 7UL, 1.5e20 }, text = "[1500.0,0.5,-3,7,1.5E+20]" },
                new { value = (object)1e20, text = "1.0E+20" },
                new { value = (object)double.NaN, text = "null" },
            };
            CultureInfo saved = Thread.CurrentThread.CurrentCulture;
            try
            {
                Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
                foreach (var c in cases)
                    Assert.AreEqual(c.text, SocialJson.Serialize(c.value));
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = saved;
            }
            // What it writes reads back as Python reads it.
            Assert.AreEqual(PluginOracle.Loads(new[] { "1.0E+20" })[0], PluginOracle.Describe(SocialJson.Deserialize("1.0E+20")));
        }

        [Test]
        public void MutatedCorpusTextsNeverThrowNorHang()
        {
            var pool = new List<string>(PluginOracle.Corpus("KORVA_SOCIAL_JSON_CORPUS").Values);
            var inputs = new List<string>();
            var random = new System.Random(22209);
            for (int i = 0; i < 4000; i++)
                inputs.Add(PluginJsonRandomInputTests.Mutate(random, pool[random.Next(pool.Count)], pool));
            string current = null;
            Exception failure = null;
            var worker = new Thread(() =>
            {
                try
                {
                    foreach (string input in inputs)
                    {
                        Volatile.Write(ref current, input);
                        object tree;
                        try
                        {
                            tree = SocialJson.Deserialize(input);
                        }
                        catch (FormatException)
                        {
                            // The reader's one documented error: a number or \u escape that does not parse.
                            continue;
                        }
                        string written = SocialJson.Serialize(tree);
                        if (tree != null && SocialJson.Deserialize(written) == null)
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
