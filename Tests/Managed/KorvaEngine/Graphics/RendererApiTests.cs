using System;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Renderers' materials and settings from scripts.
    [TestFixture]
    public class RendererApiTests : SceneFixture
    {
        const string kDiffuse = "Shader \"Diffuse\" { SubShader { Pass { } } }";

        // SceneFixture has the per-test set-up.
        [TestFixtureSetUp]
        public void StartTheDevice()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
        }

        MeshRenderer MakeRenderer(string name)
        {
            return (MeshRenderer)Make(name, typeof(MeshFilter), typeof(MeshRenderer)).GetComponent(typeof(MeshRenderer));
        }

        [Test]
        public void ReadingMaterialGivesTheRendererItsOwnCopyOnce()
        {
            var shared = new Material(kDiffuse);
            shared.name = "Wood";
            MeshRenderer renderer = MakeRenderer("Table");
            renderer.sharedMaterial = shared;
            Material own = renderer.material;
            Assert.AreNotSame(shared, own);
            Assert.AreEqual("Wood (Instance)", own.name);
            Assert.AreSame(own, renderer.material);
            Assert.AreSame(own, renderer.sharedMaterial);
            renderer.sharedMaterial = shared;
            Assert.AreSame(shared, renderer.sharedMaterial);
            Object.DestroyImmediate(own);
            Object.DestroyImmediate(shared);
        }

        [Test]
        public void WithoutASlotTheCopyIsOfTheDiffuseMaterial()
        {
            Shader diffuse = new Material(kDiffuse).shader;
            GraphicsHost.MapShader(diffuse, "Diffuse");
            MeshRenderer renderer = MakeRenderer("Bare");
            renderer.sharedMaterials = new Material[0];
            Assert.IsNull(renderer.sharedMaterial);
            Material made = renderer.material;
            Assert.AreSame(diffuse, made.shader);
            StringAssert.EndsWith(" (Instance)", made.name);
            Assert.AreEqual(1, renderer.sharedMaterials.Length);
            Object.DestroyImmediate(made);
        }

        [Test]
        public void MaterialListsKeepTheirLength()
        {
            Material a = new Material(kDiffuse), b = new Material(kDiffuse), c = new Material(kDiffuse);
            MeshRenderer renderer = MakeRenderer("Slots");
            renderer.sharedMaterials = new[] { a, null };
            Material[] read = renderer.sharedMaterials;
            Assert.AreEqual(2, read.Length);
            Assert.AreSame(a, read[0]);
            Assert.IsNull(read[1]);
            renderer.sharedMaterials = new[] { a, b, c };
            renderer.material = c;
            Assert.AreEqual(new[] { c, b, c }, renderer.sharedMaterials);
            var error = Assert.Throws<NullReferenceException>(() => renderer.materials = null);
            Assert.AreEqual("material array is null", error.Message);
            Assert.AreEqual(3, renderer.sharedMaterials.Length);
            Material[] copies = renderer.materials;
            Assert.AreEqual(3, copies.Length);
            Assert.AreSame(copies[1], renderer.sharedMaterials[1]);
            foreach (Material copy in copies)
                Object.DestroyImmediate(copy);
            Object.DestroyImmediate(a);
            Object.DestroyImmediate(b);
            Object.DestroyImmediate(c);
        }

        // A pass set up by a material whose shader is gone since: Render has no pass to draw with,
        // whatever an earlier test left set up.
        void LeaveNoUsablePass()
        {
            var material = new Material(kDiffuse);
            Shader shader = material.shader;
            Assert.IsTrue(material.SetPass(0));
            Object.DestroyImmediate(shader);
            Object.DestroyImmediate(material);
        }

        [Test]
        public void SettingsAndRefusals()
        {
            MeshRenderer renderer = MakeRenderer("Settings");
            LeaveNoUsablePass();
            using (var console = new ConsoleCapture())
            {
                renderer.lightmapIndex = 300;
                renderer.Render(0);
                StringAssert.Contains("Lightmap index must be less than 256", console.Text);
                StringAssert.Contains("Render requires material.SetPass before!", console.Text);
            }
            Assert.AreEqual(-1, renderer.lightmapIndex);
            renderer.lightmapIndex = 3;
            Assert.AreEqual(3, renderer.lightmapIndex);
            renderer.lightmapTilingOffset = new Vector4(0.5f, 0.5f, 0.25f, 0);
            Assert.AreEqual(new Vector4(0.5f, 0.5f, 0.25f, 0), renderer.lightmapTilingOffset);
            renderer.enabled = false;
            Assert.IsFalse(renderer.enabled);
            Assert.IsFalse(renderer.isPartOfStaticBatch);
            renderer.transform.position = new Vector3(1, 2, 3);
            Assert.AreEqual(-2f, renderer.worldToLocalMatrix.m13);
            // A disabled renderer's bounds are its mesh's, in world space.
            var mesh = new Mesh();
            mesh.vertices = new[] { Vector3.zero, new Vector3(1, 1, 0), new Vector3(1, 0, 0) };
            mesh.triangles = new[] { 0, 1, 2 };
            mesh.RecalculateBounds();
            ((MeshFilter)renderer.GetComponent(typeof(MeshFilter))).sharedMesh = mesh;
            Assert.AreEqual(new Vector3(1.5f, 2.5f, 3), renderer.bounds.center);
            Object.DestroyImmediate(mesh);
            renderer.SetPropertyBlock(new MaterialPropertyBlock());
            renderer.SetPropertyBlock(null);
        }

        [Test]
        public void RenderRefusesAfterAPassOfAShaderlessMaterial()
        {
            MeshRenderer renderer = MakeRenderer("AfterBare");
            var bare = new Material(kDiffuse);
            Shader bareShader = bare.shader;
            Assert.IsTrue(bare.SetPass(0));
            bare.shader = null;
            bare.SetPass(0);
            using (var console = new ConsoleCapture())
            {
                renderer.Render(0);
                StringAssert.Contains("Render requires material.SetPass before!", console.Text);
            }
            Object.DestroyImmediate(bareShader);
            Object.DestroyImmediate(bare);
        }

        [Test]
        public void ALightProbeGroupKeepsNoPositions()
        {
            var group = (LightProbeGroup)Make("Probes", typeof(LightProbeGroup)).GetComponent(typeof(LightProbeGroup));
            Assert.AreEqual(0, group.probePositions.Length);
            group.probePositions = new[] { Vector3.one, Vector3.up };
            Assert.AreEqual(0, group.probePositions.Length);
        }

        [Test]
        public void ASkyboxHoldsItsMaterial()
        {
            var sky = new Material(kDiffuse);
            var skybox = (Skybox)Make("Sky", typeof(Skybox)).GetComponent(typeof(Skybox));
            Assert.IsNull(skybox.material);
            skybox.material = sky;
            Assert.AreSame(sky, skybox.material);
            Object.DestroyImmediate(sky);
            Assert.IsNull(skybox.material);
        }
    }
}
