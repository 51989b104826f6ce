using System;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Shaders, materials and property blocks from scripts.
    [TestFixture]
    public class MaterialApiTests
    {
        const string kOnePass = "Shader \"Test/OnePass\" { Properties { _Color (\"Color\", Color) = (1,1,1,1) _Shininess (\"Shininess\", Float) = 0.5 } SubShader { Pass { Color [_Color] } } }";

        [SetUp]
        public void StartTheDevice()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
            // The soft-vegetation test reads the quality settings, which a host run of this fixture
            // alone has not made.
            GraphicsHost.ResetSettings();
        }

        [Test]
        public void FindTakesTheOldBuiltinNames()
        {
            Shader specular = new Material(kOnePass).shader;
            GraphicsHost.MapShader(specular, "Specular");
            Assert.AreSame(specular, Shader.Find("Specular"));
            Assert.AreSame(specular, Shader.Find(" Glossy"));
            Assert.IsNull(Shader.Find("Glossy"));
            Assert.IsNull(Shader.Find("specular"));
        }

        [Test]
        public void CustomRenderQueuesKeepThirtyOneBits()
        {
            var material = new Material(kOnePass);
            material.renderQueue = 3000;
            Assert.AreEqual(3000, material.renderQueue);
            material.renderQueue = -1;
            Assert.AreEqual(2147483647, material.renderQueue);
            Object.DestroyImmediate(material);
        }

        // The forward loop's rule: a pass that requires soft vegetation is left out while the
        // quality level has it off.
        [Test]
        public void APassNeedingSoftVegetationIsSetOnlyWhileTheQualityLevelHasIt()
        {
            var material = new Material("Shader \"Test/Soft\" { SubShader { Pass { Tags { \"RequireOptions\" = \"SoftVegetation\" } Color (1,1,1,1) } } }");
            bool saved = QualitySettings.softVegetation;
            try
            {
                QualitySettings.softVegetation = false;
                Assert.IsFalse(material.SetPass(0));
                QualitySettings.softVegetation = true;
                Assert.IsTrue(material.SetPass(0));
            }
            finally
            {
                // The shader goes too, so the pass set here is nobody's last pass.
                QualitySettings.softVegetation = saved;
                Shader shader = material.shader;
                Object.DestroyImmediate(material);
                Object.DestroyImmediate(shader);
            }
        }

        [Test]
        public void RefusedCallsSayWhy()
        {
            var material = new Material(kOnePass);
            material.name = "Probe";
            using (var console = new ConsoleCapture())
            {
                Assert.IsFalse(material.SetPass(material.passCount));
                material.CopyPropertiesFromMaterial(null);
                Shader.SetGlobalTextureMatrixName("", "_M");
                Shader.SetGlobalTextureMatrixName("_T", null);
                string text = console.Text;
                StringAssert.Contains(string.Format("Trying to access pass {0}, but material 'Probe' subshader (0) has only {0} valid passes.",
                                                    material.passCount), text);
                StringAssert.Contains("Trying to copy properties from null material.", text);
                StringAssert.Contains("SetGlobalTextureMatrixName: Invalid empty propertyName", text);
                StringAssert.Contains("SetGlobalTextureMatrixName: Invalid empty matrixName", text);
            }
            Assert.Throws<NullReferenceException>(() => material.Lerp(null, material, 0.5f));
            Assert.Throws<NullReferenceException>(() => new Material((Shader)null));
            Assert.AreEqual("", material.GetTag("NoSuchTag", false));
            Assert.AreEqual("X", material.GetTag("RenderType", true, "X"));
            Object.DestroyImmediate(material);
        }

        // A procedural material made by its constructor is an ordinary material behind the
        // wrapper: its procedural calls refuse it instead of reading it as procedural data, and
        // it stays a working material.
        [Test]
        public void AConstructedProceduralMaterialRefusesItsProceduralCalls()
        {
            var material = new ProceduralMaterial();
            material.name = "Made";
            var refusals = new TestDelegate[] {
                () => material.HasProceduralProperty("_Size"),
                () => material.GetProceduralFloat("_Size"),
                () => material.SetProceduralFloat("_Size", 2f),
                () => material.SetProceduralColor("_Tint", Color.red),
                () => material.GetProceduralTexture("_Input"),
                () => material.cacheSize.ToString(),
                () => material.RebuildTexturesImmediately(),
                () => material.GetGeneratedTextures(),
                () => material.preset = "x",
            };
            foreach (TestDelegate call in refusals)
            {
                var refused = Assert.Throws<KorvaException>(call);
                StringAssert.Contains("'Made' is an ordinary material, not a procedural one", refused.Message);
            }
            material.renderQueue = 3000;
            Assert.AreEqual(3000, material.renderQueue);
            Object.DestroyImmediate(material);
        }

        [Test]
        public void KeywordsAndCopies()
        {
            var material = new Material(kOnePass);
            material.shaderKeywords = new[] { "FIRST", "SECOND" };
            Assert.AreEqual(new[] { "FIRST", "SECOND" }, material.shaderKeywords);
            material.shaderKeywords = null;
            Assert.AreEqual(0, material.shaderKeywords.Length);
            var copy = new Material(material);
            Assert.AreSame(material.shader, copy.shader);
            Assert.AreEqual(material.name, copy.name);
            Object.DestroyImmediate(copy);
            Object.DestroyImmediate(material);
        }

        [Test]
        public void PropertyBlocksAppendByIdentifier()
        {
            var block = new MaterialPropertyBlock();
            int id = Shader.PropertyToID("_Glow");
            Assert.AreEqual(id, Shader.PropertyToID("_Glow"));
            Assert.AreNotEqual(id, Shader.PropertyToID("_Other"));
            block.AddFloat("_Glow", 0.25f);
            block.AddFloat(id, 0.5f);
            block.AddColor("_Tint", new Color(1, 0.5f, 0.25f, 0));
            block.AddVector(id, new Vector4(4, 3, 2, 1));
            block.AddMatrix("_M", Matrix4x4.TRS(new Vector3(7, 8, 9), Quaternion.identity, Vector3.one));
            Assert.AreEqual(new[] { id, id, Shader.PropertyToID("_Tint"), id, Shader.PropertyToID("_M") }, GraphicsHost.PropertyBlockNames(block));
            float[] values = GraphicsHost.PropertyBlockValues(block);
            Assert.AreEqual(1 + 1 + 4 + 4 + 16, values.Length);
            Assert.AreEqual(new[] { 0.25f, 0.5f, 1, 0.5f, 0.25f, 0, 4, 3, 2, 1 }, new ArraySegment<float>(values, 0, 10));
            // Column-major: the translation is the matrix's last column.
            Assert.AreEqual(new[] { 7f, 8f, 9f, 1f }, new ArraySegment<float>(values, 22, 4));
            block.Clear();
            Assert.AreEqual(0, GraphicsHost.PropertyBlockValues(block).Length);
        }
    }
}
