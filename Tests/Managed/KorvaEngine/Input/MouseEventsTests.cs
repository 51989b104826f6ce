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
            Frame(x, y, held, 0);
        }

        // mouseUsed: the GUI's flag that it used the mouse this frame, as the player loop passes it.
        static void Frame(float x, float y, bool held, int mouseUsed)
        {
            Assert.IsTrue(GraphicsHost.SetMouse(x, y, held), "no input manager");
            s_Dispatch.Invoke(null, new object[] { mouseUsed, 1 });
        }

        // A GUI camera (no 3D channel) and a 100 x 100 pixel element at the screen's centre
        // (480, 320), which records its mouse messages; the pointer stays away.
        Camera MakeButton()
        {
            Camera camera = (Camera)Make("Camera", typeof(Camera), typeof(GUILayer)).GetComponent(typeof(Camera));
            camera.eventMask = 0;
            GameObject button = Make("Button", typeof(GUITexture), typeof(MouseRecorder));
            button.transform.position = new Vector3(0.5f, 0.5f, 0);
            button.transform.localScale = Vector3.zero;
            GUITexture element = (GUITexture)button.GetComponent(typeof(GUITexture));
            element.texture = new Texture2D(2, 2);
            element.pixelInset = new Rect(-50, -50, 100, 100);
            // The GUI layer sees the element after its first render.
            Frame(-10, -10, false);
            camera.Render();
            MouseRecorder.Log.Clear();
            return camera;
        }

        [Test]
        public void PressAndReleaseOverAGUIElementClicksIt()
        {
            MakeButton();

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
            MakeButton();

            Frame(480, 320, true);
            Frame(10, 10, true);
            Frame(10, 10, false);
            Assert.AreEqual(new[] { "OnMouseDown", "OnMouseEnter", "OnMouseOver", "OnMouseDrag", "OnMouseExit", "OnMouseUp" },
                            MouseRecorder.Log.ToArray());
        }

        // The player loop's own call: after the GUI's events and before Update, only when the build's
        // settings say its scripts take mouse events, and past the cameras that render into textures.
        [Test]
        public void ThePlayerLoopSendsThemBeforeUpdateWhenTheBuildTakesThem()
        {
            ScriptHost.UseDevelopmentData(true);
            try
            {
                Camera camera = MakeButton();
                GameObject.Find("Button").AddComponent(typeof(UpdateRecorder));
                LoopFrame(-10, -10, false);
                MouseRecorder.Log.Clear();

                LoopFrame(480, 320, true);
                Assert.AreEqual(new[] { "OnMouseDown", "OnMouseEnter", "OnMouseOver", "Update" }, MouseRecorder.Log.ToArray());
                MouseRecorder.Log.Clear();
                Assert.IsTrue(ScriptHost.SetUsesOnMouseEvents(false));
                LoopFrame(10, 10, false);
                Assert.AreEqual(new[] { "Update" }, MouseRecorder.Log.ToArray(), "the build takes no mouse events");
                MouseRecorder.Log.Clear();
                ScriptHost.SetUsesOnMouseEvents(true);
                LoopFrame(490, 330, false);
                Assert.AreEqual(new[] { "OnMouseClick", "OnMouseUp", "OnMouseOver", "Update" }, MouseRecorder.Log.ToArray());
                MouseRecorder.Log.Clear();
                // Called with 1 for its second argument: a camera drawing into a texture is passed by.
                camera.targetTexture = new RenderTexture(Screen.width, Screen.height, 0);
                LoopFrame(480, 320, false);
                Assert.AreEqual(new[] { "OnMouseExit", "Update" }, MouseRecorder.Log.ToArray(), "the texture camera's element");
            }
            finally
            {
                ScriptHost.UseDevelopmentData(false);
            }
        }

        // When the GUI used the mouse, nothing lies under the pointer for the messages: what it was
        // over is left, and a press or release over an element is not the element's.
        [Test]
        public void WhatTheGUIUsedReachesNoElement()
        {
            MakeButton();

            Frame(480, 320, false);
            Assert.AreEqual(new[] { "OnMouseEnter", "OnMouseOver" }, MouseRecorder.Log.ToArray());
            MouseRecorder.Log.Clear();
            Frame(480, 320, true, 1);
            Assert.AreEqual(new[] { "OnMouseExit" }, MouseRecorder.Log.ToArray(), "a press the GUI used");
            MouseRecorder.Log.Clear();
            Frame(480, 320, false, 1);
            Assert.AreEqual(new string[0], MouseRecorder.Log.ToArray(), "a release the GUI used");
            Frame(480, 320, false);
            Assert.AreEqual(new[] { "OnMouseEnter", "OnMouseOver" }, MouseRecorder.Log.ToArray(), "the GUI let go");
        }

        // The player loop passes the GUI's own flag: a finger put down where a GUI behaviour takes
        // the press reaches the element under it only once that behaviour is gone.
        [Test]
        public void ThePlayerLoopSendsNoneForAPressTheGUITook()
        {
            ScriptHost.UseDevelopmentData(true);
            try
            {
                MakeButton();
                GameObject.Find("Button").AddComponent(typeof(UpdateRecorder));
                GameObject gui = Make("GUI", typeof(PressTaker));
                LoopFrame(-10, -10, false);
                MouseRecorder.Log.Clear();

                Assert.IsTrue(GraphicsHost.SetTouches(new float[] { 0, 0, 480, 320 }));
                GraphicsHost.RunFrame();
                Assert.AreEqual(new[] { "GUI took MouseDown", "Update" }, MouseRecorder.Log.ToArray());
                MouseRecorder.Log.Clear();
                Object.DestroyImmediate(gui);
                // The GUI hears of the pointer again at its next event: the finger moves.
                Assert.IsTrue(GraphicsHost.SetTouches(new float[] { 0, 1, 490, 330 }));
                GraphicsHost.RunFrame();
                Assert.AreEqual(new[] { "OnMouseEnter", "OnMouseOver", "Update" }, MouseRecorder.Log.ToArray(), "no GUI behaviour");
            }
            finally
            {
                GraphicsHost.ClearTouches();
                ScriptHost.UseDevelopmentData(false);
            }
        }

        static void LoopFrame(float x, float y, bool held)
        {
            Assert.IsTrue(GraphicsHost.SetMouse(x, y, held), "no input manager");
            GraphicsHost.RunFrame();
        }

        // The 3D channel: every camera casts its ray in turn, so the last one that hits wins; one
        // that misses empties the channel only when it clears the colour buffer, and one without a
        // far distance casts nothing. Layer 2 never answers.
        [Test]
        public void TheLastCameraWhoseRayHitsDecides()
        {
            Camera first = (Camera)Make("First", typeof(Camera)).GetComponent(typeof(Camera));
            Camera second = (Camera)Make("Second", typeof(Camera)).GetComponent(typeof(Camera));
            first.depth = 0;
            second.depth = 1;
            second.transform.rotation = Quaternion.AngleAxis(180, Vector3.up);
            second.clearFlags = CameraClearFlags.Depth;
            second.enabled = false;
            GameObject near = Make("Near", typeof(BoxCollider), typeof(MouseRecorder));
            near.transform.position = new Vector3(0, 0, 5);
            GameObject behind = Make("Behind", typeof(BoxCollider));
            behind.transform.position = new Vector3(0, 0, -5);
            Frame(-10, -10, false);
            MouseRecorder.Log.Clear();

            Frame(480, 320, false);
            Assert.AreEqual(new[] { "OnMouseEnter", "OnMouseOver" }, MouseRecorder.Log.ToArray(), "the first camera's hit");
            MouseRecorder.Log.Clear();
            second.enabled = true;
            Frame(480, 320, false);
            Assert.AreEqual(new[] { "OnMouseExit" }, MouseRecorder.Log.ToArray(), "the second camera's hit replaces it");
            MouseRecorder.Log.Clear();
            behind.SetActive(false);
            Frame(480, 320, false);
            Assert.AreEqual(new[] { "OnMouseEnter", "OnMouseOver" }, MouseRecorder.Log.ToArray(), "a miss without clearing keeps it");
            MouseRecorder.Log.Clear();
            second.clearFlags = CameraClearFlags.SolidColor;
            Frame(480, 320, false);
            Assert.AreEqual(new[] { "OnMouseExit" }, MouseRecorder.Log.ToArray(), "a miss that clears empties it");
            MouseRecorder.Log.Clear();
            behind.SetActive(true);
            second.clearFlags = CameraClearFlags.Depth;
            second.farClipPlane = 0;
            Frame(480, 320, false);
            Assert.AreEqual(new[] { "OnMouseEnter", "OnMouseOver" }, MouseRecorder.Log.ToArray(), "no far distance, no ray");
            MouseRecorder.Log.Clear();
            second.enabled = false;
            near.layer = 2;
            Frame(480, 320, false);
            Assert.AreEqual(new[] { "OnMouseExit" }, MouseRecorder.Log.ToArray(), "layer 2");
        }
    }

    // A GUI behaviour that takes every press.
    public class PressTaker : MonoBehaviour
    {
        void OnGUI()
        {
            if (Event.current.type != EventType.MouseDown)
                return;
            MouseRecorder.Log.Add("GUI took MouseDown");
            Event.current.Use();
        }
    }

    public class UpdateRecorder : MonoBehaviour
    {
        void Update() { MouseRecorder.Log.Add("Update"); }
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
