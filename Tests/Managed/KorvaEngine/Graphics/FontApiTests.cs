using System.Reflection;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Fonts' glyph tables, lookups and rebuild listeners, and text meshes, from scripts.
    [TestFixture]
    public class FontApiTests : SceneFixture
    {
        [TestFixtureSetUp]
        public void StartTheDevice()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
        }

        static CharacterInfo Glyph(int index, float x)
        {
            var info = new CharacterInfo();
            info.index = index;
            info.uv = new Rect(x, 0, 0.125f, 0.25f);
            info.vert = new Rect(0, -1, 7, -9);
            info.width = 8;
            info.flipped = index == 'b';
            return info;
        }

        [Test]
        public void AStaticFontAnswersFromItsTable()
        {
            var font = new Font("Table");
            Assert.AreEqual("Table", font.name);
            font.characterInfo = new[] { Glyph('a', 0.5f), Glyph('b', 0.75f) };
            CharacterInfo[] table = font.characterInfo;
            Assert.AreEqual(2, table.Length);
            Assert.AreEqual('b', table[1].index);
            Assert.IsTrue(table[1].flipped);
            Assert.AreEqual(new Rect(0.75f, 0, 0.125f, 0.25f), table[1].uv);

            CharacterInfo info;
            Assert.IsTrue(font.GetCharacterInfo('a', out info));
            Assert.AreEqual('a', info.index);
            Assert.AreEqual(new Rect(0, -1, 7, -9), info.vert);
            Assert.AreEqual(8f, info.width);
            Assert.IsFalse(info.flipped);
            Assert.IsTrue(font.HasCharacter('b'));
            Assert.IsFalse(font.HasCharacter('c'));

            info = Glyph(1234, 0);
            Assert.IsFalse(font.GetCharacterInfo('z', out info));
            Assert.AreEqual(1234, info.index);
            Object.DestroyImmediate(font);
        }

        [Test]
        public void CharactersBelowTheStartOffsetAreAbsent()
        {
            var font = new Font("Offset");
            font.characterInfo = new[] { Glyph(0, 0), Glyph(3, 0.25f) };
            GraphicsHost.SetFontStartOffset(font, 'a');
            CharacterInfo info;
            Assert.IsTrue(font.GetCharacterInfo('d', out info));
            Assert.AreEqual(0.25f, info.uv.x);
            // 'X' - 'a' is negative: no entry, and no read outside the table.
            Assert.IsFalse(font.GetCharacterInfo('X', out info));
            Assert.IsFalse(font.HasCharacter(' '));
            Object.DestroyImmediate(font);
        }

        [Test]
        public void RebuildListenersRunOncePerRegistration()
        {
            var font = new Font();
            int calls = 0;
            Font.FontTextureRebuildCallback listener = () => ++calls;
            font.onTextureRebuilt += listener;
            font.onTextureRebuilt += listener;
            MethodInfo invoke = typeof(Font).GetMethod("InvokeFontTextureRebuildCallback_Internal", BindingFlags.NonPublic | BindingFlags.Instance);
            invoke.Invoke(font, null);
            Assert.AreEqual(2, calls);
            font.onTextureRebuilt -= listener;
            invoke.Invoke(font, null);
            Assert.AreEqual(3, calls);
            font.textureRebuildCallback = null;
            invoke.Invoke(font, null);
            Assert.AreEqual(3, calls);
            font.RequestCharactersInTexture("static fonts keep their table");
            Object.DestroyImmediate(font);
        }

        [Test]
        public void TextMeshColoursAreBytes()
        {
            var text = (TextMesh)Make("Label", typeof(MeshFilter), typeof(MeshRenderer), typeof(TextMesh)).GetComponent(typeof(TextMesh));
            text.color = new Color(1.2f, -0.3f, 0.5f, 1);
            Color read = text.color;
            Assert.AreEqual(1f, read.r);
            Assert.AreEqual(0f, read.g);
            Assert.AreEqual(128f / 255f, read.b, 1e-6f);
            Assert.AreEqual(1f, read.a);
            text.text = null;
            Assert.AreEqual("", text.text);
            text.anchor = TextAnchor.LowerRight;
            text.alignment = TextAlignment.Center;
            Assert.AreEqual(TextAnchor.LowerRight, text.anchor);
            Assert.AreEqual(TextAlignment.Center, text.alignment);
        }
    }
}
