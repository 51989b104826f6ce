using System.Collections.Generic;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Popup lists opened, picked from and closed by touch through the UI camera. The camera shows
    // one unit per pixel with the origin at the screen centre (480, 320), y up.
    [TestFixture]
    public class UIPopupListTests : KitFixture
    {
        const float Began = TouchSteps.Began, Ended = TouchSteps.Ended;
        readonly List<string> mHeard = new List<string>();
        UIAtlas mAtlas;
        UIFont mFont;

        [SetUp]
        public void MakeScene()
        {
            mHeard.Clear();
            Assert.IsTrue(GraphicsHost.SetTouches(new float[0]));
            OrthographicCamera("ui camera").gameObject.AddComponent<UICamera>();
            mAtlas = MakeAtlas("popup atlas", 64, 64, Record("bg", 0, 0, 8, 8), Record("hl", 8, 0, 8, 8));
            mFont = Keep(FontFixture.GlyphFont().gameObject).GetComponent<UIFont>();
        }

        [TearDown]
        public void NoSelection()
        {
            UICamera.selectedObject = null;
        }

        // A 100 x 20 control centred at (0, y) under a panel.
        UIPopupList Popup(float y, params string[] items)
        {
            GameObject panel = Make("panel");
            panel.AddComponent<UIPanel>();
            return Control(MakeChild(panel, "popup"), y, items);
        }

        UIPopupList Control(GameObject go, float y, string[] items)
        {
            go.transform.localPosition = new Vector3(0f, y, 0f);
            GameObject face = MakeChild(go, "face");
            face.transform.localScale = new Vector3(100f, 20f, 1f);
            face.AddComponent<UITexture>();
            BoxCollider box = go.AddComponent<BoxCollider>();
            box.isTrigger = true;
            box.size = new Vector3(100f, 20f, 1f);
            UIPopupList list = go.AddComponent<UIPopupList>();
            list.atlas = mAtlas;
            list.font = mFont;
            list.backgroundSpriteName = "bg";
            list.highlightSpriteName = "hl";
            list.items = new List<string>(items);
            list.onSelectionChanged = item => mHeard.Add(item + " current " + (UIPopupList.current == list));
            return list;
        }

        static void Tap(float x, float y)
        {
            TouchSteps.Touch(0f, Began, 480f + x, 320f + y);
            TouchSteps.Touch(0f, Ended, 480f + x, 320f + y);
        }

        static UILabel[] Labels(UIPopupList list)
        {
            Transform root = list.transform.parent.Find("Drop-down List");
            return root != null ? root.GetComponentsInChildren<UILabel>() : new UILabel[0];
        }

        [Test]
        public void TheFirstItemIsAnnouncedAtStartAndANullSelectionIsSilent()
        {
            UIPopupList list = Popup(0f, "A", "B");
            Frames(1);
            Assert.AreEqual(new[] { "A current True" }, mHeard.ToArray());
            Assert.IsNull(UIPopupList.current);
            list.selection = null;
            Assert.IsNull(list.selection);
            Assert.AreEqual(1, mHeard.Count, "clearing announces nothing");
            list.selection = "B";
            list.selection = "B";
            Assert.AreEqual(3, mHeard.Count, "without a caption the same item is announced again");
            UILabel caption = MakeChild(list.gameObject, "caption").AddComponent<UILabel>();
            caption.font = mFont;
            list.captionLabel = caption;
            list.selection = "A";
            list.selection = "A";
            Assert.AreEqual(4, mHeard.Count, "with a caption only a change is");
            Assert.AreEqual("A", caption.text);
        }

        [Test]
        public void ItOpensAboveInTheLowerHalfAndBelowInTheUpperHalf()
        {
            // (control y, viewport y, above)
            foreach (float y in new[] { -128f, 128f })
            {
                UIPopupList list = Popup(y, "A", "B", "C");
                Frames(1);
                Tap(0f, y);
                Assert.IsTrue(list.isOpen, "open at " + y);
                Frames(15);
                UILabel[] labels = Labels(list);
                Assert.AreEqual(new[] { "A", "B", "C" }, System.Array.ConvertAll(labels, l => l.text), "a label per item");
                foreach (UILabel label in labels)
                {
                    float labelY = label.transform.position.y;
                    if (y < 0f)
                        Assert.Greater(labelY, y + 10f, "viewport y 0.3: above the control");
                    else
                        Assert.Less(labelY, y - 10f + 0.01f, "viewport y 0.7: below the control");
                }
                Tap(300f, 250f);
                Frames(15);
                Assert.IsFalse(list.isOpen);
            }
        }

        [Test]
        public void AnItemPressAnnouncesItOnceAndClosingFadesWithoutColliders()
        {
            UIPopupList list = Popup(128f, "A", "B", "C");
            Frames(1);
            mHeard.Clear();
            Tap(0f, 128f);
            Frames(15);
            UILabel b = Labels(list)[1];
            Vector3 centre = b.collider.bounds.center;
            Tap(centre.x, centre.y);
            Assert.AreEqual(new[] { "B current True" }, mHeard.ToArray());
            Assert.AreEqual("B", list.selection);

            // A tap elsewhere moves the selection away: the list fades out for 0.15 s, unclickable.
            Tap(300f, -250f);
            Assert.IsFalse(list.isOpen);
            Transform root = list.transform.parent.Find("Drop-down List");
            Assert.IsNotNull(root, "still there while it fades");
            foreach (Collider c in root.GetComponentsInChildren<Collider>())
                Assert.IsFalse(c.enabled, "colliders off at once");
            Frames(4);
            Assert.That(b.color.a, Is.GreaterThan(0f).And.LessThan(1f));
            Frames(10);
            Assert.IsNull(list.transform.parent.Find("Drop-down List"), "gone after the fade");
            Assert.AreEqual(1, mHeard.Count);
        }

        [Test]
        public void AListWithoutItemsOrFontDoesNotOpen()
        {
            UIPopupList empty = Popup(0f);
            Frames(1);
            Tap(0f, 0f);
            Assert.IsFalse(empty.isOpen);
            empty.items.Add("A");
            empty.font = null;
            Tap(0f, 0f);
            Assert.IsFalse(empty.isOpen);
        }

        // A control at the top of the scene has no parent to measure itself in: the world is its
        // space, and the list opens below it there (it measured against the missing parent and
        // threw).
        [Test]
        public void AListAtTheSceneRootOpensInTheWorld()
        {
            UIPopupList list = Control(Make("popup"), 128f, new[] { "A", "B" });
            Frames(1);
            Tap(0f, 128f);
            Assert.IsTrue(list.isOpen);
            GameObject root = GameObject.Find("Drop-down List");
            Assert.IsNotNull(root, "the list at the scene root");
            Assert.IsNull(root.transform.parent);
            Keep(root);
            Frames(15);
            UILabel[] labels = root.GetComponentsInChildren<UILabel>();
            Assert.AreEqual(new[] { "A", "B" }, System.Array.ConvertAll(labels, l => l.text));
            // The control's lower left corner, (-50, 118), is where the list hangs from.
            Assert.AreEqual(new Vector3(-50f, 118f, 0f), root.transform.localPosition);
            foreach (UILabel label in labels)
                Assert.Less(label.transform.position.y, 118f + 0.01f, "below the control");
        }
    }
}
