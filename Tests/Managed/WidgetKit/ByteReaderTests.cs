using System;
using System.Collections.Generic;
using System.IO;
using System.Text;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The key-value reader: lines split on bytes before decoding, blank and control bytes skipped,
    // "key = text" entries with comments and escapes; a byte-order mark and a key given twice.
    [TestFixture]
    public class ByteReaderTests
    {
        static Dictionary<string, string> Read(string text)
        {
            return new ByteReader(Encoding.UTF8.GetBytes(text)).ReadDictionary();
        }

        [Test]
        public void EntriesFollowTheLineRules()
        {
            var cases = new[] {
                new { text = "a = b\r\n\r\nc=d", key = "a", value = "b", count = 2 },
                new { text = "a = b\r\n\r\nc=d", key = "c", value = "d", count = 2 },
                new { text = "\t\t\n\nkey = value", key = "key", value = "value", count = 1 },
                new { text = "key=", key = "key", value = (string)null, count = 0 },
                new { text = "key = ", key = "key", value = "", count = 1 },
                new { text = "=x", key = "x", value = (string)null, count = 0 },
                new { text = "a==b", key = "a", value = "=b", count = 1 },
                new { text = "   \nlast = line", key = "last", value = "line", count = 1 },
                new { text = "// a = comment\nk = one\\ntwo", key = "k", value = "one\ntwo", count = 1 },
                new { text = "d = old\nd = new", key = "d", value = "new", count = 1 },
                new { text = "\uFEFFfirst = key", key = "first", value = "key", count = 1 },
            };
            foreach (var c in cases)
            {
                Dictionary<string, string> dict = Read(c.text);
                Assert.AreEqual(c.count, dict.Count, c.text);
                string value;
                Assert.AreEqual(c.value != null, dict.TryGetValue(c.key, out value), c.text);
                if (c.value != null)
                    Assert.AreEqual(c.value, value, c.text);
            }
        }

        [Test]
        public void LinesAreReadWholeAndMissingBuffersReadNothing()
        {
            var reader = new ByteReader(Encoding.UTF8.GetBytes("\n  \nend"));
            Assert.AreEqual("  ", reader.ReadLine(), "a line of spaces is a line");
            Assert.AreEqual("end", reader.ReadLine(), "the last line needs no terminator");
            Assert.IsNull(reader.ReadLine());
            Assert.IsFalse(reader.canRead);
            foreach (byte[] buffer in new[] { null, new byte[0] })
            {
                Assert.IsNull(new ByteReader(buffer).ReadLine());
                Assert.AreEqual(0, new ByteReader(buffer).ReadDictionary().Count);
            }
        }

        static string LanguageFile(string name)
        {
            string folder = Environment.GetEnvironmentVariable("KORVA_KIT_TEXT_CONTENT");
            Assert.IsNotNull(folder, "KORVA_KIT_TEXT_CONTENT names the kit's text content");
            return Path.Combine(Path.Combine(folder, "Resources"), name);
        }

        // The lines as Python decodes the bytes (UTF-8 with its mark, CR LF, accents).
        [Test]
        public void LinesOfTheLanguageFilesAreWhatPythonDecodes()
        {
            foreach (string name in new[] { "English.txt", "French.txt" })
            {
                byte[] bytes = File.ReadAllBytes(LanguageFile(name));
                // Code points in hexadecimal, so that no console encoding comes between.
                string script = "import sys,re; data = sys.stdin.buffer.read(); " +
                                "lines = [s.lstrip(bytes(range(32))) for s in re.split(rb'[\\r\\n]', data)]; " +
                                "print(' '.join('.'.join('%x' % ord(c) for c in l.decode('utf-8')) for l in lines if l))";
                var expected = new List<string>();
                foreach (string line in PythonOracle.Run(script, bytes).Trim().Split(' '))
                {
                    var decoded = new StringBuilder();
                    foreach (string code in line.Split('.'))
                        decoded.Append(char.ConvertFromUtf32(Convert.ToInt32(code, 16)));
                    expected.Add(decoded.ToString());
                }
                var reader = new ByteReader(bytes);
                var lines = new List<string>();
                for (string line = reader.ReadLine(); line != null; line = reader.ReadLine())
                    lines.Add(line);
                CollectionAssert.AreEqual(expected, lines, name);
            }
            Dictionary<string, string> english = new ByteReader(File.ReadAllBytes(LanguageFile("English.txt"))).ReadDictionary();
            Assert.AreEqual("Strike!", english["Title"], "the key after the byte-order mark");
            Assert.AreEqual("new", english["Duplicate"], "the later line wins");
            Assert.AreEqual("First line\nSecond line", english["Lines"]);
        }

        // Random changes of the language files through the reader and a font never throw, and a
        // wrap never gives more lines than its limit.
        [Test]
        public void MutatedLanguageFilesNeverBreakTheReaderOrTheFont()
        {
            UIFont font = FontFixture.GlyphFont();
            try
            {
                var random = new Random(60);
                var sources = new[] { File.ReadAllBytes(LanguageFile("English.txt")), File.ReadAllBytes(LanguageFile("French.txt")) };
                for (int run = 0; run < 300; ++run)
                {
                    byte[] bytes = (byte[])sources[run % 2].Clone();
                    int changes = random.Next(1, 12);
                    for (int i = 0; i < changes; ++i)
                        bytes[random.Next(bytes.Length)] = (byte)random.Next(256);
                    foreach (string text in new ByteReader(bytes).ReadDictionary().Values)
                    {
                        int lines = random.Next(0, 4);
                        string wrapped;
                        font.WrapText(text, out wrapped, random.Next(0, 8), random.Next(0, 4), lines, true);
                        if (lines > 0)
                            Assert.LessOrEqual(wrapped.Split('\n').Length, lines, text);
                        font.MeasureText(wrapped, true, UIFont.SymbolMode.Untinted);
                        var verts = new BetterList<KorvaEngine.Vector3>();
                        font.Print(wrapped, new KorvaEngine.Color32(255, 255, 255, 255), verts, new BetterList<KorvaEngine.Vector2>(),
                                   new BetterList<KorvaEngine.Color32>(), true, UIFont.SymbolMode.Untinted, UIFont.LineAlignment.Center,
                                   100, false);
                    }
                }
            }
            finally
            {
                KorvaEngine.Object.DestroyImmediate(font.gameObject);
            }
        }
    }
}
