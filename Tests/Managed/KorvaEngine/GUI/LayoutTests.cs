using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // The layout passes over hand-made trees; expected values worked out by hand from the sizes,
    // margins and weights given.
    [TestFixture]
    public class LayoutTests
    {
        static GUIStyle Margins(int left, int right, int top, int bottom)
        {
            GUIStyle style = new GUIStyle();
            RectOffset margin = style.GetRectOffset1;
            margin.left = left;
            margin.right = right;
            margin.top = top;
            margin.bottom = bottom;
            return style;
        }

        static LayoutEntry Leaf(float minWidth, float maxWidth, GUIStyle style, params LayoutOption[] options)
        {
            return new LayoutEntry(minWidth, maxWidth, 10, 10, style, options);
        }

        static LayoutGroup Row(params LayoutEntry[] children)
        {
            LayoutGroup row = new LayoutGroup();
            row.isVertical = false;
            foreach (LayoutEntry child in children)
                row.Add(child);
            return row;
        }

        [Test]
        public void AWideRowGivesTheSpareRoomToItsStretchingChild()
        {
            // The empty style stretches with weight 1; the option turns it off.
            LayoutEntry stretching = Leaf(50, 100, GUIStyle.none);
            LayoutEntry plain = Leaf(50, 100, GUIStyle.none, GUILayoutControls.ExpandWidthOption(false));
            Assert.AreEqual(1, stretching.stretchWidth);
            LayoutGroup row = Row(stretching, plain);
            row.CalcWidth();
            row.SetHorizontal(0, 300);
            Assert.AreEqual(new Rect(0, 0, 200, 0), stretching.rect);
            Assert.AreEqual(new Rect(200, 0, 100, 0), plain.rect);
        }

        [Test]
        public void AColumnTakesItsChildrensOuterMarginsAsItsOwn()
        {
            GUIStyle four = Margins(4, 4, 4, 4);
            LayoutGroup column = new LayoutGroup();
            column.Add(Leaf(50, 50, four));
            column.Add(Leaf(80, 80, four));
            column.CalcWidth();
            // max(50 + 8, 80 + 8) less the shared 4 + 4.
            Assert.AreEqual(80, column.minWidth);
            Assert.AreEqual(4, column.margin.left);
            Assert.AreEqual(4, column.margin.right);
        }

        [Test]
        public void NeighboursInARowShareTheLargerOfTheirMargins()
        {
            LayoutEntry first = Leaf(10, 10, Margins(2, 6, 0, 0));
            LayoutEntry second = Leaf(20, 20, Margins(5, 3, 0, 0));
            LayoutGroup row = Row(first, second);
            row.spacing = 1;
            row.CalcWidth();
            // 10 + max(6, 5) + one spacing + 20; the first child's left margin is the row's own.
            Assert.AreEqual(37, row.minWidth);
            Assert.AreEqual(2, row.margin.left);
            Assert.AreEqual(3, row.margin.right);
            row.SetHorizontal(0, 37);
            Assert.AreEqual(0, first.rect.x);
            Assert.AreEqual(17, second.rect.x);
        }

        [Test]
        public void PlacementsAreRoundedHalfToEven()
        {
            LayoutEntry a = Leaf(0, 5, GUIStyle.none), b = Leaf(0, 5, GUIStyle.none), c = Leaf(0, 5, GUIStyle.none);
            LayoutGroup row = Row(a, b, c);
            row.CalcWidth();
            // Half way between 0 and 15: 2.5 each, at 0, 2.5 and 5.
            row.SetHorizontal(0, 7.5f);
            Assert.AreEqual(new[] { 0f, 2f, 5f }, new[] { a.rect.x, b.rect.x, c.rect.x });
            Assert.AreEqual(new[] { 2f, 2f, 2f }, new[] { a.rect.width, b.rect.width, c.rect.width });
        }

        [Test]
        public void LaterOptionsOverrideEarlierOnes()
        {
            object[][] cases =
            {
                new object[] { new[] { GUILayoutControls.MinimumWidthOption(100), GUILayoutControls.FixedWidthOption(50) }, 50f, 50f },
                new object[] { new[] { GUILayoutControls.FixedWidthOption(50), GUILayoutControls.MinimumWidthOption(100) }, 100f, 100f },
                // A minimum above the maximum raises it; a maximum below the minimum lowers it.
                new object[] { new[] { GUILayoutControls.MaximumWidthOption(40), GUILayoutControls.MinimumWidthOption(100) }, 100f, 100f },
                new object[] { new[] { GUILayoutControls.MinimumWidthOption(50), GUILayoutControls.MaximumWidthOption(30) }, 30f, 30f },
            };
            foreach (object[] c in cases)
            {
                LayoutEntry entry = new LayoutEntry(0, 0, 0, 0, GUIStyle.none, (LayoutOption[])c[0]);
                Assert.AreEqual(c[1], entry.minWidth, "minimum");
                Assert.AreEqual(c[2], entry.maxWidth, "maximum");
            }
        }

        [Test]
        public void AnOptionOfTheWrongTypeFailsWhenApplied()
        {
            LayoutOption wrong = new LayoutOption(LayoutOption.Kind.FixedWidth, 50);
            Assert.Throws<System.InvalidCastException>(() => new LayoutEntry(0, 0, 0, 0, GUIStyle.none, new[] { wrong }));
        }

        [Test]
        public void AnEmptyGroupMeasuresItsPadding()
        {
            GUIStyle padded = new GUIStyle();
            padded.GetRectOffset2.left = 3;
            padded.GetRectOffset2.right = 4;
            LayoutGroup group = new LayoutGroup();
            group.style = padded;
            group.ApplyOptions(new[] { GUILayoutControls.FixedWidthOption(200) });
            group.CalcWidth();
            Assert.AreEqual(7, group.minWidth);
            Assert.AreEqual(7, group.maxWidth);
        }

        [Test]
        public void AGridOfFiveTwoToARowHasThreeRows()
        {
            GUIStyle item = new GUIStyle();
            item.fixedWidth = 30;
            item.fixedHeight = 10;
            GUIContent[] contents = { new GUIContent("a"), new GUIContent("b"), new GUIContent("c"), new GUIContent("d"), new GUIContent("e") };
            GridLayoutEntry grid = new GridLayoutEntry(contents, 2, item, null);
            Assert.AreEqual(60, grid.minWidth);
            Assert.AreEqual(30, grid.minHeight);
        }

        [Test]
        public void AScrollGroupNarrowerThanItsContentScrollsIt()
        {
            ScrollLayoutGroup scroll = new ScrollLayoutGroup();
            scroll.horizontalScrollbar = new GUIStyle();
            scroll.verticalScrollbar = new GUIStyle();
            LayoutEntry wide = Leaf(200, 200, GUIStyle.none);
            scroll.Add(wide);
            scroll.CalcWidth();
            // It asks its parent for at most 32 of the 200.
            Assert.AreEqual(32, scroll.minWidth);
            scroll.SetHorizontal(0, 100);
            Assert.IsTrue(scroll.needsHorizontalScrollbar);
            Assert.AreEqual(200, scroll.clientWidth);
            Assert.AreEqual(100, scroll.rect.width);
            Assert.AreEqual(200, wide.rect.width);
        }
    }
}
