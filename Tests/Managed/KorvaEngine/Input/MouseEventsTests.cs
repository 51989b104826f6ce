using System.Collections.Generic;
using System.Reflection;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // The player loop's mouse messages, with the pointer set by the host and the dispatch called
    // as the player loop calls it.
    [TestFixture]
    public class MouseEventsTests : SceneFixture
    {
        static readonly MethodInfo s_Dispatch =
            typeof(GUIElement).Assembly.GetType("KorvaEngine.SendMouseEvents").GetMethod("DoSendMouseEvents", BindingFlags.Static | BindingFlags.NonPublic);

        [TestFixtureSetUp]
        public void StartTheDevice()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
        }

        static void Frame(float x, float y, bool held)
        {
            Assert.IsTrue(GraphicsHost.SetMouse(x, y, held), "no input manager");
            s_Dispatch.Invoke(null, new object[] { 0, 1 });
        }

        [Test]
        public void PressAndReleaseOverAGUIElementClicksIt()
        {
            Camera camera = (Camera)Make("Camera", typeof(Camera), typeof(GUILayer)).GetComponent(typeof(Camera));
            camera.eventMask = 0;
            GameObject button = Make("Button", typeof(GUITexture), typeof(MouseRecorder));
            button.transform.position = new Vector3(0.5f, 0.5f, 0);
            button.transform.localScale = Vector3.zero;
            GUITexture element = (GUITexture)button.GetComponent(typeof(GUITexture));
            element.texture = new Texture2D(2, 2);
            element.pixelInset = new Rect(-50, -50, 100, 100);
            // The GUI layer sees the element after its first render; the pointer stays away meanwhile.
            Frame(-10, -10, false);
            camera.Render();
            MouseRecorder.Log.Clear();

            Frame(480, 320, true);
            Frame(490, 330, true);
            Frame(490, 330, false);
            Frame(10, 10, false);
            Assert.AreEqual(new[] {
                "OnMouseDown", "OnMouseEnter", "OnMouseOver",
                "OnMouseDrag", "OnMouseOver",
                "OnMouseClick", "OnMouseUp", "OnMouseOver",
                "OnMouseExit" }, MouseRecorder.Log.ToArray());
        }

        [Test]
        public void ReleasingElsewhereSendsNoClick()
        {
            Camera camera = (Camera)Make("Camera", typeof(Camera), typeof(GUILayer)).GetComponent(typeof(Camera));
            camera.eventMask = 0;
            GameObject button = Make("Button", typeof(GUITexture), typeof(MouseRecorder));
            button.transform.position = new Vector3(0.5f, 0.5f, 0);
            button.transform.localScale = Vector3.zero;
            GUITexture element = (GUITexture)button.GetComponent(typeof(GUITexture));
            element.texture = new Texture2D(2, 2);
            element.pixelInset = new Rect(-50, -50, 100, 100);
            Frame(-10, -10, false);
            camera.Render();
            MouseRecorder.Log.Clear();

            Frame(480, 320, true);
            Frame(10, 10, true);
            Frame(10, 10, false);
            Assert.AreEqual(new[] { "OnMouseDown", "OnMouseEnter", "OnMouseOver", "OnMouseDrag", "OnMouseExit", "OnMouseUp" },
                            MouseRecorder.Log.ToArray());
        }
    }

    public class MouseRecorder : MonoBehaviour
    {
        public static readonly List<string> Log = new List<string>();

        void OnMouseDown() { Log.Add("OnMouseDown"); }
        void OnMouseDrag() { Log.Add("OnMouseDrag"); }
        void OnMouseUp() { Log.Add("OnMouseUp"); }
        void OnMouseClick() { Log.Add("OnMouseClick"); }
        void OnMouseEnter() { Log.Add("OnMouseEnter"); }
        void OnMouseOver() { Log.Add("OnMouseOver"); }
        void OnMouseExit() { Log.Add("OnMouseExit"); }
    }
}
