using System;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // The members beside the particle API built on the same wrapper pattern: the text mesh's
    // colour and the plain constructors of MaterialPropertyBlock and TextAsset.
    [TestFixture]
    public class ParticleSeamMemberTests : SceneFixture
    {
        [Test]
        public void TextMeshColourSaturatesNaNToZeroAndADestroyedMeshThrows()
        {
            var text = (TextMesh)Make("Seam", typeof(MeshFilter), typeof(MeshRenderer), typeof(TextMesh)).GetComponent(typeof(TextMesh));
            text.color = new Color(2, -1, 0.5f, float.NaN);
            Color read = text.color;
            Assert.AreEqual(1f, read.r);
            Assert.AreEqual(0f, read.g);
            Assert.AreEqual(128f / 255f, read.b, 1e-7f);
            Assert.AreEqual(0f, read.a);
            Object.DestroyImmediate(text);
            var error = Assert.Throws<NullReferenceException>(() => { Color c = text.color; });
            Assert.AreEqual("", error.Message);
            Assert.Throws<NullReferenceException>(() => text.color = Color.white);
        }

        [Test]
        public void ConstructedTextAssetHasNoNativeObjectAndBlocksHaveTheirOwnNativeBlock()
        {
            var asset = new TextAsset();
            var error = Assert.Throws<NullReferenceException>(() => { string s = asset.text; });
            Assert.AreEqual("", error.Message);
            Assert.Throws<NullReferenceException>(() => { byte[] b = asset.bytes; });
            // Each constructor reaches the native side and gets a block to fill and clear.
            var first = new MaterialPropertyBlock();
            var second = new MaterialPropertyBlock();
            first.AddFloat("_Seam", 1);
            second.AddColor("_Seam", Color.red);
            first.Clear();
            second.Clear();
        }
    }
}
