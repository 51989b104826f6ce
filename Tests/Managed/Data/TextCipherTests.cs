using System;
using System.Globalization;
using System.Security.Cryptography;
using System.Text;
using System.Threading;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The string, version-check and table ciphers against openssl and Python, with the keys of a
    // setup file the test writes; the setup file's reader.
    [TestFixture]
    public class TextCipherTests
    {
        static readonly string[] sPlainTexts = {
            "", "a", "0123456789abcdef", "{\"id\":\"user-17\",\"level\":3}",
            "Grüße, 東京 and ✓ — ñ", "\U0001F3B3 strike",
        };

        [SetUp]
        public void UseTestSetup()
        {
            SetupFile.Use(SetupFile.Standard());
        }

        [Test]
        public void StringCiphersEqualOpenSslAesCbc()
        {
            foreach (string plain in sPlainTexts)
            {
                byte[] utf8 = Encoding.UTF8.GetBytes(plain);
                string a = SetupFile.OpenSslBase64("aes-128-cbc", Encoding.UTF8.GetBytes(SetupFile.KeyA), SetupFile.VectorA, utf8);
                string b = SetupFile.OpenSslBase64("aes-128-cbc", Encoding.UTF8.GetBytes(SetupFile.KeyB), SetupFile.VectorB, utf8);
                string t = SetupFile.OpenSslBase64("aes-128-cbc", Encoding.UTF8.GetBytes(SetupFile.KeyB), SetupFile.TableVector, utf8);
                Assert.AreEqual(a, StringCrypto.Encrypt(plain), plain);
                Assert.AreEqual(b, VersionCheckCrypto.Encrypt(plain), plain);
                Assert.AreEqual(t, TableCrypto.Encrypt(plain), plain);
                Assert.AreEqual(plain, StringCrypto.Decrypt(a), plain);
                Assert.AreEqual(plain, VersionCheckCrypto.Decrypt(b), plain);
                Assert.AreEqual(plain, TableCrypto.Decrypt(t), plain);
            }
            Assert.AreEqual(24, StringCrypto.Encrypt("").Length, "the empty text is one padded block");
        }

        [Test]
        public void BlanksStandingForPlusSignsDecrypt()
        {
            // The first of these texts whose cipher text has a '+', sent as a form would turn it.
            for (int i = 0; ; ++i)
            {
                string plain = "message " + i;
                string cipher = StringCrypto.Encrypt(plain);
                if (cipher.IndexOf('+') < 0)
                    continue;
                Assert.AreEqual(plain, StringCrypto.Decrypt(cipher.Replace('+', ' ')));
                break;
            }
        }

        [Test]
        public void WrongKeyOrDamagedTextFails()
        {
            string cipher = StringCrypto.Encrypt("{\"id\":\"user-17\"}");
            Assert.Throws<CryptographicException>(() => VersionCheckCrypto.Decrypt(cipher), "another key");
            Assert.Throws<CryptographicException>(() => StringCrypto.Decrypt(VersionCheckCrypto.Encrypt("{\"id\":\"user-17\"}")));
            Assert.Throws<FormatException>(() => StringCrypto.Decrypt("not*base64"));
            Assert.Throws<CryptographicException>(() => StringCrypto.Decrypt(cipher.Substring(0, 20) + "AAAA"), "not whole blocks");
            Assert.Throws<CryptographicException>(() => StringCrypto.Decrypt(""), "no block");
            Assert.Throws<ArgumentNullException>(() => StringCrypto.Encrypt(null));
        }

        [Test]
        public void XorBytesEqualsPythonInPlace()
        {
            var random = new Random(61);
            foreach (int length in new[] { 0, 1, 9, 20, 1000 })
            {
                var data = new byte[length];
                random.NextBytes(data);
                byte[] expected = PythonOracle.RunForBytes(
                    "import sys; d = sys.stdin.buffer.read(); k = '" + SetupFile.TableKey + "'.encode('utf-8'); " +
                    "print(bytes(b ^ k[i % len(k)] for i, b in enumerate(d)).hex())", data);
                var original = (byte[])data.Clone();
                byte[] result = TableCrypto.XorBytes(data);
                Assert.AreSame(data, result, "the same array");
                CollectionAssert.AreEqual(expected, data, "length " + length);
                TableCrypto.XorBytes(data);
                CollectionAssert.AreEqual(original, data, "twice restores, length " + length);
            }
            Assert.Throws<ArgumentNullException>(() => TableCrypto.XorBytes(null));
        }

        [Test]
        public void UnsetSettingsFailNamingThem()
        {
            SetupFile.Use("tableKey = abc\n");
            var missing = Assert.Throws<InvalidOperationException>(() => StringCrypto.Encrypt("x"));
            StringAssert.Contains("stringCryptoKey", missing.Message);
            SetupFile.Use("stringCryptoKey = " + SetupFile.KeyA + "\n");
            missing = Assert.Throws<InvalidOperationException>(() => StringCrypto.Encrypt("x"));
            StringAssert.Contains("stringCryptoEncryptIV", missing.Message);
            missing = Assert.Throws<InvalidOperationException>(() => TableCrypto.XorBytes(new byte[3]));
            StringAssert.Contains("tableKey", missing.Message);
        }

        [Test]
        public void BadSetupLinesAreReportedAndLeftOut()
        {
            // (line, the report it gives, or null when it is taken)
            string[,] cases = {
                { "stringCryptoKey = short", "16, 24 or 32 UTF-8 bytes" },
                { "stringCryptoKey = Grüße 16 chars!", "16, 24 or 32 UTF-8 bytes" },
                { "stringCryptoEncryptIV = 0011", "32 hexadecimal digits" },
                { "stringCryptoEncryptIV = 000102030405060708090A0B0C0D0E0G", "32 hexadecimal digits" },
                { "tableKey =", "must not be empty" },
                { "cipherTextReplace = 20", "two hexadecimal code points" },
                { "cipherTextReplace = 10000 2B", "two hexadecimal code points" },
                { "colour = blue", "unknown key \"colour\"" },
                { "no equals sign", "not a \"key = value\" line" },
                { "pushAddress = http://127.0.0.1:8/push", null },
                { "  # an indented comment", null },
            };
            CultureInfo culture = Thread.CurrentThread.CurrentCulture;
            Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
            try
            {
                for (int i = 0; i < cases.GetLength(0); ++i)
                {
                    GameSetup setup;
                    string report;
                    using (var console = new ConsoleCapture())
                    {
                        setup = SetupFile.Use("tableKey = kept\n" + cases[i, 0] + "\n");
                        report = console.Text;
                    }
                    if (cases[i, 1] == null)
                        Assert.IsFalse(report.Contains(":2: "), cases[i, 0] + ": " + report);
                    else
                        StringAssert.Contains(":2: ", report, cases[i, 0]);
                    if (cases[i, 1] != null)
                        StringAssert.Contains(cases[i, 1], report, cases[i, 0]);
                    Assert.AreEqual("kept", setup.GetText(GameSetup.TableKey), "a bad line changes nothing: " + cases[i, 0]);
                }
                GameSetup good = SetupFile.Use("gameServerAddress = 127.0.0.1:4000\r\ncipherTextReplace = 002D 002B\r\n");
                Assert.AreEqual("127.0.0.1:4000", good.GetText(GameSetup.GameServerAddress), "CR LF lines");
                char from, to;
                Assert.IsTrue(good.GetReplacement(out from, out to));
                Assert.AreEqual('-', from);
                Assert.AreEqual('+', to);
                Assert.AreEqual("", good.GetText(GameSetup.WebApiAddress), "unset");
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = culture;
            }
        }

        [Test]
        public void TheGamesOwnSetupIsComplete()
        {
            string folder = Environment.GetEnvironmentVariable("KORVA_GAME_DATA");
            Assert.IsFalse(string.IsNullOrEmpty(folder), "KORVA_GAME_DATA names the game's data folder");
            string report;
            using (var console = new ConsoleCapture())
            {
                GameSetup.Load(System.IO.Path.Combine(folder, GameSetup.FileName));
                report = console.Text;
            }
            Assert.IsFalse(report.Contains(GameSetup.FileName), report);
            foreach (string plain in sPlainTexts)
            {
                Assert.AreEqual(plain, StringCrypto.Decrypt(StringCrypto.Encrypt(plain)));
                Assert.AreEqual(plain, VersionCheckCrypto.Decrypt(VersionCheckCrypto.Encrypt(plain)));
                Assert.AreEqual(plain, TableCrypto.Decrypt(TableCrypto.Encrypt(plain)));
            }
            Assert.AreEqual(9, TableCrypto.XorBytes(new byte[9]).Length);
        }

        [Test]
        public void RandomSetupTextsNeverThrow()
        {
            string[] words = { "stringCryptoKey", "tableKey", "cipherTextReplace", "pushAddress", "stringCryptoEncryptIV",
                               "=", " = ", "#", "\r", "\n", "\t", "0020 002B", "00112233445566778899AABBCCDDEEFF",
                               SetupFile.KeyA, "Grüße", "\u0000", "\uFFFF", "==", "x" };
            var random = new Random(116);
            for (int i = 0; i < 300; ++i)
            {
                var text = new StringBuilder();
                for (int w = random.Next(30); w > 0; --w)
                    text.Append(words[random.Next(words.Length)]);
                GameSetup setup;
                using (var console = new ConsoleCapture())
                    setup = SetupFile.Use(text.ToString());
                // Whatever it took is valid: keys of an AES size, 16-byte vectors.
                int keyBytes = Encoding.UTF8.GetByteCount(setup.GetText(GameSetup.StringCryptoKey));
                Assert.That(keyBytes == 0 || keyBytes == 16 || keyBytes == 24 || keyBytes == 32, text.ToString());
                try
                {
                    Assert.AreEqual(16, setup.RequireVector(GameSetup.StringCryptoEncryptIV).Length, text.ToString());
                }
                catch (InvalidOperationException)
                {
                }
                char from, to;
                if (!setup.GetReplacement(out from, out to))
                    Assert.AreEqual('\0', from);
            }
        }

        [Test]
        public void AMissingFileIsReported()
        {
            string report;
            using (var console = new ConsoleCapture())
            {
                GameSetup.Load("/nonexistent/korva/GameSetup.txt");
                report = console.Text;
            }
            StringAssert.Contains("cannot read the game setup", report);
            Assert.Throws<InvalidOperationException>(() => TableCrypto.XorBytes(new byte[1]));
        }
    }
}
