using System.Collections.Generic;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // A panel that logs its hooks.
    public class LoggingPanel : PanelBase
    {
        public readonly List<string> log = new List<string>();
        public int updates;

        public override void Hook1() { log.Add("Hook1"); }
        public override void OnPrepare() { log.Add("OnPrepare"); }
        public override void OnClose() { log.Add("OnClose"); }
        public override void OnOpen(bool firstTime) { log.Add("OnOpen " + firstTime); }
        public override void OnUpdate() { ++updates; }
        public string Joined() { return string.Join("; ", log.ToArray()); }
    }

    // An orthographic UI camera on the "UI" layer (10 units before the origin, 640 units high) and
    // panels with 0.3 s open and close clips; the panel manager made for the scene goes with it.
    public class PanelFixture : GameFixture
    {
        public const int UiLayer = 8;
        public const float ClipSeconds = 0.3f;
        protected Camera uiCamera;

        // The runner calls the base's set-up (the host) before this one and its tear-down (the
        // objects made) after this one.
        [SetUp]
        public void MakeUiCamera()
        {
            if (LayerMask.NameToLayer(PanelManager.UiLayerName) < 0)
                ScriptHost.RegisterLayer(UiLayer, PanelManager.UiLayerName);
            Assert.AreEqual(UiLayer, LayerMask.NameToLayer(PanelManager.UiLayerName));
            GameObject cameraObject = Make("UI Camera");
            cameraObject.layer = UiLayer;
            cameraObject.transform.position = new Vector3(0f, 0f, -10f);
            uiCamera = cameraObject.AddComponent<Camera>();
            uiCamera.orthographic = true;
            uiCamera.orthographicSize = 320f;
            uiCamera.nearClipPlane = 0.1f;
            uiCamera.farClipPlane = 3000f;
            cameraObject.AddComponent<UICamera>();
        }

        [TearDown]
        public void CloseUiScene()
        {
            var manager = (PanelManager)KorvaEngine.Object.FindObjectOfType(typeof(PanelManager));
            if (manager != null)
                KorvaEngine.Object.DestroyImmediate(manager.gameObject);
        }

        protected GameObject Anchor(UIAnchor.Side side)
        {
            GameObject anchorObject = Make("Anchor " + side);
            anchorObject.transform.parent = uiCamera.transform;
            anchorObject.transform.localPosition = Vector3.zero;
            anchorObject.AddComponent<UIAnchor>().side = side;
            return anchorObject;
        }

        protected static AnimationClip Clip(float from, float to)
        {
            var clip = new AnimationClip();
            clip.SetCurve("", typeof(Transform), "localScale.x", AnimationCurve.Linear(0f, from, ClipSeconds, to));
            return clip;
        }

        // A panel under parent (the UI camera when null), with open and close clips unless plain.
        protected LoggingPanel Panel(string name, GameObject parent, bool withClips)
        {
            GameObject panelObject = Make(name);
            panelObject.transform.parent = parent != null ? parent.transform : uiCamera.transform;
            panelObject.transform.localPosition = new Vector3(10f, 20f, 0f);
            if (withClips)
            {
                Animation animation = panelObject.AddComponent<Animation>();
                animation.AddClip(Clip(0f, 1f), "open");
                animation.AddClip(Clip(1f, 0f), "close");
            }
            LoggingPanel panel = panelObject.AddComponent<LoggingPanel>();
            if (withClips)
            {
                panel.openClip = "open";
                panel.closeClip = "close";
            }
            panelObject.SetActive(false);
            return panel;
        }

        // Frames until the clips of the panels have run out, and two more: a panel goes in the
        // frame after its clip ended, and the manager may see that a frame later, as their update
        // order has it. The kit's real-time clock counts from its first frame, so a first clip
        // starts a frame late.
        protected static void RunPastClips()
        {
            RunFrame(FrameSeconds);
            RunFrame(ClipSeconds);
            RunFrames(2);
        }
    }
}
