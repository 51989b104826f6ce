using System;
using System.Globalization;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Gradients and gizmos from scripts.
    [TestFixture]
    public class GradientApiTests
    {
        // The fixed-point evaluation in integers, independently of the engine: red to blue,
        // alpha 1 to 0, printed as bytes per time.
        const string kEvaluateScript =
            "import sys, numpy as np\n" +
            "keys = [(255, 0, 0, 255, 0), (0, 0, 255, 0, 65535)]\n" +
            "for arg in sys.argv[1:]:\n" +
            "    t = np.float32(max(0.0, float(arg)))\n" +
            "    T = 65535 if t > 1 else int(np.float32(t * np.float32(65535)) + np.float32(0.5))\n" +
            "    (c0, c1) = keys\n" +
            "    d = (c1[4] - c0[4]) or 1\n" +
            "    f = ((min(max(T, c0[4]), c1[4]) - c0[4]) * 65536 // d) // 256\n" +
            "    print(' '.join(str(a + (b - a) * f // 256) for a, b in zip(c0[:4], c1[:4])))\n";

        static Gradient RedToBlue()
        {
            var gradient = new Gradient();
            gradient.SetKeys(new[] { new GradientColorKey(Color.red, 0), new GradientColorKey(Color.blue, 1) },
                             new[] { new GradientAlphaKey(1, 0), new GradientAlphaKey(0, 1) });
            return gradient;
        }

        [Test]
        public void EvaluationMatchesTheIntegerBlend()
        {
            float[] times = { 0, 0.25f, 0.5f, 0.75f, 1, 0.1f, 0.9f, 0.333f };
            var arguments = Array.ConvertAll(times, t => t.ToString("R", CultureInfo.InvariantCulture));
            string[] lines = PythonOracle.RunWithArguments(kEvaluateScript, string.Join(" ", arguments)).Split('\n');
            Gradient gradient = RedToBlue();
            for (int i = 0; i < times.Length; ++i)
            {
                string[] bytes = lines[i].Trim().Split(' ');
                var expected = new Color(int.Parse(bytes[0]) / 255f, int.Parse(bytes[1]) / 255f, int.Parse(bytes[2]) / 255f, int.Parse(bytes[3]) / 255f);
                Assert.AreEqual(expected, gradient.Evaluate(times[i]), "t " + times[i]);
            }
            // The worked value at a quarter.
            Assert.AreEqual(new Color(191 / 255f, 0, 63 / 255f, 191 / 255f), gradient.Evaluate(0.25f));
            Assert.AreEqual(gradient.Evaluate(0), gradient.Evaluate(-1));
            Assert.AreEqual(gradient.Evaluate(1), gradient.Evaluate(2));
            Assert.AreEqual(Color.white, new Gradient().Evaluate(0.4f));
        }

        [Test]
        public void KeysAreQuantisedSortedAndFilledUp()
        {
            var gradient = new Gradient();
            gradient.colorKeys = new[] { new GradientColorKey(new Color(0.5f, 0.5f, 0.5f, 0.2f), 1), new GradientColorKey(Color.green, 0) };
            GradientColorKey[] read = gradient.colorKeys;
            Assert.AreEqual(2, read.Length);
            Assert.AreEqual(Color.green, read[0].color);
            Assert.AreEqual(0f, read[0].time);
            Assert.AreEqual(new Color(128 / 255f, 128 / 255f, 128 / 255f, 1), read[1].color);
            Assert.AreEqual(1f, read[1].time);
            gradient.colorKeys = new[] { new GradientColorKey(new Color(0.2f, 0.4f, 0.6f), 0.3f) };
            read = gradient.colorKeys;
            Assert.AreEqual(2, read.Length);
            Assert.AreEqual(read[0].color, read[1].color);
            Assert.AreEqual(new[] { 0f, 1f }, new[] { read[0].time, read[1].time });
            gradient.alphaKeys = new[] { new GradientAlphaKey(1.5f, -0.5f), new GradientAlphaKey(0.25f, 0.5f) };
            GradientAlphaKey[] alphas = gradient.alphaKeys;
            Assert.AreEqual(1f, alphas[0].alpha);
            Assert.AreEqual(0f, alphas[0].time);
            Assert.AreEqual(64 / 255f, alphas[1].alpha);
            Assert.AreEqual(32768 / 65535f, alphas[1].time);
        }

        [Test]
        public void RefusedKeysChangeNothing()
        {
            Gradient gradient = RedToBlue();
            Color before = gradient.Evaluate(0.25f);
            var nine = new GradientColorKey[9];
            var twoAlphas = new[] { new GradientAlphaKey(0, 0), new GradientAlphaKey(0, 1) };
            using (var console = new ConsoleCapture())
            {
                gradient.colorKeys = nine;
                gradient.SetKeys(nine, twoAlphas);
                gradient.SetKeys(new GradientColorKey[2], new GradientAlphaKey[9]);
                gradient.SetKeys(null, twoAlphas);
                gradient.alphaKeys = null;
                string text = console.Text;
                StringAssert.Contains("Max number of color keys is 8 (given 9)", text);
                StringAssert.Contains("Max number of alpha keys is 8 (given 9)", text);
                StringAssert.Contains("SetKeys: Invalid input ColorKey array", text);
                StringAssert.Contains("SetKeys: Invalid input AlphaKey array", text);
            }
            Assert.AreEqual(before, gradient.Evaluate(0.25f));
        }

        [Test]
        public void AGradientWithoutItsNativeRecordRaises()
        {
            var gradient = new Gradient();
            typeof(Gradient).GetMethod("Cleanup", System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Instance).Invoke(gradient, null);
            Assert.Throws<NullReferenceException>(() => gradient.Evaluate(0));
            Assert.Throws<NullReferenceException>(() => { var keys = gradient.colorKeys; });
        }

        [Test]
        public void GizmosDrawNothingAndReadBackTheirDefaults()
        {
            Gizmos.color = Color.red;
            Assert.AreEqual(Color.white, Gizmos.color);
            Gizmos.matrix = Matrix4x4.TRS(Vector3.one, Quaternion.identity, Vector3.one * 2);
            Assert.AreEqual(Matrix4x4.identity, Gizmos.matrix);
            Gizmos.DrawRay(new Vector3(1, 2, 3), new Vector3(0, 0, 2));
            Gizmos.DrawWireCube(Vector3.zero, Vector3.one);
            Gizmos.DrawIcon(Vector3.zero, null);
            Gizmos.DrawGUITexture(new Rect(0, 0, 1, 1), null);
            Gizmos.DrawFrustum(Vector3.zero, 60, 10, 0.1f, 1.5f);
        }
    }
}
