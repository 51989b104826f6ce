using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Whole player-loop frames with their rendering step: the order in which cameras render and
    // in which one camera's frame sends its script messages.
    [TestFixture]
    public class CameraWalkTests : SceneFixture
    {
        const string kGreen = "Shader \"Test/Green\" { SubShader { Pass { Cull Off Lighting Off Color (0,1,0,1) } } }";

        RenderTexture m_Target;

        [TestFixtureSetUp]
        public void StartTheDevice()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
        }

        [TearDown]
        public void ReleaseTheTarget()
        {
            RenderTexture.active = null;
            CullProbe.Enabler = null;
            CullProbe.ToEnable = null;
            if (m_Target != null)
                Object.DestroyImmediate(m_Target);
            m_Target = null;
        }

        Camera MakeCamera(string name, float depth, params System.Type[] scripts)
        {
            var components = new System.Type[scripts.Length + 1];
            components[0] = typeof(Camera);
            scripts.CopyTo(components, 1);
            Camera camera = (Camera)Make(name, components).GetComponent(typeof(Camera));
            camera.depth = depth;
            camera.clearFlags = CameraClearFlags.SolidColor;
            camera.backgroundColor = Color.black;
            return camera;
        }

        [Test]
        public void TextureCamerasRenderFirstThenByDepthAndOneEnabledInOnPreCullRendersNextFrame()
        {
            MakeCamera("A", 0, typeof(CullProbe));
            Camera c = MakeCamera("C", -5, typeof(CullProbe));
            m_Target = new RenderTexture(16, 16, 16);
            c.targetTexture = m_Target;
            MakeCamera("B", 0, typeof(CullProbe));
            // Its depth would place it after B, which enables it during the on-screen walk.
            Camera late = MakeCamera("Late", 10, typeof(CullProbe));
            late.enabled = false;
            CullProbe.Enabler = "B";
            CullProbe.ToEnable = late;
            CallLog.Take();

            GraphicsHost.RenderFrame();
            Assert.AreEqual("C:OnPreCull A:OnPreCull B:OnPreCull", CallLog.Take(), "equal depths in the order they were added");
            Assert.IsTrue(late.enabled);
            GraphicsHost.RenderFrame();
            Assert.AreEqual("C:OnPreCull A:OnPreCull B:OnPreCull Late:OnPreCull", CallLog.Take(),
                            "the camera enabled during the walk joins it next frame");
        }

        [Test]
        public void OneCamerasFrameSendsItsMessagesInOrderAndInvisibilityIsToldAtTheStartOfTheFrameAfter()
        {
            MakeCamera("Eye", 0, typeof(FrameProbe), typeof(ImageProbe));
            var mesh = new Mesh();
            mesh.vertices = new[] { new Vector3(-1, -1, 0), new Vector3(-1, 1, 0), new Vector3(1, 1, 0), new Vector3(1, -1, 0) };
            mesh.triangles = new[] { 0, 1, 2, 2, 3, 0 };
            mesh.RecalculateBounds();
            GameObject quad = Make("Quad", typeof(MeshFilter), typeof(MeshRenderer), typeof(VisibilityProbe));
            quad.transform.position = new Vector3(0, 0, 5);
            ((MeshFilter)quad.GetComponent(typeof(MeshFilter))).mesh = mesh;
            ((MeshRenderer)quad.GetComponent(typeof(MeshRenderer))).sharedMaterial = new Material(kGreen);
            CallLog.Take();

            GraphicsHost.RenderFrame();
            Assert.AreEqual("Eye:OnPreCull Quad:OnBecameVisible Quad:OnWillRenderObject:Eye Eye:OnPreRender Eye:OnPostRender:drawn " +
                                "Eye:OnRenderObject:Eye Eye:OnRenderImage",
                            CallLog.Take());

            // Behind the camera from now on: frame n + 1 does not see it, and frame n + 2 is told
            // so before its scripts and cameras run.
            quad.transform.position = new Vector3(0, 0, -5);
            GraphicsHost.RenderFrame();
            Assert.AreEqual("Eye:OnPreCull Eye:OnPreRender Eye:OnPostRender:empty Eye:OnRenderObject:Eye Eye:OnRenderImage",
                            CallLog.Take());
            GraphicsHost.RenderFrame();
            Assert.AreEqual("Quad:OnBecameInvisible Eye:OnPreCull Eye:OnPreRender Eye:OnPostRender:empty " +
                                "Eye:OnRenderObject:Eye Eye:OnRenderImage",
                            CallLog.Take());
            GraphicsHost.RenderFrame();
            Assert.AreEqual("Eye:OnPreCull Eye:OnPreRender Eye:OnPostRender:empty Eye:OnRenderObject:Eye Eye:OnRenderImage",
                            CallLog.Take(), "one message per disappearance");
        }

        // A scene object destroyed at once from a message of a camera's cull or render would leave the
        // camera's visible renderers (or the camera itself) freed in the middle of its render: it is
        // destroyed as Destroy would, once the frame has rendered, with a warning.
        [Test]
        public void ObjectsDestroyedAtOnceWhileACameraRendersGoAfterTheFrame()
        {
            MakeCamera("Eye", 0, typeof(FrameProbe));
            var mesh = new Mesh();
            mesh.vertices = new[] { new Vector3(-1, -1, 0), new Vector3(-1, 1, 0), new Vector3(1, 1, 0), new Vector3(1, -1, 0) };
            mesh.triangles = new[] { 0, 1, 2, 2, 3, 0 };
            mesh.RecalculateBounds();
            GameObject quad = Make("Quad", typeof(MeshFilter), typeof(MeshRenderer), typeof(SelfDestroyingProbe));
            quad.transform.position = new Vector3(0, 0, 5);
            ((MeshFilter)quad.GetComponent(typeof(MeshFilter))).mesh = mesh;
            ((MeshRenderer)quad.GetComponent(typeof(MeshRenderer))).sharedMaterial = new Material(kGreen);
            Camera viewer = MakeCamera("Viewer", 1, typeof(PreRenderDestroyer));
            viewer.rect = new Rect(0f, 0f, 0.5f, 0.5f);
            viewer.cullingMask = 0;
            CallLog.Take();

            var warnings = new System.Collections.Generic.List<string>();
            Application.LogCallback handler = (condition, stackTrace, type) =>
            {
                if (type == LogType.Warning)
                    warnings.Add(condition);
            };
            Application.RegisterLogCallback(handler);
            try
            {
                GraphicsHost.RenderFrame();
            }
            finally
            {
                Application.RegisterLogCallback(null);
            }
            Assert.AreEqual("Eye:OnPreCull Quad:OnWillRenderObject:kept Eye:OnPreRender Eye:OnPostRender:drawn " +
                                "Eye:OnRenderObject:Eye Viewer:OnPreRender:kept",
                            CallLog.Take(), "both stay until their cameras have rendered");
            Assert.AreEqual(2, warnings.Count, string.Join(" | ", warnings.ToArray()));
            StringAssert.Contains("'Quad'", warnings[0]);
            StringAssert.Contains("'Viewer'", warnings[1]);
            Assert.IsTrue(quad != null && viewer != null, "nothing is destroyed before the next frame");

            GraphicsHost.RenderFrame();
            Assert.IsTrue(quad == null, "the quad went with the next frame's destructions");
            Assert.IsTrue(viewer == null, "so did the camera");
            Assert.AreEqual("Eye:OnPreCull Eye:OnPreRender Eye:OnPostRender:empty Eye:OnRenderObject:Eye", CallLog.Take());
        }
    }

    // Records a camera's OnPreCull; the camera named Enabler enables ToEnable there.
    public class CullProbe : MonoBehaviour
    {
        public static string Enabler;
        public static Behaviour ToEnable;

        void OnPreCull()
        {
            CallLog.Add(name + ":OnPreCull");
            if (name == Enabler && ToEnable != null)
                ToEnable.enabled = true;
        }
    }

    // Records a camera's messages of one frame.
    public class FrameProbe : MonoBehaviour
    {
        void OnPreCull()
        {
            CallLog.Add(name + ":OnPreCull");
        }

        void OnPreRender()
        {
            CallLog.Add(name + ":OnPreRender");
        }

        // Whether the scene's green quad covers the middle of the camera's target by now.
        void OnPostRender()
        {
            Camera camera = (Camera)GetComponent(typeof(Camera));
            byte[] pixel = GraphicsHost.ReadPixels((int)(camera.pixelWidth / 2), (int)(camera.pixelHeight / 2), 1, 1);
            CallLog.Add(name + ":OnPostRender:" + (pixel[0] == 0 && pixel[1] == 255 ? "drawn" : "empty"));
        }

        void OnRenderObject()
        {
            CallLog.Add(name + ":OnRenderObject:" + (Camera.current != null ? Camera.current.name : "none"));
        }
    }

    public class ImageProbe : MonoBehaviour
    {
        void OnRenderImage(RenderTexture source, RenderTexture destination)
        {
            CallLog.Add(name + ":OnRenderImage");
            Graphics.Blit(source, destination);
        }
    }

    public class VisibilityProbe : MonoBehaviour
    {
        void OnBecameVisible()
        {
            CallLog.Add(name + ":OnBecameVisible");
        }

        void OnWillRenderObject()
        {
            CallLog.Add(name + ":OnWillRenderObject:" + (Camera.current != null ? Camera.current.name : "none"));
        }

        void OnBecameInvisible()
        {
            CallLog.Add(name + ":OnBecameInvisible");
        }
    }

    // Destroys its own game object at once from the cull that sees it.
    public class SelfDestroyingProbe : MonoBehaviour
    {
        void OnWillRenderObject()
        {
            Object.DestroyImmediate(gameObject);
            CallLog.Add(name + ":OnWillRenderObject:" + (this != null ? "kept" : "gone"));
        }
    }

    // Destroys its camera's game object at once before the camera draws.
    public class PreRenderDestroyer : MonoBehaviour
    {
        void OnPreRender()
        {
            Object.DestroyImmediate(gameObject);
            CallLog.Add(name + ":OnPreRender:" + (this != null ? "kept" : "gone"));
        }
    }
}
