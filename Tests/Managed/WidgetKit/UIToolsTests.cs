using System.Collections.Generic;
using System.IO;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The toolbox: colour codes in text, small files in the persistent data folder (plain names
    // only, written whole or not at all), the clipboard, and the hierarchy helpers.
    [TestFixture]
    public class UIToolsTests : KitFixture
    {
        [Test]
        public void EveryByteRoundTripsThroughTheColourCodesAsPythonFormatsIt()
        {
            string script = "print(' '.join(format(b, '02X') for b in range(256)))";
            string[] expected = PythonOracle.Run(script, null).Split(' ');
            Assert.AreEqual(256, expected.Length);
            for (int b = 0; b < 256; ++b)
            {
                string code = expected[b] + "0000";
                Color c = UITools.ParseColorCode(code, 0);
                Assert.AreEqual(b * 0.003921568859368563f, c.r, "byte " + b);
                Assert.AreEqual(code, UITools.FormatColorCode(c), "byte " + b);
                Assert.AreEqual(expected[b] + expected[b] + expected[b],
                                UITools.FormatColorCode(UITools.ParseColorCode(expected[b] + expected[b] + expected[b].ToLowerInvariant(), 0)));
            }
        }

        [Test]
        public void ColourSymbolsPushPopAndAreRemoved()
        {
            var colors = new BetterList<Color>();
            colors.Add(new Color(1f, 1f, 1f, 0.5f));
            Assert.AreEqual(8, UITools.ParseColorSymbol("[FF8000]", 0, colors, false));
            Assert.AreEqual(new Color(1f, 128 * 0.003921568859368563f, 0f, 0.5f), colors[1], "orange with white's alpha");
            Assert.AreEqual(8, UITools.ParseColorSymbol("[ff8000]", 0, colors, false));
            Assert.AreEqual(0, UITools.ParseColorSymbol("[GG8000]", 0, colors, false));
            Assert.AreEqual(8, UITools.ParseColorSymbol("[FF8000]", 0, colors, true));
            Assert.AreEqual(new Color(0.5f, 0.5f * 128 * 0.003921568859368563f, 0f, 0.25f), colors[3], "premultiplied");
            var one = new BetterList<Color>();
            one.Add(Color.white);
            Assert.AreEqual(3, UITools.ParseColorSymbol("[-]", 0, one, false));
            Assert.AreEqual(1, one.size, "the base colour stays");
            Assert.AreEqual(0, UITools.ParseColorSymbol("[-", 0, one, false));
            Assert.AreEqual("abc", UITools.RemoveColorSymbols("a[FF0000]b[-]c"));
            Assert.AreEqual("", UITools.RemoveColorSymbols("[xyz123]"));
            Assert.AreEqual("[ab]", UITools.RemoveColorSymbols("[ab]"));
            Assert.IsNull(UITools.RemoveColorSymbols(null));
        }

        [Test]
        public void FilesArePlainNamesWrittenWholeOrNotAtAll()
        {
            string folder = Application.persistentDataPath;
            Directory.CreateDirectory(folder);
            string path = Path.Combine(folder, "kit-test.bin");
            File.Delete(path);
            Assert.IsTrue(UITools.SaveFile("kit-test.bin", new byte[] { 1, 2, 3 }));
            Assert.AreEqual(new byte[] { 1, 2, 3 }, UITools.LoadFile("kit-test.bin"));
            Assert.IsTrue(UITools.SaveFile("kit-test.bin", new byte[] { 4 }));
            Assert.AreEqual(new byte[] { 4 }, File.ReadAllBytes(path));
            Assert.IsFalse(File.Exists(path + ".saving"), "nothing is left beside it");

            string[] refused = { "../escape.bin", "sub/dir.bin", "..", ".", "", null, "/etc/passwd", "a\\b" };
            foreach (string name in refused)
            {
                using (var console = new ConsoleCapture())
                {
                    Assert.IsFalse(UITools.SaveFile(name, new byte[] { 9 }), "saving " + name);
                    Assert.IsNull(UITools.LoadFile(name), "loading " + name);
                    StringAssert.Contains("Refused the file name", console.Text);
                }
            }
            Assert.IsFalse(File.Exists(Path.Combine(Path.GetDirectoryName(folder), "escape.bin")));

            // A write that cannot be made (a folder stands where the file would go) answers false,
            // says why, and leaves what was there.
            string blocked = Path.Combine(folder, "kit-blocked.bin");
            Directory.CreateDirectory(blocked + ".saving");
            File.WriteAllBytes(blocked, new byte[] { 7 });
            using (var console = new ConsoleCapture())
            {
                Assert.IsFalse(UITools.SaveFile("kit-blocked.bin", new byte[] { 8 }));
                StringAssert.Contains("Could not save", console.Text);
            }
            Assert.AreEqual(new byte[] { 7 }, File.ReadAllBytes(blocked));
            Directory.Delete(blocked + ".saving");
            File.Delete(blocked);

            Assert.IsTrue(UITools.SaveFile("kit-test.bin", null), "no data deletes the file");
            Assert.IsFalse(File.Exists(path));
            Assert.IsTrue(UITools.SaveFile("kit-test.bin", null), "also when there is none");
            Assert.IsNull(UITools.LoadFile("kit-test.bin"));
        }

        // A form whose field has no name cannot be encoded: the request is refused with none, and
        // the refusal reaches the log without the query's keys.
        [Test]
        public void ARefusedRequestIsNoneAndLogged()
        {
            var form = new WWWForm();
            form.AddField(null, "value");
            var log = new List<string>();
            Application.RegisterLogCallback((text, trace, type) => log.Add(type + " " + text));
            WWW request;
            try
            {
                request = UITools.StartWebRequest("http://127.0.0.1:9/post?session=secret", form);
            }
            finally
            {
                Application.RegisterLogCallback(null);
            }
            Assert.IsNull(request);
            List<string> refusals = log.FindAll(line => line.StartsWith("Warning No web request for 'http://127.0.0.1:9/post': "));
            Assert.AreEqual(1, refusals.Count, string.Join("\n", log.ToArray()));
            Assert.IsFalse(refusals[0].Contains("secret"), refusals[0]);
        }

        [Test]
        public void TheClipboardIsTheDevicesCopyBuffer()
        {
            UITools.clipboard = "copied text";
            Assert.AreEqual("copied text", UITools.clipboard);
            UITools.clipboard = "";
            Assert.AreEqual("", UITools.clipboard);
        }

        [Test]
        public void HierarchyHelpers()
        {
            GameObject root = Make("root");
            GameObject a = MakeChild(root, "a");
            GameObject b = MakeChild(a, "b");
            Assert.AreEqual("\"root/a/b\"", UITools.GetHierarchyPath(b));
            Assert.IsTrue(UITools.IsDescendant(root.transform, b.transform));
            Assert.IsTrue(UITools.IsDescendant(b.transform, b.transform));
            Assert.IsFalse(UITools.IsDescendant(b.transform, root.transform));
            Assert.AreSame(root, UITools.GetRootObject(b));
            Assert.AreEqual("Texture", UITools.GetTypeDisplayName<UITexture>());
            Assert.AreEqual("Camera", UITools.GetTypeDisplayName<Camera>());
            Assert.AreEqual(0, UITools.NextWidgetDepth(root));
            Material grey = KitMaterial("grey", SolidTexture(new Color32(200, 200, 200, 255)));
            TextureWidget(a, "two", grey, 0f, 0f, 1f, 1f, 2);
            UITexture five = TextureWidget(b, "five", grey, 0f, 0f, 1f, 1f, 5);
            five.enabled = false;
            Assert.AreEqual(6, UITools.NextWidgetDepth(root), "disabled widgets count");
            Assert.AreEqual(3, UITools.RandomInclusive(3, 3));

            // Deactivated with the children's own flags kept, and back in the same pattern.
            GameObject c = MakeChild(root, "c");
            c.SetActive(false);
            UITools.SetActiveTree(root, false);
            UITools.SetActiveTree(root, true);
            Assert.IsTrue(root.activeSelf);
            Assert.IsTrue(a.activeSelf, "a child already on stops the walk");
            Assert.IsFalse(c.activeSelf);
        }

        // Both bounds are drawn, a top bound of int.MaxValue does not wrap to the negative side,
        // and reversed bounds name the same range.
        [TestCase(0, 1)]
        [TestCase(int.MaxValue - 1, int.MaxValue)]
        [TestCase(int.MinValue, int.MinValue + 1)]
        [TestCase(-1, int.MaxValue)]
        [TestCase(int.MinValue, int.MaxValue)]
        [TestCase(1, 0)]
        [TestCase(int.MaxValue, int.MaxValue - 1)]
        [TestCase(int.MinValue + 1, int.MinValue)]
        [TestCase(int.MaxValue, -1)]
        [TestCase(int.MaxValue, int.MinValue)]
        public void RandomInclusiveStaysWithinBothBounds(int first, int second)
        {
            int min = System.Math.Min(first, second), max = System.Math.Max(first, second);
            bool two = (long)max - min == 1;
            bool sawMin = false, sawMax = false, sawNegative = false, sawPositive = false;
            for (int i = 0; i < 200; ++i)
            {
                int value = UITools.RandomInclusive(first, second);
                Assert.That(value >= min && value <= max, value + " outside " + min + ".." + max);
                sawMin |= value == min;
                sawMax |= value == max;
                sawNegative |= value < 0;
                sawPositive |= value > 0;
            }
            if (two)
                Assert.IsTrue(sawMin && sawMax, "both values of a two-value range come up");
            else if (min == int.MinValue)
                Assert.IsTrue(sawNegative && sawPositive, "the whole range is drawn from");
            else
                Assert.IsTrue(sawPositive, "the positive side is drawn from");
        }

        [Test]
        public void TheDebugLogKeepsTheLast21LinesOnOneSurvivingObject()
        {
            using (var console = new ConsoleCapture())
            {
                for (int i = 1; i <= 25; ++i)
                    UIDebugLog.Log("kit debug line " + i);
                StringAssert.Contains("kit debug line 25", console.Text, "each line reaches the log too");
            }
            BetterList<string> lines = UIDebugLog.lines;
            Assert.AreEqual(21, lines.size);
            Assert.AreEqual("kit debug line 5", lines[0]);
            Assert.AreEqual("kit debug line 25", lines[20]);
            Assert.AreEqual(1, Object.FindObjectsOfType(typeof(UIDebugLog)).Length, "one object for all the lines");
        }
    }
}
