using NUnit.Framework;

namespace KorvaEngine.Tests
{
    [TestFixture]
    public class CursorTests
    {
        [Test]
        public void TheCursorRecordsTheTextureAndHotspot()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
            var texture = new Texture2D(4, 4);
            int instanceID;
            float x, y;
            Cursor.SetCursor(texture, new Vector2(1.5f, 2f), CursorMode.Auto);
            CursorState.Current(out instanceID, out x, out y);
            Assert.AreEqual(texture.GetInstanceID(), instanceID);
            Assert.AreEqual(1.5f, x);
            Assert.AreEqual(2f, y);
            Cursor.SetCursor(texture, CursorMode.ForceSoftware);
            CursorState.Current(out instanceID, out x, out y);
            Assert.AreEqual(0f, x);
            Cursor.SetCursor(null, CursorMode.Auto);
            CursorState.Current(out instanceID, out x, out y);
            Assert.AreEqual(0, instanceID);
            Object.DestroyImmediate(texture);
        }
    }
}
