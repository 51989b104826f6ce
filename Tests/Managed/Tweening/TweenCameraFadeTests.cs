using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The camera fade object and the fades on it.
    [TestFixture]
    public class TweenCameraFadeTests : TweenFixture
    {
        [TearDown]
        public void DestroyFade()
        {
            if (Tween.cameraFade)
                KorvaEngine.Object.DestroyImmediate(Tween.cameraFade);
        }

        [Test]
        public void WithoutAnObjectNothingHappens()
        {
            Assert.IsFalse(Tween.cameraFade);
            Tween.SwapCameraFadeTexture(null);
            Tween.SetCameraFadeDepth(5);
            Tween.DestroyCameraFade();
            Tween.CameraFadeTo(1f, 1f);
            Tween.CameraFadeFrom(1f, 1f);
            Assert.AreEqual(0, Tween.Count());
        }

        [Test]
        public void TheDefaultFadeIsAHiddenBlackScreen()
        {
            GameObject fade = Tween.CreateCameraFade();
            Assert.IsNotNull(fade);
            Assert.AreSame(fade, Tween.cameraFade);
            Assert.IsTrue(new Vector3(0.5f, 0.5f, 999999f) == fade.transform.position);
            Assert.AreEqual(new Color(0.5f, 0.5f, 0.5f, 0f), fade.guiTexture.color);
            var texture = (Texture2D)fade.guiTexture.texture;
            Assert.AreEqual(Screen.width, texture.width);
            Assert.AreEqual(Screen.height, texture.height);
            Assert.AreEqual(TextureFormat.ARGB32, texture.format);
            Color corner = texture.GetPixel(0, 0), far = texture.GetPixel(Screen.width - 1, Screen.height - 1);
            Assert.AreEqual(Color.black, corner);
            Assert.AreEqual(Color.black, far);

            var other = new Texture2D(2, 2);
            Assert.IsNull(Tween.CreateCameraFade(other, 3), "one fade object");
            Assert.AreSame(texture, fade.guiTexture.texture);
            Assert.AreEqual(999999f, fade.transform.position.z);
            Tween.SetCameraFadeDepth(5);
            Assert.IsTrue(new Vector3(0.5f, 0.5f, 5f) == fade.transform.position);
            Tween.SwapCameraFadeTexture(other);
            Assert.AreSame(other, fade.guiTexture.texture);

            Tween.CameraFadeTo(1f, 0.1f);
            for (int frame = 0; frame < 30 && Tween.Count() > 0; ++frame)
                RunFrame();
            Assert.AreEqual(1f, fade.guiTexture.color.a);
            Assert.AreEqual(0.5f, fade.guiTexture.color.r, "only the alpha");

            // Destroyed at the end of the frame: a create in the same frame still finds it.
            Tween.DestroyCameraFade();
            Assert.IsNull(Tween.CreateCameraFade(other));
            RunFrame();
            Assert.IsFalse(Tween.cameraFade);
            Assert.IsNotNull(Tween.CreateCameraFade(other));
        }
    }
}
