using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Grids of fixed cells and tables sized by their children's widgets.
    [TestFixture]
    public class UILayoutTests : KitFixture
    {
        GameObject[] Children(GameObject parent, params string[] names)
        {
            var made = new GameObject[names.Length];
            for (int i = 0; i < names.Length; ++i)
            {
                made[i] = MakeChild(parent, names[i]);
                made[i].transform.localPosition = new Vector3(7f, 7f, -i);
            }
            return made;
        }

        static Vector3[] Positions(GameObject[] objects)
        {
            var positions = new Vector3[objects.Length];
            for (int i = 0; i < objects.Length; ++i)
                positions[i] = objects[i].transform.localPosition;
            return positions;
        }

        [Test]
        public void GridCellsFollowTheArrangementAndTheLineLength()
        {
            var cases = new[]
            {
                new { arrangement = UIGrid.Arrangement.Horizontal, perLine = 2,
                      xy = new[] { 0f, 0f, 200f, 0f, 0f, -200f, 200f, -200f, 0f, -400f } },
                new { arrangement = UIGrid.Arrangement.Vertical, perLine = 2,
                      xy = new[] { 0f, 0f, 0f, -200f, 200f, 0f, 200f, -200f, 400f, 0f } },
                new { arrangement = UIGrid.Arrangement.Horizontal, perLine = 0,
                      xy = new[] { 0f, 0f, 200f, 0f, 400f, 0f, 600f, 0f, 800f, 0f } },
                new { arrangement = UIGrid.Arrangement.Vertical, perLine = -1,
                      xy = new[] { 0f, 0f, 0f, -200f, 0f, -400f, 0f, -600f, 0f, -800f } },
            };
            foreach (var c in cases)
            {
                GameObject gridObject = Make("grid");
                GameObject[] cells = Children(gridObject, "e", "d", "c", "b", "a");
                UIGrid grid = gridObject.AddComponent<UIGrid>();
                grid.arrangement = c.arrangement;
                grid.cellsPerLine = c.perLine;
                grid.Reposition();
                Assert.AreEqual(new Vector3(7f, 7f, 0f), cells[0].transform.localPosition, "nothing moves before the start");
                Frames(1);
                for (int i = 0; i < cells.Length; ++i)
                    Assert.AreEqual(new Vector3(c.xy[2 * i], c.xy[2 * i + 1], -i), cells[i].transform.localPosition,
                                    c.arrangement + " " + c.perLine + " child " + i + " (its z kept)");
                Assert.IsFalse(grid.repositionPending, "the pending layout ran at the first update");
                Object.DestroyImmediate(gridObject);
            }
        }

        [Test]
        public void HiddenChildrenKeepTheirPlaceAndNamesSort()
        {
            GameObject gridObject = Make("grid");
            GameObject[] cells = Children(gridObject, "one", "hidden", "two");
            cells[1].SetActive(false);
            UIGrid grid = gridObject.AddComponent<UIGrid>();
            Frames(1);
            Assert.AreEqual(new Vector3(7f, 7f, -1f), cells[1].transform.localPosition, "a hidden child is not moved");
            Assert.AreEqual(new Vector3(200f, 0f, -2f), cells[2].transform.localPosition, "the next takes its cell");
            grid.skipInactive = false;
            grid.Reposition();
            Assert.AreEqual(new Vector3(200f, 0f, -1f), cells[1].transform.localPosition);
            Assert.AreEqual(new Vector3(400f, 0f, -2f), cells[2].transform.localPosition);

            GameObject sorted = Make("sorted");
            GameObject[] named = Children(sorted, "b", "a", "c");
            sorted.AddComponent<UIGrid>().sortByName = true;
            Frames(1);
            Vector3[] at = Positions(named);
            Assert.AreEqual(200f, at[0].x, "b second");
            Assert.AreEqual(0f, at[1].x, "a first");
            Assert.AreEqual(400f, at[2].x, "c third");
        }

        UITexture Sized(GameObject table, string name, float width, float height, Material material)
        {
            return TextureWidget(table, name, material, 0f, 0f, width, height, 0);
        }

        [Test]
        public void TableCellsAreSizedByTheirWidgets()
        {
            Material grey = KitMaterial("grey", SolidTexture(new Color32(200, 200, 200, 255)));
            GameObject tableObject = Make("table");
            UITexture[] items = { Sized(tableObject, "a", 100f, 50f, grey), Sized(tableObject, "b", 60f, 20f, grey),
                                  Sized(tableObject, "c", 100f, 50f, grey) };
            UITable table = tableObject.AddComponent<UITable>();
            int repositions = 0;
            table.onReposition = () => ++repositions;
            table.Reposition();
            Assert.AreEqual(0, repositions, "before the start only the pending flag is set");
            Frames(1);
            Assert.AreEqual(2, repositions, "at the start and once more for the pending request");
            float[] xs = { 50f, 130f, 210f };
            for (int i = 0; i < items.Length; ++i)
            {
                Vector3 p = items[i].transform.localPosition;
                Assert.AreEqual(xs[i], p.x, 1e-4f, "child " + i);
                Assert.AreEqual(-25f, p.y, 1e-4f, "child " + i + " centred on its row");
            }

            // Two columns with padding and a hidden child: the hidden one takes no cell.
            table.columns = 2;
            table.padding = new Vector2(5f, 10f);
            GameObject hidden = Sized(tableObject, "hidden", 30f, 30f, grey).gameObject;
            hidden.transform.localPosition = new Vector3(1f, 2f, 3f);
            hidden.SetActive(false);
            Sized(tableObject, "d", 40f, 40f, grey);
            table.Reposition();
            Assert.AreEqual(new Vector3(1f, 2f, 3f), hidden.transform.localPosition);
            // Row one: a (100 x 50), b (60 x 20); row two: c (100 x 50), d (40 x 40).
            Vector3 c = items[2].transform.localPosition;
            Assert.AreEqual(55f, c.x, 1e-4f, "second row starts at x offset 0 plus the padding");
            Assert.AreEqual(-(50f + 20f) - 25f - 10f, c.y, 1e-4f, "below the first row's height and twice the padding");
            Assert.AreEqual(110f + 30f + 5f, items[1].transform.localPosition.x, 1e-4f, "b after a's column and both its paddings");

            // A child scaled by 2 counts twice as large; no children still raises the callback.
            GameObject empty = Make("empty table");
            UITable none = empty.AddComponent<UITable>();
            int emptyRepositions = 0;
            none.onReposition = () => ++emptyRepositions;
            Frames(1);
            Assert.AreEqual(1, emptyRepositions);
        }

        [Test]
        public void AScaledChildCountsTwiceAsLarge()
        {
            Material grey = KitMaterial("grey", SolidTexture(new Color32(200, 200, 200, 255)));
            GameObject tableObject = Make("table");
            GameObject big = MakeChild(tableObject, "big");
            big.transform.localScale = new Vector3(2f, 2f, 1f);
            Sized(big, "inside", 50f, 20f, grey);
            UITexture next = Sized(tableObject, "next", 10f, 10f, grey);
            tableObject.AddComponent<UITable>();
            Frames(1);
            Assert.AreEqual(50f, big.transform.localPosition.x, 1e-4f);
            Assert.AreEqual(100f + 5f, next.transform.localPosition.x, 1e-4f);
        }
    }
}
