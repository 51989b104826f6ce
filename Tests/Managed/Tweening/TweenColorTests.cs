using System.Collections;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Colour and fade tweens on GUI textures, renderers' materials and lights.
    [TestFixture]
    public class TweenColorTests : TweenFixture
    {
        const string Diffuse = "Shader \"Diffuse\" { SubShader { Pass { } } }";

        static void AreEqual(Color expected, Color actual, string what)
        {
            Assert.AreEqual(expected.r, actual.r, 1e-6f, what + " r");
            Assert.AreEqual(expected.g, actual.g, 1e-6f, what + " g");
            Assert.AreEqual(expected.b, actual.b, 1e-6f, what + " b");
            Assert.AreEqual(expected.a, actual.a, 1e-6f, what + " a");
        }

        void RunUntilDone(GameObject target)
        {
            for (int frame = 0; frame < 200 && Tween.Count(target) > 0; ++frame)
                RunFrame();
            Assert.AreEqual(0, Tween.Count(target), "completed");
        }

        [Test]
        public void TheEndColourComesFromTheKeys()
        {
            var start = new Color(0.1f, 0.2f, 0.3f, 0.4f);
            var cases = new[]
            {
                new { keys = new object[] { "color", new Color(1, 0.5f, 0.25f, 1), "r", 0f }, end = new Color(1, 0.5f, 0.25f, 1) },
                new { keys = new object[] { "color", new Color(1, 0.5f, 0.25f, 1), "alpha", 0.5f }, end = new Color(1, 0.5f, 0.25f, 0.5f) },
                new { keys = new object[] { "amount", 0f, "alpha", 1f }, end = new Color(0.1f, 0.2f, 0.3f, 0f) },
                new { keys = new object[] { "g", 0.9f }, end = new Color(0.1f, 0.9f, 0.3f, 0.4f) },
                new { keys = new object[] { "r", 1, "a", 0.0 }, end = new Color(1f, 0.2f, 0.3f, 0f) },
            };
            foreach (var c in cases)
            {
                GameObject lamp = Make("Lamp", typeof(Light));
                lamp.light.color = start;
                Hashtable args = Tween.MakeArgs("duration", 0.25f);
                for (int i = 0; i < c.keys.Length; i += 2)
                    args[c.keys[i]] = c.keys[i + 1];
                Tween.ColorTo(lamp, args);
                string what = string.Join(",", System.Array.ConvertAll(c.keys, k => k.ToString()));
                RunFrames(5);
                Color mid = lamp.light.color;
                // Linear by default: every channel at the same share of its way.
                if (c.end.g != start.g && c.end.b == start.b)
                    Assert.AreEqual(start.b, mid.b, 1e-6f, what + " untouched channel");
                RunUntilDone(lamp);
                AreEqual(c.end, lamp.light.color, what);
                KorvaEngine.Object.DestroyImmediate(lamp);
            }
        }

        [Test]
        public void AGuiTextureWinsOverARenderer()
        {
            GameObject both = Make("Both", typeof(GUITexture), typeof(MeshFilter), typeof(MeshRenderer));
            both.renderer.sharedMaterial = new Material(Diffuse);
            both.renderer.material.color = Color.white;
            both.guiTexture.color = Color.white;
            Tween.FadeTo(both, 0f, 0.1f);
            RunUntilDone(both);
            Assert.AreEqual(0f, both.guiTexture.color.a);
            AreEqual(Color.white, both.renderer.material.color, "the renderer");
        }

        [Test]
        public void EveryMaterialRunsFromItsOwnStartToTheOneEnd()
        {
            GameObject quad = Make("Quad", typeof(MeshFilter), typeof(MeshRenderer));
            quad.renderer.sharedMaterials = new[] { new Material(Diffuse), new Material(Diffuse), new Material(Diffuse) };
            Material[] materials = quad.renderer.materials;
            var starts = new[] { new Color(1, 0, 0, 1), new Color(0, 1, 0, 1), new Color(0, 0, 1, 0) };
            for (int i = 0; i < 3; ++i)
                materials[i].color = starts[i];
            var end = new Color(0.5f, 0.5f, 0.5f, 0.5f);
            Tween.ColorTo(quad, Tween.MakeArgs("color", end, "duration", 0.5f));
            RunFrames(10);
            double share = (materials[0].color.r - 1.0) / (0.5 - 1.0);
            Assert.That(share, Is.GreaterThan(0).And.LessThan(1));
            for (int i = 0; i < 3; ++i)
            {
                Color expected = starts[i] + (end - starts[i]) * (float)share;
                AreEqual(expected, materials[i].color, "material " + i + " mid-way");
            }
            RunUntilDone(quad);
            for (int i = 0; i < 3; ++i)
                AreEqual(end, quad.renderer.materials[i].color, "material " + i);
        }

        [Test]
        public void ARendererThatLosesMaterialsGetsOnlyThoseItHas()
        {
            GameObject quad = Make("Quad", typeof(MeshFilter), typeof(MeshRenderer));
            Material kept = new Material(Diffuse);
            quad.renderer.sharedMaterials = new[] { kept, new Material(Diffuse), new Material(Diffuse) };
            Tween.ColorTo(quad, Tween.MakeArgs("color", Color.red, "duration", 0.1f));
            RunFrames(2);
            quad.renderer.sharedMaterials = new[] { kept };
            RunUntilDone(quad);
            Assert.AreEqual(1, quad.renderer.materials.Length);
            AreEqual(Color.red, quad.renderer.materials[0].color, "the material left");
        }

        [Test]
        public void AnOvershootingCurveEndsOnTheExactColour()
        {
            GameObject lamp = Make("Lamp", typeof(Light));
            lamp.light.color = Color.black;
            var end = new Color(0.3f, 0.6f, 0.9f, 1f);
            Tween.ColorTo(lamp, Tween.MakeArgs("color", end, "duration", 0.2f, "ease", "outElastic"));
            bool overshot = false;
            for (int frame = 0; frame < 40 && Tween.Count(lamp) > 0; ++frame)
            {
                RunFrame();
                overshot |= lamp.light.color.b > 0.9f + 1e-4f;
            }
            Assert.IsTrue(overshot, "the curve overshoots on the way");
            Assert.AreEqual(0, Tween.Count(lamp));
            Assert.AreEqual(end, lamp.light.color);
        }

        [Test]
        public void ChildrenGetSilentCopiesUnlessTold()
        {
            GameObject parent = Make("Parent", typeof(Light), typeof(TweenReceiver));
            GameObject first = MakeChild(parent, "First", typeof(Light), typeof(TweenReceiver));
            GameObject second = MakeChild(parent, "Second", typeof(Light), typeof(TweenReceiver));
            Tween.ColorTo(parent, Tween.MakeArgs("color", Color.red, "duration", 0.05f, "completemessage", "OnTweenComplete"));
            Assert.AreEqual(3, Tween.Count());
            RunUntilDone(parent);
            RunFrame();
            Assert.AreEqual(1, TweenReceiver.Calls.Count, "only the parent's message: " + TweenReceiver.Take());
            foreach (GameObject made in new[] { parent, first, second })
                Assert.AreEqual(Color.red, made.light.color, made.name);
            Tween.ColorTo(parent, Tween.MakeArgs("color", Color.blue, "withchildren", false));
            Assert.AreEqual(1, Tween.Count());
            Assert.AreEqual(1, Tween.Count(parent));
            // From: the object shows the given colour at once and returns to its own.
            Tween.Stop();
            RunFrame();
            parent.light.color = Color.green;
            Tween.FadeFrom(parent, Tween.MakeArgs("alpha", 0.25f, "withchildren", false, "duration", 0.05f));
            Assert.AreEqual(new Color(0, 1, 0, 0.25f), parent.light.color);
            RunUntilDone(parent);
            Assert.AreEqual(Color.green, parent.light.color);
        }
    }
}
