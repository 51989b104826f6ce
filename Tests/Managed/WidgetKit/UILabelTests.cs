using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The label: its settings and what they switch off, the password mask, shrinking to fit,
    // pixel snapping, the effect layers beneath the text, and the language layout.
    [TestFixture]
    public class UILabelTests : KitFixture
    {
        UIFont mFont;

        [SetUp]
        public void MakeFont()
        {
            mFont = FontFixture.GlyphFont();
            Keep(mFont.gameObject);
        }

        UILabel Label(string text)
        {
            return Label(text, Vector3.zero);
        }

        // The position is the label's own before it wakes, as its saved base.
        UILabel Label(string text, Vector3 position)
        {
            GameObject go = Make("label");
            go.transform.localPosition = position;
            go.transform.localScale = new Vector3(FontFixture.Size, FontFixture.Size, 1f);
            UILabel label = go.AddComponent<UILabel>();
            label.font = mFont;
            label.text = text;
            return label;
        }

        [Test]
        public void SettingsSwitchEachOtherOff()
        {
            UILabel label = Label("x");
            label.hasChanged = false;
            label.text = "";
            Assert.IsTrue(label.hasChanged);
            label.hasChanged = false;
            label.text = null;
            Assert.AreEqual("", label.text);
            Assert.IsTrue(label.hasChanged, "the empty text marks the label changed every time");
            label.multiLine = false;
            Assert.AreEqual(1, label.maxLines);
            label.multiLine = true;
            Assert.AreEqual(0, label.maxLines);
            label.maxLines = 3;
            Assert.IsTrue(label.multiLine);
            label.password = true;
            Assert.AreEqual(1, label.maxLines);
            Assert.IsFalse(label.processCodes);
            label.processCodes = true;
            Assert.IsFalse(label.password);
        }

        [Test]
        public void APasswordShowsMasksAndMayRevealTheLastCharacter()
        {
            UILabel label = Label("abc");
            label.password = true;
            Assert.AreEqual("***", label.printedText);
            label.revealLastChar = true;
            Assert.AreEqual("**c", label.printedText);
            label.text = "";
            Assert.AreEqual("", label.printedText);
        }

        [Test]
        public void AutoShrinkStepsTheScaleDownUntilTheTextFits()
        {
            UILabel label = Label("");
            label.lineWidth = 100;
            label.lineHeight = 20;
            label.autoShrink = true;
            // 160 pixels of font in one line of 100 units: the largest whole scale s with
            // floor(100 / s x 20) >= 160 is 12.
            label.text = "aaaaa aaaaa aaaaa";
            Assert.AreEqual(new Vector3(12f, 12f, 1f), label.cachedTransform.localScale);
            Assert.AreEqual("aaaaa aaaaa aaaaa", label.printedText);
        }

        [Test]
        public void NoScaleGivesTheFontSizeAndAnEmptyText()
        {
            UILabel label = Label("abc");
            label.lineHeight = 50;
            label.cachedTransform.localScale = new Vector3(0f, 0f, 1f);
            Assert.AreEqual("", label.printedText);
            Assert.AreEqual(new Vector2(1f, 2.5f), label.relativeSize);
            Assert.AreEqual(new Vector3(20f, 20f, 1f), label.cachedTransform.localScale);
        }

        [Test]
        public void PixelPerfectSnapsToTheQuarterPixelGridFloor()
        {
            var cases = new[] { new { x = 10.3f, snapped = 10f }, new { x = 10.8f, snapped = 11f }, new { x = -10.3f, snapped = -11f } };
            UILabel label = Label("a");
            foreach (var c in cases)
            {
                label.cachedTransform.localPosition = new Vector3(c.x, c.x, 0.6f);
                label.cachedTransform.localScale = new Vector3(3f, 3f, 1f);
                label.MakePixelPerfect();
                Assert.AreEqual(new Vector3(c.snapped, c.snapped, 1f), label.cachedTransform.localPosition, "x " + c.x);
                Assert.AreEqual(new Vector3(20f, 20f, 1f), label.cachedTransform.localScale);
            }
        }

        [Test]
        public void EffectsAreCopiesBeneathTheText()
        {
            var cases = new[] { new { effect = UILabel.TextEffect.None, copies = 0 },
                                new { effect = UILabel.TextEffect.Shadow, copies = 1 },
                                new { effect = UILabel.TextEffect.Outline, copies = 4 } };
            foreach (var c in cases)
            {
                UILabel label = Label("ab");
                label.effect = c.effect;
                label.effectColor = new Color(0f, 0f, 1f, 1f);
                label.pivot = UIWidget.Pivot.TopLeft;
                var verts = new BetterList<Vector3>();
                var cols = new BetterList<Color32>();
                label.OnFill(verts, new BetterList<Vector2>(), cols);
                Assert.AreEqual(8 * (c.copies + 1), verts.size, c.effect.ToString());
                int text = 8 * c.copies;
                Assert.AreEqual(new Color32(255, 255, 255, 255), cols[text], "the text comes last, on top");
                Assert.AreEqual(new Vector3(0.5f, 0f, 0f), verts[text]);
                if (c.copies > 0)
                {
                    Assert.AreEqual(new Color32(0, 0, 255, 255), cols[0]);
                    // One pixel right and down, in line units.
                    Assert.AreEqual(0.5f + 0.05f, verts[0].x, 1e-6f);
                    Assert.AreEqual(-0.05f, verts[0].y, 1e-6f);
                }
            }
        }

        [Test]
        public void RefreshingTheAtlasRebuildsItsFontsLabels()
        {
            UIAtlas atlas = MakeAtlas("atlas", 1024, 32, Record("glyphs", 0, 0, 1024, 32));
            mFont.atlas = atlas;
            mFont.spriteName = "glyphs";
            UILabel inAtlas = Label("ab");
            UILabel elsewhere = Label("ab");
            elsewhere.font = Keep(FontFixture.GlyphFont().gameObject).GetComponent<UIFont>();
            Frames(1);
            Assert.AreEqual("ab", inAtlas.printedText);
            inAtlas.hasChanged = false;
            elsewhere.hasChanged = false;
            atlas.MarkAsDirty();
            Assert.IsTrue(inAtlas.hasChanged, "the label of the atlas's font rebuilds");
            Assert.IsFalse(elsewhere.hasChanged, "a label of another font does not");
        }

        [Test]
        public void TheLanguageLayoutScalesTheSavedTransform()
        {
            float saved = UILabel.languageScale;
            try
            {
                UILabel label = Label("a", new Vector3(5f, 6f, 0f));
                mFont.labelOffsetX = 3;
                UILabel.languageScale = 1.5f;
                label.ApplyLanguageLayout(null);
                Assert.AreEqual(new Vector3(30f, 30f, 1f), label.cachedTransform.localScale);
                Assert.AreEqual(new Vector3(8f, 6f, 0f), label.cachedTransform.localPosition);
            }
            finally
            {
                UILabel.languageScale = saved;
            }
        }
    }
}
