using System;
using System.Collections.Generic;
using System.IO;
using System.Text;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The tagged-text reader: the format's edges, and random texts grown from a table against an
    // independent Python scanner (tag_scanner.py beside this file, found through KORVA_TAG_SCANNER).
    [TestFixture]
    public class TagReaderTests
    {
        const string Table =
            "<?xml version=\"1.0\"?>\n<Table>\n  <Row>\n    <Id>17</Id>\n    <Name>  Strike ball  </Name>\n" +
            "    <Note>a > b, \t tabs\r\n and lines </Note>\n  </Row>\n  <Row>\n    <Id>18</Id>\n    <Name>Ünïcode 東京</Name>\n" +
            "  </Row>\n</Table>\n";

        // (result, is opening, tag, value) after each call.
        static string State(TagReader reader, bool result)
        {
            return (result ? "T" : "F") + (reader.IsOpening ? "o" : "c") + " [" + reader.Tag + "] [" + reader.Value + "]";
        }

        [Test]
        public void ATableReadsRecordByRecord()
        {
            var reader = new TagReader(Table);
            var rows = new List<string>();
            while (reader.ReadNext())
            {
                if (reader.Tag != TagReader.RecordTag || !reader.IsOpening)
                    continue;
                Assert.AreEqual("", reader.Value, "only white space before the first field");
                var fields = new List<string>();
                while (reader.ReadUntilClose(TagReader.RecordTag))
                {
                    if (reader.IsOpening)
                        fields.Add(reader.Tag + "=" + reader.Value);
                }
                rows.Add(string.Join(";", fields.ToArray()));
            }
            CollectionAssert.AreEqual(new[] { "Id=17;Name=Strike ball;Note=a > b, \t tabs\r\n and lines", "Id=18;Name=Ünïcode 東京" }, rows);
            Assert.IsFalse(reader.ReadNext(), "every call after the end");
            Assert.IsFalse(reader.ReadUntilClose(TagReader.RecordTag));
        }

        [Test]
        public void Edges()
        {
            // (text, the calls: N = ReadNext, U = ReadUntilClose("Row"), the states after each)
            string[][] cases = {
                new[] { "", "N", "Fc [] []" },
                new[] { "no tags at all", "N", "Fc [] []" },
                new[] { "<Row>\n\t <A> x  y \n</A></Row>", "NNNN", "To [Row] []", "To [A] [x  y]", "Tc [A] [x  y]", "Tc [Row] [x  y]" },
                new[] { "<Row><A>1</A><Row>2</Row>", "NUUUU", "To [Row] []", "To [A] [1]", "Tc [A] [1]", "To [Row] [2]", "Fc [Row] [2]" },
                new[] { "<Row><A>1", "NUU", "To [Row] []", "Fo [A] []", "Fo [A] []" },
                new[] { "<Root><Row>", "NN", "To [Root] []", "Fo [Row] []" },
                new[] { "<Name >v</Name >", "NN", "To [Name ] [v]", "Tc [Name ] [v]" },
                new[] { "text <A", "NN", "Fc [] []", "Fc [] []" },
                new[] { "</Root>", "NNN", "Tc [Root] []", "Fc [Root] []", "Fc [Root] []" },
                new[] { "<>x<//>", "NN", "To [] [x]", "Tc [/] [x]" },
            };
            foreach (string[] c in cases)
            {
                var reader = new TagReader(c[0]);
                for (int i = 0; i < c[1].Length; ++i)
                {
                    bool result = c[1][i] == 'N' ? reader.ReadNext() : reader.ReadUntilClose(TagReader.RecordTag);
                    Assert.AreEqual(c[2 + i], State(reader, result), "\"" + c[0] + "\" call " + i);
                }
            }
            Assert.AreNotEqual("Name", new TagReader("<Name >").Tag, "a trailing space is part of the name");
        }

        // Texts grown from the table by random cuts, copies and inserted delimiters and blanks.
        static List<string> RandomTexts(int count, int seed)
        {
            const string Pieces = "<>/ \t\r\n\u00a0\u3000Row<Row></Row><Id>x";
            var random = new Random(seed);
            var texts = new List<string> { Table, "" };
            while (texts.Count < count)
            {
                var text = new StringBuilder(Table);
                int edits = random.Next(1, 12);
                for (int e = 0; e < edits && text.Length > 0; ++e)
                {
                    int at = random.Next(text.Length);
                    switch (random.Next(4))
                    {
                        case 0:
                            text.Remove(at, Math.Min(random.Next(1, 8), text.Length - at));
                            break;
                        case 1:
                            text.Insert(at, Pieces[random.Next(Pieces.Length)]);
                            break;
                        case 2:
                            text.Insert(at, Table.Substring(random.Next(Table.Length / 2), random.Next(1, 20)));
                            break;
                        default:
                            text.Length = at;
                            break;
                    }
                }
                texts.Add(text.ToString());
            }
            return texts;
        }

        static string Hexed(string text)
        {
            return text.Length == 0 ? "-" : BitConverter.ToString(Encoding.UTF8.GetBytes(text)).Replace("-", "").ToLowerInvariant();
        }

        // The loaders' loop, as the scanner runs it.
        static void Run(string text, List<string> lines)
        {
            var reader = new TagReader(text);
            int calls = 0;
            Func<bool, bool> note = result =>
            {
                ++calls;
                lines.Add((result ? "1" : "0") + " " + (reader.IsOpening ? "1" : "0") + " " + Hexed(reader.Tag) + " " + Hexed(reader.Value));
                return result && calls < 20000;
            };
            while (note(reader.ReadNext()))
            {
                if (reader.Tag == TagReader.RecordTag && reader.IsOpening)
                {
                    while (note(reader.ReadUntilClose(TagReader.RecordTag)))
                    {
                    }
                }
            }
            note(reader.ReadNext());
            lines.Add("--");
        }

        [Test]
        public void RandomTextsReadAsTheIndependentScannerReadsThem()
        {
            string folder = Environment.GetEnvironmentVariable("KORVA_TAG_SCANNER");
            Assert.IsFalse(string.IsNullOrEmpty(folder), "KORVA_TAG_SCANNER names the scanner's folder");
            List<string> texts = RandomTexts(400, 151);
            var input = new StringBuilder();
            var ours = new List<string>();
            foreach (string text in texts)
            {
                input.Append(text).Append('\0');
                Run(text, ours);
            }
            // The scanner reads the texts on its standard input.
            string[] theirs = PythonOracle.Run("import runpy, sys; sys.argv = ['tag_scanner.py']; runpy.run_path('" +
                                      Path.Combine(folder, "tag_scanner.py") + "', run_name='__main__')",
                                      Encoding.UTF8.GetBytes(input.ToString())).Split('\n');
            Assert.AreEqual(ours.Count, theirs.Length, "as many calls");
            int index = 0;
            for (int i = 0; i < ours.Count; ++i)
            {
                Assert.AreEqual(theirs[i], ours[i], "text " + index + ": \"" + texts[index] + "\", line " + i);
                if (ours[i] == "--")
                    ++index;
            }
        }
    }
}
