using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Reads the scene back as the main camera ends, before the overlay draws over it.
    public class SceneProbe : MonoBehaviour
    {
        public static readonly int[][] Points = { new[] { 480, 320 }, new[] { 287, 320 }, new[] { 285, 320 },
                                                  new[] { 480, 227 }, new[] { 100, 100 } };
        public byte[][] read;

        void OnPostRender()
        {
            read = new byte[Points.Length][];
            for (int i = 0; i < Points.Length; ++i)
                read[i] = GraphicsHost.ReadPixels(Points[i][0], Points[i][1], 1, 1);
        }
    }

    // Counts what a watched renderer hears of its visibility.
    public class VisibilityWatch : MonoBehaviour
    {
        public int invisible;

        void OnBecameInvisible()
        {
            ++invisible;
        }
    }

    // Hears its visibility through its base class's own message.
    public class InheritedVisibilityWatch : VisibilityWatch
    {
    }

    // Hides its target once as the camera it is on starts drawing (after its cull), noting whether it
    // read enabled then.
    public class HideInRender : MonoBehaviour
    {
        public Renderer target;
        public bool seenEnabled;

        void OnPreRender()
        {
            if (target == null)
                return;
            seenEnabled = target.enabled;
            target.enabled = false;
            target = null;
        }
    }

    // Renders another camera of its own as the camera it is on ends its render.
    public class RenderAnother : MonoBehaviour
    {
        public Camera other;

        void OnPostRender()
        {
            if (other != null)
                other.Render();
        }
    }

    // Shows its target once, in its late update: after every widget's update of that frame, as a
    // popup opened by a script late in the frame is.
    public class LateShow : MonoBehaviour
    {
        public GameObject target;

        void LateUpdate()
        {
            if (target != null)
                target.SetActive(true);
            target = null;
        }
    }

    // An opaque sliced frame on an overlay camera over a red scene drawn by the main camera (the
    // 960 x 640 screen, one overlay unit a pixel around its centre): the scene, read back as the main
    // camera ends, is left unshaded under the frame's middle only (2 pixels in from its 4-pixel
    // border), and drawn whole when the frame could let it show; the finished screen is the same.
    [TestFixture]
    public class SceneCoverTests : KitFixture
    {
        SceneProbe probe;
        Camera main;
        Camera overlay;
        UISprite frame;
        UIPanel hud;

        [SetUp]
        public void MakeScene()
        {
            GameObject eye = Make("Main Camera");
            eye.tag = "MainCamera";
            main = eye.AddComponent<Camera>();
            main.clearFlags = CameraClearFlags.SolidColor;
            main.backgroundColor = Color.black;
            main.cullingMask = ~(1 << 8);
            main.depth = 0;
            probe = eye.AddComponent<SceneProbe>();
            GameObject wall = Make("Wall");
            wall.transform.position = new Vector3(0f, 0f, 10f);
            wall.transform.localScale = new Vector3(100f, 100f, 1f);
            wall.AddComponent<MeshFilter>().sharedMesh = Keep(Quad());
            wall.AddComponent<MeshRenderer>().sharedMaterial =
                Keep(new Material("Shader \"Test/Red\" { SubShader { Pass { Cull Off Color (1, 0, 0, 1) } } }"));

            overlay = OrthographicCamera("Overlay");
            overlay.clearFlags = CameraClearFlags.Depth;
            overlay.cullingMask = 1 << 8;
            overlay.depth = 1;
            UIAtlas.Sprite record = Record("frame", 0, 0, 12, 12);
            record.inner = new Rect(4, 4, 4, 4);
            UIAtlas atlas = MakeAtlas("atlas", 0, 0, record);
            atlas.spriteMaterial = KitMaterial("atlas", SolidTexture(new Color32(0, 0, 255, 255)));
            GameObject panel = Make("Panel");
            panel.layer = 8;
            hud = panel.AddComponent<UIPanel>();
            GameObject go = MakeChild(panel, "Frame");
            go.layer = 8;
            go.transform.localScale = new Vector3(400f, 200f, 1f);
            frame = go.AddComponent<UISlicedSprite>();
            frame.atlas = atlas;
            frame.spriteName = "frame";
            frame.pivot = UIWidget.Pivot.Center;
            go.AddComponent<SceneCover>();
        }

        // A green quad 0.5 units wide at depth 5, drawn over whatever lies behind it (55 pixels wide,
        // 110.85 pixels a unit there), its centre so many pixels right of the screen's.
        MeshRenderer Marker(float pixelsRight)
        {
            GameObject marker = Make("Marker");
            marker.transform.position = new Vector3(pixelsRight / 110.85f, 0f, 5f);
            marker.transform.localScale = new Vector3(0.5f, 0.5f, 0.5f);
            marker.AddComponent<MeshFilter>().sharedMesh = Keep(Quad());
            MeshRenderer drawn = marker.AddComponent<MeshRenderer>();
            drawn.sharedMaterial = Keep(new Material(
                "Shader \"Test/Green Over\" { SubShader { Pass { ZTest Always Cull Off Color (0, 1, 0, 1) } } }"));
            return drawn;
        }

        static Mesh Quad()
        {
            var mesh = new Mesh();
            mesh.vertices = new[] { new Vector3(-0.5f, -0.5f, 0f), new Vector3(-0.5f, 0.5f, 0f), new Vector3(0.5f, 0.5f, 0f),
                                    new Vector3(0.5f, -0.5f, 0f) };
            mesh.triangles = new[] { 0, 1, 2, 0, 2, 3 };
            mesh.RecalculateBounds();
            return mesh;
        }

        static bool IsRed(byte[] pixel) { return pixel[0] == 255 && pixel[1] == 0 && pixel[2] == 0; }

        static bool IsGreen(byte[] pixel) { return pixel[0] == 0 && pixel[1] == 255 && pixel[2] == 0; }

        static bool IsBlack(byte[] pixel) { return pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0; }

        void RenderFrames()
        {
            for (int i = 0; i < 3; ++i)
                GraphicsHost.RenderFrame(FrameSeconds);
        }

        [Test]
        public void TheSceneUnderTheFramesMiddleIsNotDrawnAndTheScreenIsTheSame()
        {
            RenderFrames();
            // The frame spans 280..680 x 220..420; its middle 284..676 x 224..416, covered from 286 and 226.
            Assert.IsTrue(IsBlack(probe.read[0]), "under the middle");
            Assert.IsTrue(IsBlack(probe.read[1]), "one pixel inside the cover's edge");
            Assert.IsTrue(IsRed(probe.read[2]), "under the frame's border");
            Assert.IsTrue(IsBlack(probe.read[3]), "inside the cover's bottom edge");
            Assert.IsTrue(IsRed(probe.read[4]), "beside the frame");
            byte[] middle = GraphicsHost.ReadPixels(480, 320, 1, 1);
            Assert.AreEqual(new byte[] { 0, 0, 255, 255 }, middle, "the frame drawn over it");
            Assert.IsTrue(IsRed(GraphicsHost.ReadPixels(100, 100, 1, 1)), "the scene beside it");
        }

        // The overlay camera is held from cull to cull: once it is destroyed, its object is made
        // inactive or it no longer sees the frame's layer, the camera that draws the frame now is found
        // and covers the scene; while none draws it, the scene is drawn whole.
        [TestCase("destroyed")]
        [TestCase("inactive")]
        [TestCase("turned away")]
        public void AnOverlayCameraGoneIsFoundAgain(string how)
        {
            RenderFrames();
            Assert.IsTrue(IsBlack(probe.read[0]), "covered, the first overlay drawing the frame");
            if (how == "destroyed")
                Object.DestroyImmediate(overlay.gameObject);
            else if (how == "inactive")
                overlay.gameObject.SetActive(false);
            else
                overlay.cullingMask = 0;
            RenderFrames();
            Assert.IsTrue(IsRed(probe.read[0]), "the scene whole while no camera draws the frame");
            Camera second = OrthographicCamera("Second Overlay");
            second.clearFlags = CameraClearFlags.Depth;
            second.cullingMask = 1 << 8;
            second.depth = 2;
            RenderFrames();
            Assert.IsTrue(IsBlack(probe.read[0]), "covered again, the second overlay drawing the frame");
            Assert.AreEqual(new byte[] { 0, 0, 255, 255 }, GraphicsHost.ReadPixels(480, 320, 1, 1), "the frame drawn over it");
        }

        // A frame shown again takes its place in its panel at its next update: in the frame it was shown
        // in late, the panel draws nothing over the scene, so the scene is drawn whole there; it is
        // covered again from the next frame, the frame drawn over it.
        [Test]
        public void AFrameShownLateInAFrameLeavesThatFramesSceneWhole()
        {
            RenderFrames();
            frame.gameObject.SetActive(false);
            RenderFrames();
            Make("Shower").AddComponent<LateShow>().target = frame.gameObject;
            GraphicsHost.RenderFrame(FrameSeconds);
            Assert.IsTrue(IsRed(probe.read[0]), "the scene under the middle in the frame it was shown in");
            Assert.IsTrue(IsRed(GraphicsHost.ReadPixels(480, 320, 1, 1)), "the screen there: the scene, the frame not drawn yet");
            GraphicsHost.RenderFrame(FrameSeconds);
            Assert.IsTrue(IsBlack(probe.read[0]), "under the middle from the next frame");
            Assert.AreEqual(new byte[] { 0, 0, 255, 255 }, GraphicsHost.ReadPixels(480, 320, 1, 1), "the frame drawn over it");
        }

        // Each way the frame may let the scene show, or not be drawn over it at all.
        [TestCase("faded")]
        [TestCase("clipped")]
        [TestCase("turned")]
        [TestCase("no middle")]
        [TestCase("overlay drawn first")]
        [TestCase("overlay keeps the depth")]
        [TestCase("cover disabled")]
        public void TheSceneIsDrawnWholeWhenTheFrameMayShowIt(string why)
        {
            if (why == "faded")
                frame.alpha = 0.99f;
            else if (why == "clipped")
                hud.clipping = UIDrawCall.Clipping.SoftClip;
            else if (why == "turned")
                frame.transform.localRotation = Quaternion.Euler(0f, 0f, 1f);
            else if (why == "no middle")
                frame.fillCenter = false;
            else if (why == "overlay drawn first")
                overlay.depth = -1;
            else if (why == "overlay keeps the depth")
                overlay.clearFlags = CameraClearFlags.Nothing;
            else
                frame.GetComponent<SceneCover>().enabled = false;
            RenderFrames();
            Assert.IsTrue(IsRed(probe.read[0]), why + ": under the middle");
            Assert.IsTrue(IsRed(probe.read[4]), why + ": beside the frame");
        }
    
        // A renderer drawn over the cover's depth shows where it is drawn, so only one left out of the
        // main camera's render stays unseen there; it is enabled again for the rest of the frame.
        [TestCase("under the middle", 0f, 0, false)]
        [TestCase("across the cover's left edge", -193f, 1, true)]
        [TestCase("under the middle, the frame faded", 0f, 0, true)]
        [TestCase("under the middle, its object watching its visibility", 0f, 0, true)]
        [TestCase("under the middle, its object watching its visibility through a base class", 0f, 0, true)]
        public void ARendererWhollyUnderTheMiddleIsLeftOutOfTheScenesRender(string where, float pixelsRight, int point, bool drawn)
        {
            MeshRenderer marker = Marker(pixelsRight);
            VisibilityWatch watch = where.EndsWith("base class") ? marker.gameObject.AddComponent<InheritedVisibilityWatch>()
                                    : where.EndsWith("visibility") ? marker.gameObject.AddComponent<VisibilityWatch>() : null;
            if (where.EndsWith("faded"))
                frame.alpha = 0.99f;
            RenderFrames();
            Assert.AreEqual(drawn, IsGreen(probe.read[point]), where + ": the marker drawn");
            if (!drawn)
                Assert.IsTrue(IsBlack(probe.read[point]), where + ": nothing drawn there");
            Assert.IsTrue(IsRed(probe.read[4]), where + ": the scene beside the frame");
            Assert.IsTrue(marker.enabled, where + ": enabled after the render");
            if (watch != null)
                Assert.AreEqual(0, watch.invisible, where + ": its scripts heard nothing");
            // The finished screen: the frame over the marker's pixel.
            if (frame.alpha == 1f)
                Assert.AreEqual(new byte[] { 0, 0, 255, 255 }, GraphicsHost.ReadPixels(SceneProbe.Points[point][0], SceneProbe.Points[point][1], 1, 1),
                                where + ": the frame drawn over it");
        }

        // A renderer left out is drawn again in the first frame that puts it across the cover's edge,
        // whether it moved or the camera's view did (its position, or its field of view: 8 times
        // narrower, the 55-pixel marker is 440 pixels wide, wider than the frame's middle).
        [TestCase("the marker moved to the cover's left edge", 1)]
        [TestCase("the camera moved right", 1)]
        [TestCase("the camera's view narrowed", 0)]
        public void ARendererLeftOutIsDrawnAgainOnceItOrTheViewPutsItAcrossTheEdge(string how, int point)
        {
            MeshRenderer marker = Marker(0f);
            RenderFrames();
            Assert.IsFalse(IsGreen(probe.read[0]), how + ": left out before");
            if (how.StartsWith("the marker"))
                marker.transform.position = new Vector3(-193f / 110.85f, 0f, 5f);
            else if (how.EndsWith("moved right"))
                main.transform.position = new Vector3(193f / 110.85f, 0f, 0f);
            else
                main.fieldOfView /= 8f;
            GraphicsHost.RenderFrame(FrameSeconds);
            Assert.IsTrue(IsGreen(probe.read[point]), how + ": drawn in that frame");
        }

        // What keeps a renderer in the render counts from the frame it is added, not from the next
        // look for candidates.
        [TestCase("a visibility watch")]
        [TestCase("an animator")]
        public void ARendererLeftOutIsDrawnOnceSomethingThatKeepsItIsAdded(string added)
        {
            MeshRenderer marker = Marker(0f);
            RenderFrames();
            Assert.IsFalse(IsGreen(probe.read[0]), added + ": left out before");
            VisibilityWatch watch = null;
            if (added == "an animator")
                marker.gameObject.AddComponent<Animator>();
            else
                watch = marker.gameObject.AddComponent<VisibilityWatch>();
            RenderFrames();
            Assert.IsTrue(IsGreen(probe.read[0]), added + ": drawn after");
            if (watch != null)
                Assert.AreEqual(0, watch.invisible, added + ": its script heard nothing");
        }

        // A script's own switch of a renderer taken out of the render stands: it reads enabled all
        // through the render, and one the script switches off then stays off.
        [Test]
        public void ARendererAScriptSwitchesOffDuringTheRenderStaysOff()
        {
            MeshRenderer marker = Marker(0f);
            RenderFrames();
            HideInRender hider = probe.gameObject.AddComponent<HideInRender>();
            hider.target = marker;
            GraphicsHost.RenderFrame(FrameSeconds);
            Assert.IsTrue(IsBlack(probe.read[0]), "left out under the middle");
            RenderFrames();
            Assert.IsFalse(marker.enabled, "the script's switch stands");
            Assert.IsTrue(hider.seenEnabled, "enabled in the render");
            frame.alpha = 0.99f;
            RenderFrames();
            Assert.IsTrue(IsRed(probe.read[0]), "the wall, not the marker, when the frame no longer covers it");
        }

        // The marker under the middle on layer 9, and a camera keeping the depth that sees layer 9 alone.
        Camera LayerNineCamera(string name)
        {
            Marker(0f).gameObject.layer = 9;
            Camera made = Make(name).AddComponent<Camera>();
            made.clearFlags = CameraClearFlags.Depth;
            made.cullingMask = 1 << 9;
            return made;
        }

        // A camera drawing after the main one (before the overlay) sees what the main camera leaves out:
        // the marker on a layer both see is drawn by both.
        [Test]
        public void ACameraDrawingLaterInTheFrameStillDrawsARendererUnderTheMiddle()
        {
            Camera later = LayerNineCamera("Second Camera");
            later.depth = 0.5f;
            SceneProbe secondProbe = later.gameObject.AddComponent<SceneProbe>();
            RenderFrames();
            Assert.IsTrue(IsGreen(secondProbe.read[0]), "the later camera draws the marker");
            Assert.IsTrue(IsRed(secondProbe.read[4]), "over the main camera's scene");
        }

        // A script's render of another camera from inside the main camera's render cannot put the
        // marker back in the scene then (a render is under way): it comes back at the next frame's
        // update, and the main camera draws it once the frame fades.
        [Test]
        public void ARendererLeftOutComesBackAfterAScriptsRenderInTheMainCamerasRender()
        {
            Camera other = LayerNineCamera("Script's Camera");
            other.enabled = false;
            probe.gameObject.AddComponent<RenderAnother>().other = other;
            RenderFrames();
            Assert.IsTrue(IsBlack(probe.read[0]), "left out under the middle");
            frame.alpha = 0.99f;
            RenderFrames();
            Assert.IsTrue(IsGreen(probe.read[0]), "the main camera draws it once the frame fades");
        }

        // A caster under the middle is drawn from the frame a light casting shadows on its layer comes,
        // however soon after the pass last looked for renderers; a light of another layer changes nothing.
        [TestCase(0, true)]
        [TestCase(9, false)]
        public void ALightCastingShadowsOnItsLayerKeepsACasterUnderTheMiddleDrawn(int lightLayer, bool drawn)
        {
            MeshRenderer marker = Marker(0f);
            RenderFrames();
            Assert.IsTrue(IsBlack(probe.read[0]), "left out without a light");
            Light sun = Make("Sun").AddComponent<Light>();
            sun.type = LightType.Directional;
            sun.shadows = LightShadows.Hard;
            sun.cullingMask = 1 << lightLayer;
            GraphicsHost.RenderFrame(FrameSeconds);
            Assert.AreEqual(drawn, IsGreen(probe.read[0]), "the marker drawn in the light's first frame");
            Assert.IsTrue(marker.castShadows);
        }
    }
}
