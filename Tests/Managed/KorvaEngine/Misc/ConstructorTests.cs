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
        public void ANetworkPlayerFromAnAddressIsPlayerZeroWithOneError()
        {
            var logged = new System.Collections.Generic.List<string>();
            Application.LogCallback handler = (condition, stackTrace, type) =>
            {
                if (type == LogType.Error)
                    logged.Add(condition);
            };
            Application.RegisterLogCallback(handler);
            NetworkPlayer player;
            try
            {
                player = new NetworkPlayer("192.0.2.5", 25000);
            }
            finally
            {
                Application.RegisterLogCallback(null);
            }
            Assert.AreEqual(1, logged.Count, string.Join(" | ", logged.ToArray()));
            Assert.IsTrue(player == new NetworkPlayer { }, "index 0");
        }

        // The slider record's lower limit compares as Mathf does: NaN on either side gives the end.
        [Test]
        public void ASlidersLowerLimitIsTheSmallerOrTheEndBesideNaN()
        {
            Type slider = typeof(GUI).Assembly.GetType("KorvaEngine.SliderHandler");
            Assert.IsNotNull(slider);
            System.Reflection.PropertyInfo minimum = slider.GetProperty("MinValue",
                System.Reflection.BindingFlags.Instance | System.Reflection.BindingFlags.NonPublic);
            Assert.IsNotNull(minimum);
            float[,] cases = { { 10f, 0f, 0f }, { 0f, 10f, 0f }, { float.NaN, 3f, 3f }, { 3f, float.NaN, float.NaN } };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                object record = Activator.CreateInstance(slider, new Rect(0, 0, 100, 10), 0f, 0f, cases[i, 0], cases[i, 1],
                                                         GUIStyle.none, GUIStyle.none, true, 0);
                float found = (float)minimum.GetValue(record, null);
                Assert.IsTrue(found.Equals(cases[i, 2]), "case " + i + ": " + found);
            }
        }

        [Test]
        public void AudioSettingsCanBeConstructed()
        {
            Assert.IsNotNull(new AudioSettings());
        }
    }
}
