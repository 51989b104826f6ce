using System;
using System.Globalization;
using System.Linq;
using System.Security.Cryptography;
using System.Text;
using System.Threading;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    public class GameUtilMarker : MonoBehaviour
    {
    }

    // The game's shared conversions, component searches, the save cipher against openssl (the key
    // made by Python from the identifier) and the curve functions.
    [TestFixture]
    public class GameUtilTests : GameFixture
    {
        static readonly byte[] sVector = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };

        // openssl des-ede3-cbc of the text's bytes (one per character) under the key Python makes
        // from the identifier by the characters' rule, with the vector's first 8 bytes.
        static byte[] OpenSslSave(string identifier, string text)
        {
            string hex = PythonOracle.Run(
                "import subprocess, sys\n" +
                "s = sys.stdin.buffer.read().decode('utf-8').split('\\n')\n" +
                "key = bytes(ord(s[0][i % len(s[0])]) for i in range(24)).hex()\n" +
                "r = subprocess.run(['openssl', 'enc', '-des-ede3-cbc', '-K', key, '-iv', '0102030405060708'], " +
                "input=bytes(ord(c) for c in s[1]), capture_output=True, check=True)\n" +
                "print(r.stdout.hex())", Encoding.UTF8.GetBytes(identifier + "\n" + text));
            return Enumerable.Range(0, hex.Length / 2).Select(i => Convert.ToByte(hex.Substring(2 * i, 2), 16)).ToArray();
        }

        [Test]
        public void SaveCipherEqualsOpenSslTripleDes()
        {
            string device = SystemInfo.deviceUniqueIdentifier;
            foreach (string text in new[] { "", "user-1234567", "a login id of some length, 40 characters" })
            {
                byte[] saved = GameUtil.EncryptForSave(text, sVector);
                if (device.Length > 0 && device.All(c => c <= 255))
                    CollectionAssert.AreEqual(OpenSslSave(device, text), saved, "this device, \"" + text + "\"");
                Assert.AreEqual(text, GameUtil.DecryptForSave(saved, sVector));
            }
            foreach (string identifier in new[] { "A1B2C3D4-E5F6-4711-8899-AABBCCDDEEFF", "xyz", "Ünïcödé-ÿ" })
            {
                byte[] key = GameUtil.MakeDeviceKey(identifier);
                byte[] saved = GameUtil.EncryptForSave("user-42", sVector, key);
                CollectionAssert.AreEqual(OpenSslSave(identifier, "user-42"), saved, identifier);
                Assert.AreEqual("user-42", GameUtil.DecryptForSave(saved, sVector, key));
                // Another device's key gives null or other text.
                string other = GameUtil.DecryptForSave(saved, sVector, GameUtil.MakeDeviceKey("other-" + identifier));
                Assert.AreNotEqual("user-42", other, identifier);
            }
        }

        [Test]
        public void SaveCipherFailuresGiveNull()
        {
            byte[] key = GameUtil.MakeDeviceKey("some device");
            Assert.IsNull(GameUtil.EncryptForSave("snow \u2603", sVector, key), "a character above 255");
            Assert.IsNull(GameUtil.EncryptForSave("x", new byte[7], key), "a vector under 8 bytes");
            Assert.IsNull(GameUtil.DecryptForSave(new byte[13], sVector, key), "not whole blocks");
            Assert.IsNull(GameUtil.DecryptForSave(null, sVector, key));
        }

        [Test]
        public void UnusableIdentifiersKeyBySha256ReportedOnce()
        {
            // (identifier, why the characters' key does not serve)
            string[] identifiers = { "", "ABCDEFGH", "abcd", "id\u4e2d\u6587" };
            string report;
            using (var console = new ConsoleCapture())
            {
                foreach (string identifier in identifiers)
                {
                    byte[] key = GameUtil.MakeDeviceKey(identifier);
                    string expected = PythonOracle.Run(
                        "import hashlib, sys; print(hashlib.sha256(sys.stdin.buffer.read()).digest()[:24].hex())",
                        Encoding.UTF8.GetBytes(identifier));
                    Assert.AreEqual(expected, SetupFile.Hex(key).ToLowerInvariant(), "\"" + identifier + "\"");
                    byte[] saved = GameUtil.EncryptForSave("login-9", sVector, key);
                    Assert.IsNotNull(saved, "the login id is still saved with \"" + identifier + "\"");
                    Assert.AreEqual("login-9", GameUtil.DecryptForSave(saved, sVector, key));
                }
                report = console.Text;
            }
            // The report may have come before, from this device or an earlier test; never twice.
            int reports = report.Split('\n').Count(line => line.Contains("makes no usable save key"));
            Assert.LessOrEqual(reports, 1, report);
            // An identifier of 16 characters whose two halves differ keeps the characters' key.
            CollectionAssert.AreEqual(Encoding.ASCII.GetBytes("0123456789abcdef01234567"),
                                      GameUtil.MakeDeviceKey("0123456789abcdef"));
        }

        [Test]
        public void TextAndNumberConversions()
        {
            CultureInfo culture = Thread.CurrentThread.CurrentCulture;
            Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
            try
            {
                Assert.AreEqual("1,234,567", GameUtil.FormatInt(1234567));
                Assert.AreEqual("-9,876,543,210", GameUtil.FormatLong(-9876543210L));
                Assert.AreEqual("0", GameUtil.FormatInt(0));
                Assert.AreEqual("1234567", GameUtil.StripSeparator("1,234,567"));
                Assert.AreEqual(0x1A2B, GameUtil.ParseHexInt(" 1a,2b "));
                Assert.AreEqual(0x7FFFFFFFFFL, GameUtil.ParseHexLong("7F,FFFF,FFFF"));
                Assert.Throws<FormatException>(() => GameUtil.ParseHexInt("12g"));
                Assert.Throws<OverflowException>(() => GameUtil.ParseHexInt("123456789"));
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = culture;
            }
            CollectionAssert.AreEqual(new byte[] { 0x41, 0xE9, 0xFF }, GameUtil.StringToBytes("A\u00e9\u00ff"));
            Assert.Throws<OverflowException>(() => GameUtil.StringToBytes("\u0100"));
            Assert.AreEqual("Aé✓", GameUtil.BytesToString(Encoding.UTF8.GetBytes("Aé✓")));
            string scrambled = GameUtil.XorChars("10.5\u4e2d", '\u5a5a');
            Assert.AreEqual(new string(new[] { (char)('1' ^ 0x5a5a), (char)('0' ^ 0x5a5a), (char)('.' ^ 0x5a5a),
                                                (char)('5' ^ 0x5a5a), (char)(0x4e2d ^ 0x5a5a) }), scrambled);
            Assert.AreEqual("10.5\u4e2d", GameUtil.XorChars(scrambled, '\u5a5a'));

            // (value, hundredths, short)
            float[,] cases = { { 0.999f, 99, 0 }, { -0.5f, -50, 0 }, { 1.5f, 150, 1 }, { -2.7f, -270, -2 },
                               { 400f, -25536, 400 }, { 40000f, 2304, -25536 } };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                Assert.AreEqual((short)cases[i, 1], GameUtil.ToHundredths(cases[i, 0]), "hundredths of " + cases[i, 0]);
                Assert.AreEqual((short)cases[i, 2], GameUtil.ToShort(cases[i, 0]), "short of " + cases[i, 0]);
            }
            Assert.AreEqual(-0.5f, GameUtil.FromHundredths(-50));
            Assert.AreEqual(-7f, GameUtil.FromShort(-7));
            Assert.AreEqual(5L, GameUtil.Max64(5L, -3L));
            Assert.AreEqual(-3L, GameUtil.Min64(5L, -3L));
            Assert.IsTrue(GameUtil.ApproximatelyEqual(Vector3.zero, new Vector3(0.0099f, 0f, 0f)));
            Assert.IsFalse(GameUtil.ApproximatelyEqual(Vector3.zero, new Vector3(0.0101f, 0f, 0f)));
        }

        [Test]
        public void ComponentSearchesAndParenting()
        {
            GameObject root = Make("root", typeof(GameUtilMarker));
            GameObject middle = Make("middle");
            GameObject leaf = Make("leaf");
            middle.transform.parent = root.transform;
            leaf.transform.parent = middle.transform;
            Assert.AreSame(root.GetComponent<GameUtilMarker>(), GameUtil.FindInParents<GameUtilMarker>(leaf));
            GameUtilMarker own = leaf.AddComponent<GameUtilMarker>();
            Assert.AreSame(own, GameUtil.FindInParents<GameUtilMarker>(leaf));
            Assert.IsNull(GameUtil.FindInParents<GameUtilMarker>(null));
            Assert.IsNull(GameUtil.FindInParents<Camera>(leaf));

            GameUtilMarker second = leaf.AddComponent<GameUtilMarker>();
            middle.SetActive(false);
            GameUtilMarker[] all = GameUtil.FindAllIncludingInactive<GameUtilMarker>();
            Assert.AreEqual(3, all.Length, "the inactive ones too, each once");
            CollectionAssert.AreEquivalent(new[] { root.GetComponent<GameUtilMarker>(), own, second }, all);
            middle.SetActive(true);

            GameObject other = Make("other");
            other.transform.position = new Vector3(100f, 0f, 0f);
            other.transform.localScale = new Vector3(2f, 2f, 2f);
            leaf.transform.localPosition = new Vector3(1f, 2f, 3f);
            leaf.transform.localScale = new Vector3(0.5f, 1f, 1f);
            leaf.transform.localRotation = Quaternion.Euler(0f, 30f, 0f);
            GameUtil.SetParentKeepLocal(leaf.transform, other.transform);
            Assert.AreSame(other.transform, leaf.transform.parent);
            Assert.AreEqual(new Vector3(1f, 2f, 3f), leaf.transform.localPosition);
            Assert.AreEqual(new Vector3(0.5f, 1f, 1f), leaf.transform.localScale);
            Assert.IsTrue(Quaternion.Euler(0f, 30f, 0f) == leaf.transform.localRotation);
        }

        [Test]
        public void CurvesMatchTheirPolynomials()
        {
            var p0 = new Vector3(0f, 0f, 0f);
            var p1 = new Vector3(1f, 2f, 0f);
            var p2 = new Vector3(3f, 2f, 1f);
            var p3 = new Vector3(4f, 0f, -2f);
            Assert.AreEqual(p1, GameUtil.CatmullRom(p0, p1, p2, p3, 0f));
            Assert.AreEqual(p2, GameUtil.CatmullRom(p0, p1, p2, p3, 1f));
            string points = PythonOracle.Run(
                "import numpy as np\n" +
                "p = np.array([[0,0,0],[1,2,0],[3,2,1],[4,0,-2]], dtype=float)\n" +
                "out = []\n" +
                "for t in (0.25, 0.5, 0.8):\n" +
                "  cr = 0.5*((-t**3+2*t**2-t)*p[0]+(3*t**3-5*t**2+2)*p[1]+(-3*t**3+4*t**2+t)*p[2]+(t**3-t**2)*p[3])\n" +
                "  u = 1-t\n" +
                "  q = u*u*p[0]+2*u*t*p[1]+t*t*p[2]\n" +
                "  c = u**3*p[0]+3*u*u*t*p[1]+3*u*t*t*p[2]+t**3*p[3]\n" +
                "  h0, h1 = p[1]-p[0], p[2]-p[3]\n" +
                "  path = u**3*p[0]+3*u*u*t*(p[0]+h0)+3*u*t*t*(p[3]+h1)+t**3*p[3]\n" +
                "  out += list(cr)+list(q)+list(c)+list(path)\n" +
                "print(' '.join(repr(v) for v in out))", new byte[0]);
            double[] expected = points.Split(' ').Select(v => double.Parse(v, CultureInfo.InvariantCulture)).ToArray();
            var quadratic = new QuadraticBezier();
            quadratic.Set(p0, p1, p2);
            var cubic = new CubicBezier();
            cubic.Set(p0, p1, p2, p3);
            var path = new CubicBezierPath();
            path.Set(p0, p1 - p0, p2 - p3, p3);
            float[] ts = { 0.25f, 0.5f, 0.8f };
            for (int i = 0; i < ts.Length; ++i)
            {
                Vector3[] got = { GameUtil.CatmullRom(p0, p1, p2, p3, ts[i]), quadratic.Evaluate(ts[i]),
                                  cubic.Evaluate(ts[i]), path.Evaluate(ts[i]) };
                for (int k = 0; k < got.Length; ++k)
                    for (int axis = 0; axis < 3; ++axis)
                        Assert.AreEqual(expected[12 * i + 3 * k + axis], got[k][axis], 1e-5, "curve " + k + " at " + ts[i]);
                Assert.AreEqual(got[1], quadratic.lastPoint, "the last point is kept");
            }
            // A changed end is seen by the path's cached coefficients.
            path.end = new Vector3(10f, 0f, 0f);
            Assert.AreEqual(new Vector3(10f, 0f, 0f), path.Evaluate(1f));
        }
    }
}
