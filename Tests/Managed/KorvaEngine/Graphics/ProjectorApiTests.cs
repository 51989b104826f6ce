using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Projectors from scripts: the fields as stored, the two aliases, the material.
    [TestFixture]
    public class ProjectorApiTests : SceneFixture
    {
        [TestFixtureSetUp]
        public void StartTheDevice()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
        }

        [Test]
        public void FieldsAreStoredAsWrittenAndTheAliasesAgree()
        {
            var projector = (Projector)Make("Projector", typeof(Projector)).GetComponent(typeof(Projector));
            Assert.AreEqual(0.1f, projector.nearClipPlane);
            Assert.AreEqual(100f, projector.farClipPlane);
            Assert.AreEqual(60f, projector.fieldOfView);
            Assert.AreEqual(1f, projector.aspectRatio);
            Assert.IsFalse(projector.orthographic);
            Assert.AreEqual(10f, projector.orthographicSize);
            Assert.AreEqual(0, projector.ignoreLayers);
            Assert.IsNull(projector.material);
            // The setters check nothing.
            projector.nearClipPlane = -5;
            projector.farClipPlane = -6;
            projector.fieldOfView = 0;
            projector.aspectRatio = 2.5f;
            projector.ignoreLayers = -1;
            Assert.AreEqual(-5f, projector.nearClipPlane);
            Assert.AreEqual(-6f, projector.farClipPlane);
            Assert.AreEqual(0f, projector.fieldOfView);
            Assert.AreEqual(2.5f, projector.aspectRatio);
            Assert.AreEqual(-1, projector.ignoreLayers);
            projector.orthographicAlias = true;
            Assert.IsTrue(projector.orthographic);
            projector.orthographic = false;
            Assert.IsFalse(projector.orthographicAlias);
            projector.orthographicSizeAlias = 3;
            Assert.AreEqual(3f, projector.orthographicSize);
            projector.orthographicSize = 7;
            Assert.AreEqual(7f, projector.orthographicSizeAlias);
            var material = new Material("Shader \"Test/Projected\" { SubShader { Pass { Color (1, 1, 1, 1) } } }");
            projector.material = material;
            Assert.AreSame(material, projector.material);
            projector.material = null;
            Assert.IsNull(projector.material);
            Object.DestroyImmediate(material);
        }
    }
}
