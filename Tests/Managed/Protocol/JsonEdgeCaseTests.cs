using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Numbers at and past their types' edges, a reply that starts with a byte-order mark and a text
    // of 50,000 unclosed containers, through every JSON reader of the game and its plugins and the
    // toolkit's pretty printer. What each number is comes from Python's json read with decimal:
    // a reader holds it exactly, as a double equal to Python's float of it, or refuses the text;
    // never 0. The marked reply is served by tools/DownloadServer and read through WWW.text.
    [TestFixture]
    public class JsonEdgeCaseTests : HttpFixture
    {
        static readonly string[] Numbers =
        {
            "1e400", "-1e400", "1" + new string('0', 399), "9223372036854775808", "1e3", "20e1", "1E22",
        };

        // What Python reads in a number: whole, whether a 64-bit integer holds it, whether a
        // double does, and that double.
        sealed class Fact
        {
            public string Text;
            public bool Whole;
            public bool Int64;
            public bool Finite;
            public double Double;
            public decimal Exact;  // for the 64-bit ones

            public bool HasRealMark { get { return Text.IndexOfAny(new[] { '.', 'e', 'E' }) >= 0; } }
        }

        static List<Fact> Facts()
        {
            const string script =
                "import json, sys\nfrom decimal import Decimal\n" +
                "for line in sys.stdin.read().split():\n" +
                "    v = json.loads(line, parse_float=Decimal, parse_int=Decimal)\n" +
                "    whole = v == v.to_integral_value()\n" +
                "    int64 = whole and -2**63 <= int(v) < 2**63\n" +
                "    f = float(v)\n" +
                "    finite = f not in (float('inf'), float('-inf'))\n" +
                "    print(int(whole), int(int64), int(finite), repr(f) if finite else 'inf', int(v) if int64 else 0)\n";
            string printed = PythonOracle.Run(script, Encoding.ASCII.GetBytes(string.Join("\n", Numbers)));
            string[] lines = printed.Trim().Split('\n');
            Assert.AreEqual(Numbers.Length, lines.Length, printed);
            var facts = new List<Fact>();
            for (int i = 0; i < lines.Length; ++i)
            {
                string[] fields = lines[i].Trim().Split(' ');
                var fact = new Fact { Text = Numbers[i], Whole = fields[0] == "1", Int64 = fields[1] == "1", Finite = fields[2] == "1" };
                if (fact.Finite)
                    fact.Double = double.Parse(fields[3], NumberStyles.Float, CultureInfo.InvariantCulture);
                fact.Exact = decimal.Parse(fields[4], CultureInfo.InvariantCulture);
                facts.Add(fact);
            }
            return facts;
        }

        const string Refused = "refused";

        static string Integer(decimal value) { return "whole " + value.ToString(CultureInfo.InvariantCulture); }
        static string Real(double value) { return "real " + value.ToString("R", CultureInfo.InvariantCulture); }

        // What a reader gave for the one element of "[N]", in the form the expectations take.
        static string Outcome(object element)
        {
            if (element is int || element is long)
                return Integer(Convert.ToDecimal(element, CultureInfo.InvariantCulture));
            if (element is float)
                return Real((double)(float)element);
            if (element is double)
                return Real((double)element);
            return "unexpected " + (element == null ? "null" : element.GetType().Name + " " + element);
        }

        static object OnlyElement(object parsed)
        {
            var list = parsed as IList;
            if (list == null || list.Count != 1)
                return null;
            return list[0];
        }

        // A reader's result for a text: the element, or Refused when it gave nothing or raised.
        static string Read(Func<string, object> reader, string text)
        {
            object parsed;
            try
            {
                parsed = reader(text);
            }
            catch (FormatException)
            {
                return Refused;
            }
            if (parsed == null)
                return Refused;
            object element = OnlyElement(parsed);
            return element == null ? "not one element: " + parsed : Outcome(element);
        }

        // Readers whose whole numbers are 64-bit only, with a point or an exponent making a double.
        static string SixtyFourBit(Fact fact)
        {
            if (!fact.HasRealMark)
                return fact.Int64 ? Integer(fact.Exact) : Refused;
            return fact.Finite ? Real(fact.Double) : Refused;
        }

        // Readers of doubles alone.
        static string DoublesOnly(Fact fact)
        {
            return fact.Finite ? Real(fact.Double) : Refused;
        }

        struct ReaderCase
        {
            public string Name;
            public Func<string, object> Read;
            public Func<Fact, string> Expect;
        }

        static ReaderCase[] Readers()
        {
            return new[]
            {
                // A whole number past 64 bits stays a double here, which the typed reads refuse.
                new ReaderCase { Name = "JsonCodec", Read = JsonCodec.Parse,
                    Expect = f => !f.Finite ? Refused : !f.HasRealMark && f.Int64 ? Integer(f.Exact) : Real(f.Double) },
                new ReaderCase { Name = "PBJson", Read = Promoboard.PBJson.Deserialize, Expect = SixtyFourBit },
                new ReaderCase { Name = "ClipcastJson", Read = ClipcastJson.Deserialize, Expect = SixtyFourBit },
                // The social module raises a format error for an exponent without a point.
                new ReaderCase { Name = "SocialJson", Read = Plaza.SocialJson.Deserialize,
                    Expect = f => f.Text.IndexOf('.') < 0 && f.HasRealMark ? Refused : SixtyFourBit(f) },
                new ReaderCase { Name = "MappedJson", Read = QVXNetKit.MappedJson.Deserialize, Expect = SixtyFourBit },
                // Whole numbers without a point that fit 64 bits are integers, the rest doubles.
                new ReaderCase { Name = "PlainJson", Read = QVXNetKit.PlainJson.Decode,
                    Expect = f => !f.HasRealMark && f.Int64 ? Integer(f.Exact) : DoublesOnly(f) },
                new ReaderCase { Name = "HashtableJson", Read = HashtableJson.Decode, Expect = DoublesOnly },
                new ReaderCase { Name = "JsonTree", Read = text => JsonTreeElements(text), Expect = DoublesOnly },
            };
        }

        static object JsonTreeElements(string text)
        {
            var array = new JsonTree.JsonReader().Parse(text) as JsonTree.JsonNodeArray;
            if (array == null)
                return null;
            var elements = new List<object>();
            foreach (JsonTree.JsonNode node in array)
                elements.Add(((JsonTree.JsonNumber)node).Number);
            return elements;
        }

        [Test]
        public void EveryReaderHoldsANumberOrRefusesItNeverReadingZero()
        {
            var failures = new List<string>();
            foreach (Fact fact in Facts())
            {
                string text = "[" + fact.Text + "]";
                foreach (ReaderCase reader in Readers())
                {
                    string expected = reader.Expect(fact);
                    string actual = Read(reader.Read, text);
                    if (actual != expected)
                        failures.Add(reader.Name + " " + Shown(fact.Text) + ": " + actual + ", expected " + expected);
                }
                // The pretty printer leaves a number as it stands.
                string formatted = QVXNetKit.JsonFormatter.FormatText(text);
                if (formatted != text)
                    failures.Add("JsonFormatter " + Shown(fact.Text) + ": " + Shown(formatted));
            }
            Assert.IsEmpty(failures, string.Join("\n", failures.ToArray()));
        }

        // The typed reads of a reply: the whole value, or a refusal that names it (read back, it
        // is Python's float of the number). A number past double's range refuses the whole reply.
        [Test]
        public void TheTypedReadsTakeWholeNumbersAndNameTheOnesTheyRefuse()
        {
            var failures = new List<string>();
            foreach (Fact fact in Facts())
            {
                var members = JsonCodec.Parse("{\"v\":" + fact.Text + "}") as Dictionary<string, object>;
                if (!fact.Finite)
                {
                    if (members != null)
                        failures.Add(Shown(fact.Text) + " parsed");
                    continue;
                }
                long value;
                bool taken = JsonCodec.TryGetLong(members, "v", out value);
                if (taken != fact.Int64 || (taken && value != fact.Exact))
                    failures.Add("TryGetLong " + Shown(fact.Text) + ": " + taken + " " + value);
                string read;
                try
                {
                    read = Integer(new ReplyReader(members).Long("v"));
                }
                catch (ReplyReader.FieldException error)
                {
                    read = error.Message;
                }
                string expected = fact.Int64 ? Integer(fact.Exact) : "member \"v\" is out of range: ";
                if (!read.StartsWith(expected, StringComparison.Ordinal))
                    failures.Add("ReplyReader " + Shown(fact.Text) + ": " + read);
                else if (!fact.Int64 && double.Parse(read.Substring(expected.Length), NumberStyles.Float, CultureInfo.InvariantCulture) != fact.Double)
                    failures.Add("ReplyReader " + Shown(fact.Text) + " names another value: " + read);
            }
            Assert.IsEmpty(failures, string.Join("\n", failures.ToArray()));
        }

        // 50,000 times [{"": with nothing closed, which Python's json refuses too: every reader
        // refuses it and the pretty printer gives it back as it came, at the readers' depth
        // instead of writing a line for each level indented to it.
        [Test]
        public void FiftyThousandUnclosedContainersAreRefusedEverywhere()
        {
            var builder = new StringBuilder();
            for (int i = 0; i < 50000; ++i)
                builder.Append("[{\"\":");
            string text = builder.ToString();
            string python = PythonOracle.Run(
                "import json, sys\ntry:\n    json.loads(sys.stdin.read())\n    print('parsed')\nexcept (ValueError, RecursionError):\n    print('refused')\n",
                Encoding.ASCII.GetBytes(text)).Trim();
            Assert.AreEqual(Refused, python);
            foreach (ReaderCase reader in Readers())
                Assert.AreEqual(Refused, Read(reader.Read, text), reader.Name);
            Assert.AreEqual(text, QVXNetKit.JsonFormatter.FormatText(text));
        }

        // A reply whose body starts with UTF-8's byte-order mark: WWW.text drops the mark, so every
        // reader takes the reply as Python's json takes the same bytes.
        [Test]
        public void AReplyWithAByteOrderMarkReadsWithoutIt()
        {
            byte[] body = { 0xEF, 0xBB, 0xBF, (byte)'[', (byte)'7', (byte)']' };
            string python = PythonOracle.Run("import json, sys\nprint(json.loads(sys.stdin.buffer.read()))\n", body).Trim();
            Assert.AreEqual("[7]", python);
            string text = null;
            manager.Request(Serve("marked.json", body), request => text = request.IsSuccess() ? request.GetWWW().text : request.GetError());
            RunFramesUntil(() => text != null, "the marked reply");
            Assert.AreEqual("[7]", text);
            var seven = new Fact { Text = "7", Whole = true, Int64 = true, Finite = true, Double = 7.0, Exact = 7m };
            foreach (ReaderCase reader in Readers())
                Assert.AreEqual(reader.Expect(seven), Read(reader.Read, text), reader.Name);
        }

        static string Shown(string text)
        {
            return text.Length <= 30 ? text : text.Substring(0, 30) + "... (" + text.Length + " characters)";
        }
    }
}
