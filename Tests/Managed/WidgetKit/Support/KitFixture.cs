using System;
using System.Collections.Generic;
using System.IO;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;
using Object = KorvaEngine.Object;

namespace KorvaGame.Tests
{
    // A scene of the test's own: what it makes is destroyed after it. The kit's shaders are the
    // project's own files (Content/Game/Shaders), made once and listed for Shader.Find under the
    // names they declare.
    public class KitFixture
    {
        public const float FrameSeconds = 1f / 60f;

        readonly List<Object> m_Made = new List<Object>();
        static Dictionary<string, Shader> sShaders;

        protected GameObject Make(string name)
        {
            var made = new GameObject(name);
            m_Made.Add(made);
            return made;
        }

        // A child at its parent's origin, as the kit's own child-making places one: parenting
        // alone keeps the world place, so a child of a parent already moved, turned or scaled
        // would sit where the parent is not.
        protected GameObject MakeChild(GameObject parent, string name)
        {
            GameObject child = Make(name);
            Transform t = child.transform;
            t.parent = parent.transform;
            t.localPosition = Vector3.zero;
            t.localRotation = Quaternion.identity;
            t.localScale = Vector3.one;
            return child;
        }

        protected T Keep<T>(T made) where T : Object
        {
            m_Made.Add(made);
            return made;
        }

        // The kit shader of that name ("Kit/Unlit Transparent Colored" and its clipping variants,
        // "Kit/Depth", "Kit/Premultiplied Colored" ...).
        protected static Shader KitShader(string name)
        {
            if (sShaders == null)
            {
                sShaders = new Dictionary<string, Shader>();
                string folder = Environment.GetEnvironmentVariable("KORVA_KIT_SHADERS");
                Assert.IsNotNull(folder, "KORVA_KIT_SHADERS names the kit's shader folder");
                foreach (string file in Directory.GetFiles(folder, "*.shader"))
                {
                    var material = new Material(File.ReadAllText(file));
                    Shader shader = material.shader;
                    GraphicsHost.MapShader(shader, shader.name);
                    sShaders[shader.name] = shader;
                }
            }
            return sShaders[name];
        }

        // An orthographic camera 10 units before the origin that sees 640 units from bottom to top.
        protected Camera OrthographicCamera(string name)
        {
            GameObject cameraObject = Make(name);
            cameraObject.transform.position = new Vector3(0f, 0f, -10f);
            Camera cam = cameraObject.AddComponent<Camera>();
            cam.orthographic = true;
            cam.orthographicSize = 320f;
            return cam;
        }

        protected Texture2D SolidTexture(Color32 colour)
        {
            var texture = Keep(new Texture2D(4, 4));
            var pixels = new Color32[16];
            for (int i = 0; i < pixels.Length; ++i)
                pixels[i] = colour;
            texture.SetPixels32(pixels);
            texture.Apply();
            return texture;
        }

        protected Material KitMaterial(string name, Texture texture)
        {
            var material = Keep(new Material(KitShader("Kit/Unlit Transparent Colored")));
            material.name = name;
            material.mainTexture = texture;
            return material;
        }

        // A texture widget of a material, centred at (x, y) in its parent with the given size.
        protected UITexture TextureWidget(GameObject parent, string name, Material material, float x, float y,
                                          float width, float height, int depth)
        {
            GameObject go = MakeChild(parent, name);
            go.transform.localPosition = new Vector3(x, y, 0f);
            go.transform.localScale = new Vector3(width, height, 1f);
            UITexture widget = go.AddComponent<UITexture>();
            widget.material = material;
            widget.depth = depth;
            return widget;
        }

        // An atlas on a kit material over a blank texture of that size (none for width 0).
        protected UIAtlas MakeAtlas(string name, int width, int height, params UIAtlas.Sprite[] sprites)
        {
            UIAtlas atlas = Make(name).AddComponent<UIAtlas>();
            if (width > 0)
                atlas.spriteMaterial = KitMaterial(name, Keep(new Texture2D(width, height)));
            atlas.spriteList = new List<UIAtlas.Sprite>(sprites);
            return atlas;
        }

        protected static UIAtlas.Sprite Record(string name, float x, float y, float width, float height)
        {
            var sprite = new UIAtlas.Sprite();
            sprite.name = name;
            sprite.outer = new Rect(x, y, width, height);
            sprite.inner = sprite.outer;
            return sprite;
        }

        // An animation on the object with a clip of that name driving one property linearly.
        protected static Animation AddLinearClip(GameObject go, string clipName, System.Type type, string property,
                                                 float from, float to, float seconds)
        {
            var clip = new AnimationClip();
            clip.name = clipName;
            clip.SetCurve("", type, property, AnimationCurve.Linear(0f, from, seconds, to));
            Animation anim = go.GetComponent<Animation>();
            if (anim == null)
                anim = go.AddComponent<Animation>();
            anim.AddClip(clip, clipName);
            anim.clip = clip;
            return anim;
        }

        protected static void Frames(int count)
        {
            for (int i = 0; i < count; ++i)
                GraphicsHost.RunFrame(FrameSeconds);
        }

        // Textures and rendering need the host's device.
        [SetUp]
        public void StartGraphics()
        {
            Assert.IsTrue(GraphicsHost.Start());
            // A widget made without a material looks its shader up by name: in any test order.
            KitShader(UILiterals.TextureDefaultShader);
        }

        [TearDown]
        public void DestroyMade()
        {
            // The draw calls' objects are not below their panels.
            foreach (UIDrawCall dc in Object.FindObjectsOfType(typeof(UIDrawCall)))
                m_Made.Add(dc.gameObject);
            for (int i = m_Made.Count - 1; i >= 0; --i)
                if (m_Made[i] != null)
                    Object.DestroyImmediate(m_Made[i]);
            m_Made.Clear();
            // Every finger off the table: one a test left held would touch the next fixture's widgets
            // each frame and hold the emulated mouse down (an empty set of touches lifts none).
            GraphicsHost.ClearTouches();
        }
    }
}
