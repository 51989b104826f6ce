using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Text;
using System.Threading;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The JSON codec against Python's json module (json_oracle.py beside this file, found through
    // KORVA_JSON_ORACLE): escapes, random trees both ways, valid inputs; then the lenient and the
    // malformed inputs, deep nesting, number kinds and cultures.
    [TestFixture]
    public class JsonCodecTests
    {
        static string[] Oracle(string arguments)
        {
            string folder = Environment.GetEnvironmentVariable("KORVA_JSON_ORACLE");
            if (string.IsNullOrEmpty(folder))
                throw new InvalidOperationException("KORVA_JSON_ORACLE names no folder");
            return PythonOracle.RunFile(Path.Combine(folder, "json_oracle.py"), arguments).Split('\n');
        }

        static string Units(string hex)
        {
            var text = new StringBuilder();
            for (int i = 0; i + 4 <= hex.Length; i += 4)
                text.Append((char)(Convert.ToInt32(hex.Substring(i, 2), 16) | Convert.ToInt32(hex.Substring(i + 2, 2), 16) << 8));
            return text.ToString();
        }

        static string Hex(string text)
        {
            var hex = new StringBuilder();
            foreach (char c in text)
                hex.Append(((int)c & 0xFF).ToString("x2")).Append(((int)c >> 8).ToString("x2"));
            return hex.ToString();
        }

        static string Hex(byte[] bytes)
        {
            return BitConverter.ToString(bytes).Replace("-", "").ToLowerInvariant();
        }

        // The oracle's description of a tree, from the parsed objects' runtime types.
        static string Describe(object value)
        {
            if (value == null)
                return "n";
            if (value is bool)
                return (bool)value ? "t" : "f";
            if (value is int)
                return "i" + ((int)value).ToString(CultureInfo.InvariantCulture);
            if (value is long)
                return "l" + ((long)value).ToString(CultureInfo.InvariantCulture);
            if (value is float)
                return "F" + Hex(BitConverter.GetBytes((float)value));
            if (value is double)
                return "D" + Hex(BitConverter.GetBytes((double)value));
            if (value is string)
                return "s" + Hex((string)value) + ";";
            var text = new StringBuilder();
            if (value is List<object>)
            {
                text.Append('[');
                foreach (object element in (List<object>)value)
                    text.Append(Describe(element)).Append(',');
                return text.Append(']').ToString();
            }
            if (value is Dictionary<string, object>)
            {
                text.Append('{');
                foreach (KeyValuePair<string, object> entry in (Dictionary<string, object>)value)
                    text.Append(Describe(entry.Key)).Append(':').Append(Describe(entry.Value)).Append(',');
                return text.Append('}').ToString();
            }
            return "unexpected " + value.GetType();
        }

        [Test]
        public void StringsAreEscapedAsPythonDoes()
        {
            string[] lines = Oracle("strings");
            Assert.Greater(lines.Length, 128);
            foreach (string line in lines)
            {
                string[] fields = line.Split(' ');
                string text = Units(fields[0]);
                Assert.AreEqual(Units(fields[1]), JsonCodec.Serialize(text), "escaping " + fields[0]);
                Assert.AreEqual(Hex(text), Hex((string)JsonCodec.Parse(JsonCodec.Serialize(text))), "reading back " + fields[0]);
            }
            var map = new Dictionary<string, object>();
            map["b"] = 1;
            map["a"] = "\u00e9\t/";
            Assert.AreEqual("{\"b\":1,\"a\":\"\\u00e9\\t/\"}", JsonCodec.Serialize(map));
        }

        // Short binary fractions (seed 2): Python's compact text is exactly what the writer gives
        // back, and that text reads as the same tree.
        [Test]
        public void RandomTreesReadAndWriteAsPython()
        {
            foreach (string line in Oracle("trees 300 2"))
            {
                string[] fields = line.Split(' ');
                string loose = Units(fields[0]);
                object tree = JsonCodec.Parse(loose);
                Assert.AreEqual(fields[1], Describe(tree), loose);
                string written = JsonCodec.Serialize(tree);
                Assert.AreEqual(Units(fields[2]), written);
                Assert.AreEqual(fields[1], Describe(JsonCodec.Parse(written)), written);
            }
        }

        // Any float bits and magnitudes beyond float's range (seed 3): read as Python reads them,
        // fractions and exponents as float when float holds them, else double.
        [Test]
        public void RandomTreesWithAnyNumbersReadAsPython()
        {
            foreach (string line in Oracle("trees 300 3"))
            {
                string[] fields = line.Split(' ');
                string loose = Units(fields[0]);
                Assert.AreEqual(fields[1], Describe(JsonCodec.Parse(loose)), loose);
            }
        }

        [Test]
        public void ValidInputsReadAsPython()
        {
            string[] texts =
            {
                "7", "-0", "2147483647", "2147483648", "-2147483649", "3000000000", "9223372036854775807",
                "1.5", "1e5", "1E5", "-2.5e-3", "1e+2", "0.1", "1e39", "-1e39", "1e-50", "1e-40", "1.0",
                "[true,false,null]", "{\"a\":1,\"b\":2,\"a\":3}", "\"\\ud83c\\udf33 \\u00E9\\/\\b\\f\\n\\r\\t\\\"\\\\\"",
                " \t\n\r[ 1 , {\"k\" : \"v\", \"n\": {\"\":[]}} ]\r\n", "\"\u00e9\ud55c\"", "{}", "[]", "\"\"",
            };
            var hexTexts = new List<string>();
            foreach (string text in texts)
                hexTexts.Add(Hex(text));
            string[] expected = Oracle("loads " + string.Join(" ", hexTexts.ToArray()));
            Assert.AreEqual(texts.Length, expected.Length);
            for (int i = 0; i < texts.Length; ++i)
                Assert.AreEqual(expected[i], Describe(JsonCodec.Parse(texts[i])), texts[i]);
            Assert.AreEqual(100000f, JsonCodec.Parse("1e5"), "an exponent without a point is a number");
            Assert.AreEqual(1e39, JsonCodec.Parse("1e39"));
        }

        [Test]
        public void LenientInputsReadAsTheCodecDefines()
        {
            // (text, description)
            string[,] cases =
            {
                { "{\"a\":1} and then anything", "{s6100;:i1,}" },
                { "[1]]]", "[i1,]" },
                { "[1,,2,]", "[i1,i2,]" },
                { ",", "n" },
                { "{,\"a\":1,,}", "{s6100;:i1,}" },
                { "{\"a\":nope,\"b\":2}", "{s6100;:n,s6200;:i2,}" },
                { "1.5.5", "D" + Hex(BitConverter.GetBytes(0.0)) },
                { "1e", "D" + Hex(BitConverter.GetBytes(0.0)) },
                { "-", "l0" },
                { "12ab", "l0" },
                // Past 64 bits a whole number keeps its magnitude, so that a typed read can refuse it.
                { "99999999999999999999", "D" + Hex(BitConverter.GetBytes(1e20)) },
                { "\"a\\qb\"", "s61006200;" },
                { "\"abc", "s610062006300;" },
                { "\"ab\\", "s61006200;" },
                { "[true false null]", "[t,f,n,]" },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
                Assert.AreEqual(cases[i, 1], Describe(JsonCodec.Parse(cases[i, 0])), cases[i, 0]);
        }

        [Test]
        public void MalformedInputsGiveNull()
        {
            string[] texts =
            {
                null, "", " \t\n\r", "nope", "True", "+1", ".5", "[1,nope]", "{\"a\" 1}", "{\"a\":1", "[1,2", "[",
                "{\"a\":{\"b\":[1,2]}", "\"\\u12G4\"", "\"\\u12\"", "\"\\u12", "[\"\\uzzzz\"]", "{\"k\":\"\\u 123\"}",
                "[1:2]", "[[:]]", "{\"a\":[1,:]}", ":",
            };
            foreach (string text in texts)
                Assert.IsNull(JsonCodec.Parse(text), text ?? "no text");
        }

        [Test]
        public void NestingIsBoundedNotAStackOverflow()
        {
            Func<int, string> arrays = depth => new string('[', depth) + new string(']', depth);
            object deepest = JsonCodec.Parse(arrays(JsonCodec.MaxDepth));
            int levels = 0;
            for (object level = deepest; level != null; level = ((List<object>)level).Count > 0 ? ((List<object>)level)[0] : null)
                ++levels;
            Assert.AreEqual(JsonCodec.MaxDepth, levels);
            Assert.IsNull(JsonCodec.Parse(arrays(JsonCodec.MaxDepth + 1)));
            Assert.IsNull(JsonCodec.Parse(arrays(1000000)));
            var objects = new StringBuilder();
            for (int i = 0; i < 200000; ++i)
                objects.Append("{\"a\":[");
            Assert.IsNull(JsonCodec.Parse(objects.ToString()));
            // Failed inner values leave the level count as it was.
            var siblings = new StringBuilder("[");
            for (int i = 0; i < 2 * JsonCodec.MaxDepth; ++i)
                siblings.Append("{\"a\"},");
            Assert.AreEqual(2 * JsonCodec.MaxDepth, ((List<object>)JsonCodec.Parse(siblings.Append("]").ToString())).Count);
        }

        enum Weekday { Friday = 5 }

        [TestCase("")]
        [TestCase("de-DE")]
        [TestCase("tr-TR")]
        [TestCase("fr-FR")]
        public void ValuesOfEveryKindAreWrittenInvariant(string culture)
        {
            CultureInfo saved = Thread.CurrentThread.CurrentCulture;
            Thread.CurrentThread.CurrentCulture = new CultureInfo(culture);
            try
            {
                object[] values =
                {
                    1.5f, 7, 4000000000u, -9000000000000000000L, 0.1, (sbyte)-5, (byte)200, (short)-300, (ushort)65535,
                    ulong.MaxValue, 1.50m, 1e20f, 1e300, 1f / 3f, 1.0 / 3.0, float.NaN, double.PositiveInfinity,
                    null, true, false, 'x', '\u00e9', Weekday.Friday, new[] { 1, 2 }, new ArrayList { "I", -2.25 },
                };
                Assert.AreEqual("[1.5,7,4000000000,-9000000000000000000,0.1,-5,200,-300,65535,18446744073709551615,1.50,"
                    + "1E+20,1E+300,0.3333333,0.333333333333333,null,null,null,true,false,\"x\",\"\\u00e9\",\"Friday\",[1,2],[\"I\",-2.25]]",
                    JsonCodec.Serialize(values));
                var table = new SortedList { { "z", 1 }, { "i", -0.5f } };
                Assert.AreEqual("{\"i\":-0.5,\"z\":1}", JsonCodec.Serialize(table), "any key-value container, its own order");
                Assert.AreEqual(-2.25f, JsonCodec.Parse("-2.25"));
                Assert.AreEqual(3000000000L, JsonCodec.Parse("3000000000"));
                Assert.AreEqual("I", JsonCodec.Parse("\"I\""));
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = saved;
            }
        }

        // Random damage to valid texts: every parse ends with a tree or null, never an exception.
        [Test]
        public void DamagedTextsFailCleanly()
        {
            var random = new System.Random(65);
            const string alphabet = "{}[],:\"\\u0123456789abcdefABCDEF-+.eE tfn\u00e9\ud800";
            foreach (string line in Oracle("trees 100 3"))
            {
                string text = Units(line.Split(' ')[0]);
                for (int round = 0; round < 20; ++round)
                {
                    var damaged = new StringBuilder(text);
                    for (int edits = random.Next(1, 4); edits > 0; --edits)
                    {
                        int at = random.Next(damaged.Length + 1);
                        switch (random.Next(3))
                        {
                            case 0:
                                damaged.Length = at;
                                break;
                            case 1:
                                damaged.Insert(at, alphabet[random.Next(alphabet.Length)]);
                                break;
                            default:
                                if (at < damaged.Length)
                                    damaged[at] = alphabet[random.Next(alphabet.Length)];
                                break;
                        }
                    }
                    string input = damaged.ToString();
                    try
                    {
                        object tree = JsonCodec.Parse(input);
                        if (tree != null)
                            JsonCodec.Serialize(tree);
                    }
                    catch (Exception error)
                    {
                        Assert.Fail("input " + Hex(input) + " threw " + error);
                    }
                }
            }
        }
    }
}
