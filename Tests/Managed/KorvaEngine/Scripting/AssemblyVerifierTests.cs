using System;
using System.Diagnostics;
using System.IO;
using System.Reflection;
using System.Text;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // Loading downloaded code: assemblies signed here with keys from Mono's `sn -k` and compiled
    // with `mcs -keyfile:`; the trusted token is the one `sn -tp` prints.
    [TestFixture]
    public class AssemblyVerifierTests
    {
        const string kMarker = "KORVA-PAYLOAD-MARKER";
        string m_Folder;
        byte[] m_Trusted;
        byte[] m_Altered;
        byte[] m_OtherKey;
        byte[] m_Unsigned;
        byte[] m_TrustedToken;
        byte[] m_TrustedPublicKey;
        byte[] m_OtherPublicKey;

        static string Run(string program, string arguments, string folder)
        {
            ProcessStartInfo start = new ProcessStartInfo(program, arguments);
            start.WorkingDirectory = folder;
            start.UseShellExecute = false;
            start.RedirectStandardOutput = true;
            start.RedirectStandardError = true;
            using (Process process = Process.Start(start))
            {
                string output = process.StandardOutput.ReadToEnd() + process.StandardError.ReadToEnd();
                process.WaitForExit();
                Assert.AreEqual(0, process.ExitCode, program + " " + arguments + ":\n" + output);
                return output;
            }
        }

        byte[] Compile(string name, string keyFile)
        {
            string source = Path.Combine(m_Folder, name + ".cs");
            File.WriteAllText(source, "public static class " + name + " { public static string Marker() { return \"" + kMarker +
                                      "\"; } public static int Answer() { return 42; } }\n");
            string key = keyFile != null ? " -keyfile:" + keyFile : "";
            Run("mcs", "-nologo -target:library" + key + " -out:" + name + ".dll " + name + ".cs", m_Folder);
            return File.ReadAllBytes(Path.Combine(m_Folder, name + ".dll"));
        }

        static byte[] ParseHex(string hex)
        {
            byte[] bytes = new byte[hex.Length / 2];
            for (int i = 0; i < bytes.Length; ++i)
                bytes[i] = Convert.ToByte(hex.Substring(i * 2, 2), 16);
            return bytes;
        }

        [TestFixtureSetUp]
        public void SignAssemblies()
        {
            m_Folder = Path.Combine(Path.GetTempPath(), "korva-verifier-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(m_Folder);
            Run("sn", "-q -k trusted.snk", m_Folder);
            Run("sn", "-q -k other.snk", m_Folder);
            Run("sn", "-q -p trusted.snk trusted.pub", m_Folder);
            string printed = Run("sn", "-tp trusted.pub", m_Folder);
            int at = printed.IndexOf("Public Key Token:");
            Assert.IsTrue(at >= 0, printed);
            m_TrustedToken = ParseHex(printed.Substring(at + "Public Key Token:".Length).Trim().Substring(0, 16));

            m_Trusted = Compile("TrustedPayload", "trusted.snk");
            m_Altered = Compile("AlteredPayload", "trusted.snk");
            m_OtherKey = Compile("OtherKeyPayload", "other.snk");
            m_Unsigned = Compile("UnsignedPayload", null);
            m_TrustedPublicKey = Assembly.ReflectionOnlyLoad(m_Trusted).GetName().GetPublicKey();
            m_OtherPublicKey = Assembly.ReflectionOnlyLoad(m_OtherKey).GetName().GetPublicKey();

            // One character of the string constant changes; the file stays a valid assembly.
            byte[] marker = Encoding.Unicode.GetBytes(kMarker);
            int found = -1;
            for (int i = 0; i + marker.Length <= m_Altered.Length && found < 0; ++i)
            {
                int j = 0;
                while (j < marker.Length && m_Altered[i + j] == marker[j])
                    ++j;
                if (j == marker.Length)
                    found = i;
            }
            Assert.IsTrue(found >= 0, "the marker string is in the assembly");
            m_Altered[found] = (byte)'X';
        }

        [TestFixtureTearDown]
        public void RemoveTheFiles()
        {
            Directory.Delete(m_Folder, true);
        }

        [SetUp]
        public void TrustOnlyTheTestPublisher()
        {
            AssemblyVerifier.ClearTrustedPublisherTokens();
            AssemblyVerifier.AddTrustedPublisherToken(m_TrustedToken);
        }

        [TearDown]
        public void TrustNobody()
        {
            AssemblyVerifier.ClearTrustedPublisherTokens();
        }

        [Test]
        public void AnAssemblySignedByATrustedPublisherLoads()
        {
            Assembly loaded = AssemblyVerifier.LoadVerifiedAssembly(m_Trusted);
            Assert.IsNotNull(loaded);
            Assert.AreEqual("TrustedPayload", loaded.GetName().Name);
            CollectionAssert.AreEqual(m_TrustedToken, loaded.GetName().GetPublicKeyToken());
            object answer = loaded.GetType("TrustedPayload").GetMethod("Answer").Invoke(null, null);
            Assert.AreEqual(42, answer);
        }

        [Test]
        public void AlteredUntrustedAndUnsignedAssembliesAreRefused()
        {
            Assert.IsNull(AssemblyVerifier.LoadVerifiedAssembly(m_Altered), "one byte changed after signing");
            Assert.IsNull(AssemblyVerifier.LoadVerifiedAssembly(m_Unsigned), "no signature");
            // Every RSA key blob begins with the same bytes, so a token read from the blob's start
            // would trust any key; the real token tells the keys apart.
            for (int i = 0; i < 8; ++i)
                Assert.AreEqual(m_TrustedPublicKey[i], m_OtherPublicKey[i]);
            Assert.IsNull(AssemblyVerifier.LoadVerifiedAssembly(m_OtherKey), "a key that is not trusted");
            foreach (Assembly assembly in AppDomain.CurrentDomain.GetAssemblies())
            {
                string name = assembly.GetName().Name;
                Assert.IsFalse(!assembly.ReflectionOnly && (name == "OtherKeyPayload" || name == "AlteredPayload"), name + " was loaded");
            }
        }

        [Test]
        public void NothingIsTrustedByDefault()
        {
            AssemblyVerifier.ClearTrustedPublisherTokens();
            Assert.IsNull(AssemblyVerifier.LoadVerifiedAssembly(m_Trusted));
            Assert.Throws<ArgumentException>(delegate { AssemblyVerifier.AddTrustedPublisherToken(new byte[7]); });
        }

        [Test]
        public void BytesThatAreNoAssemblyRaise()
        {
            Assert.Throws<BadImageFormatException>(delegate { AssemblyVerifier.LoadVerifiedAssembly(new byte[] {1, 2, 3, 4}); });
        }

        [Test]
        public void NoBytesGiveNull()
        {
            Assert.IsNull(AssemblyVerifier.LoadVerifiedAssembly(new byte[0]), "an empty download");
            Assert.IsNull(AssemblyVerifier.LoadVerifiedAssembly(null));
        }

        [Test]
        public void KeyTokensFormatTheirFirstEightBytes()
        {
            Assert.AreEqual("(no key token)", AssemblyVerifier.FormatKeyToken(new byte[7]));
            Assert.AreEqual("(no key token)", AssemblyVerifier.FormatKeyToken(null));
            byte[] sixteen = new byte[16];
            for (int i = 0; i < 16; ++i)
                sixteen[i] = (byte)(i * 17);
            Assert.AreEqual("0011223344556677", AssemblyVerifier.FormatKeyToken(sixteen));
            Assert.AreEqual("LoadVerifiedAssembly", AssemblyVerifier.FindMethodOfFixedType("LoadVerifiedAssembly").Name);
            Assert.Throws<Exception>(delegate { AssemblyVerifier.FindMethodOfFixedType("NoSuchMethod"); });
            Assert.IsTrue(AssemblyVerifier.AlwaysTrue("anything"));
        }
    }
}
