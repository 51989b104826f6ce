using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The drag-and-drop example by touch through the UI camera: one unit per pixel, the origin at
    // the screen centre (480, 320). A container box on the left, a surface box on the right.
    [TestFixture]
    public class DragDropExampleTests : KitFixture
    {
        const float Began = TouchSteps.Began, Moved = TouchSteps.Moved, Ended = TouchSteps.Ended;

        GameObject Box(GameObject parent, string name, float x, float size)
        {
            GameObject go = parent != null ? MakeChild(parent, name) : Make(name);
            go.transform.position = new Vector3(x, 0f, 0f);
            BoxCollider box = go.AddComponent<BoxCollider>();
            box.isTrigger = true;
            box.size = new Vector3(size, size, 1f);
            return go;
        }

        static void Drag(float fromX, float toX)
        {
            TouchSteps.Touch(0f, Began, 480f + fromX, 320f);
            for (int i = 1; i <= 4; ++i)
                TouchSteps.Touch(0f, Moved, 480f + fromX + (toX - fromX) * i / 4f, 320f);
            TouchSteps.Touch(0f, Ended, 480f + toX, 320f);
        }

        [Test]
        public void ADropGoesIntoAContainerBackHomeOnNothingAndOnTheSurfaceBecomesThePrefab()
        {
            Assert.IsTrue(GraphicsHost.SetTouches(new float[0]));
            OrthographicCamera("ui camera").gameObject.AddComponent<UICamera>();
            Make("drag root").AddComponent<DragDropRoot>();
            GameObject container = Box(null, "container", -250f, 100f);
            container.AddComponent<DragDropContainer>();
            GameObject inside = Box(container, "inside", -250f, 60f);
            GameObject surface = Box(null, "surface", 250f, 100f);
            surface.AddComponent<DragDropSurface>();
            GameObject home = Make("home");
            GameObject item = Box(home, "item", 0f, 40f);
            DragDropItem drag = item.AddComponent<DragDropItem>();
            drag.prefab = Make("pin");
            Frames(1);

            Drag(item.transform.position.x, -120f);
            Assert.AreSame(home.transform, item.transform.parent, "dropped on nothing: back where it came from");
            Assert.IsTrue(item.collider.enabled, "its collider back on after the release");
            Drag(item.transform.position.x, -250f);
            Assert.AreSame(container.transform, item.transform.parent, "dropped on the container's child: into the container");
            Drag(item.transform.position.x, 250f);
            Frames(1);
            Assert.IsTrue(item == null, "the item is gone");
            Assert.AreEqual(1, surface.transform.childCount, "one placed object");
            Transform placed = surface.transform.GetChild(0);
            Assert.AreEqual(250f, placed.position.x, 1f, "at the hit");
            Assert.IsNotNull(inside);
        }
    }
}
