using System;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Classes a script may construct although the engine makes their objects: nothing native is
    // made, so such an object is not alive.
    [TestFixture]
    public class ConstructorTests
    {
        [Test]
        public void AConstructedLightHasNoNativeLight()
        {
            var light = new Light();
            Assert.AreEqual(0, light.GetInstanceID());
            Assert.IsTrue(light == null, "a light without a native object compares equal to null");
            Assert.IsFalse(light);
            Assert.Throws<NullReferenceException>(delegate { LightType type = light.type; });
            Assert.Throws<NullReferenceException>(delegate { light.range = 2f; });
        }

        [Test]
        public void AudioSettingsCanBeConstructed()
        {
            Assert.IsNotNull(new AudioSettings());
        }
    }
}
