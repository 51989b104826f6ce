using System;
using System.IO;
using System.Linq;
using NUnit.Framework;

namespace KorvaNet.Tests
{
    // The handshake's key blobs, opened with openssl and an RSA key pair made for the test.
    [TestFixture]
    public class KeyExchangeTests
    {
        string m_Folder;
        string m_PrivateKey;
        ByteArray m_PublicKeyDer;

        [TestFixtureSetUp]
        public void MakeKeyPair()
        {
            m_Folder = Path.Combine(Path.GetTempPath(), "korvanet-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(m_Folder);
            m_PrivateKey = Path.Combine(m_Folder, "server.pem");
            OpenSslTool.Run("genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 -out " + m_PrivateKey);
            byte[] der = OpenSslTool.Run("rsa -in " + m_PrivateKey + " -RSAPublicKey_out -outform DER");
            m_PublicKeyDer = ByteArray.FromArray(der);
        }

        [TestFixtureTearDown]
        public void RemoveKeyPair()
        {
            Directory.Delete(m_Folder, true);
        }

        byte[] OpenWithPrivateKey(ByteArray cipher)
        {
            return OpenSslTool.Run("pkeyutl -decrypt -inkey " + m_PrivateKey + " -pkeyopt rsa_padding_mode:oaep"
                                   + " -pkeyopt rsa_oaep_md:sha1 -pkeyopt rsa_mgf1_md:sha1", cipher.ToArray());
        }

        static ServerSettings Settings(int blockBits, int streamBits)
        {
            var settings = new ServerSettings();
            settings.AesKeyBits = blockBits;
            settings.FastKeyBits = streamBits;
            return settings;
        }

        [Test]
        public void OaepBlobOpensWithTheServersPrivateKey()
        {
            Assert.IsNull(KeyExchange.NativeSetupError);
            ByteArray plain = ByteArray.FromArray(Hex.Bytes("00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e ff"));
            ByteArray first, second;
            Assert.IsTrue(KeyExchange.RsaEncrypt(out first, plain, m_PublicKeyDer));
            Assert.IsTrue(KeyExchange.RsaEncrypt(out second, plain, m_PublicKeyDer));
            Assert.AreEqual(128, first.Count, "exactly the modulus length");
            CollectionAssert.AreNotEqual(first.ToArray(), second.ToArray(), "OAEP draws a fresh seed");
            CollectionAssert.AreEqual(plain.ToArray(), OpenWithPrivateKey(first));
            CollectionAssert.AreEqual(plain.ToArray(), OpenWithPrivateKey(second));
        }

        [Test]
        public void UnusableKeysAndPlaintextsAreRefused()
        {
            ByteArray cipher;
            // OAEP with SHA-1 holds at most 128 - 42 bytes under a 1024-bit key.
            Assert.IsTrue(KeyExchange.RsaEncrypt(out cipher, ByteArray.FromArray(new byte[86]), m_PublicKeyDer));
            Assert.IsFalse(KeyExchange.RsaEncrypt(out cipher, ByteArray.FromArray(new byte[87]), m_PublicKeyDer));

            var key = new RsaPublicKey();
            Assert.IsFalse(key.Import(ByteArray.FromArray(Hex.Bytes("30 03 02 01 05"))));
            Assert.IsFalse(key.Import(new ByteArray()));
            ByteArray truncated = ByteArray.FromArray(m_PublicKeyDer.ToArray().Take(m_PublicKeyDer.Count - 3).ToArray());
            Assert.IsFalse(KeyExchange.RsaEncrypt(out cipher, ByteArray.FromArray(new byte[16]), truncated));
            Assert.IsTrue(key.Import(m_PublicKeyDer));
            Assert.AreEqual(128, key.ModulusLength);
            key.Dispose();
            Assert.AreEqual(0, key.ModulusLength);
        }

        [Test]
        public void ServerKeyBlobsCarryTheSessionKeys()
        {
            var toServer = new SessionKey();
            ByteArray encryptedBlockKey, encryptedStreamKey;
            Assert.IsTrue(KeyExchange.MakeServerKey(toServer, Settings(128, 1024), m_PublicKeyDer,
                                                    out encryptedBlockKey, out encryptedStreamKey));
            Assert.IsTrue(toServer.IsReady);

            byte[] blockKey = OpenWithPrivateKey(encryptedBlockKey);
            Assert.AreEqual(16, blockKey.Length);
            var block = new byte[16];
            BlockCipher.EncryptBlock(toServer.BlockKey, new byte[16], 0, block, 0);
            CollectionAssert.AreEqual(OpenSslTool.AesEcb(true, blockKey, new byte[16]), block, "the block key is the one sent");

            // The stream key travels under the block key: 128 bytes, padding, checksum, pad count.
            Assert.AreEqual(144, encryptedStreamKey.Count);
            byte[] layout = OpenSslTool.AesEcb(false, blockKey, encryptedStreamKey.ToArray());
            byte[] streamKey = layout.Take(128).ToArray();
            Assert.AreEqual(11, layout[143]);
            Assert.AreEqual(ZlibReference.Crc32(streamKey), BitConverter.ToUInt32(layout, 139));
            var expected = new StreamCipherKey();
            StreamCipher.MakeKey(expected, streamKey, 128);
            var mine = new byte[20];
            var theirs = new byte[20];
            StreamCipher.Encrypt(toServer.StreamKey, new byte[16], 0, 16, mine);
            StreamCipher.Encrypt(expected, new byte[16], 0, 16, theirs);
            CollectionAssert.AreEqual(theirs, mine, "the stream key is the one sent");
        }

        [Test]
        public void KeyLengthsFromTheServerDecide()
        {
            ByteArray a, b;
            var cases = new[] {
                new { Block = 128, Stream = 0, Ok = true },
                new { Block = 192, Stream = 512, Ok = true },
                new { Block = 256, Stream = 2048, Ok = true },
                new { Block = 100, Stream = 0, Ok = false },
                new { Block = 128, Stream = -8, Ok = false },
                new { Block = 128, Stream = int.MaxValue, Ok = false },
            };
            foreach (var c in cases)
            {
                string name = c.Block + "/" + c.Stream;
                Assert.AreEqual(c.Ok, KeyExchange.MakeServerKey(new SessionKey(), Settings(c.Block, c.Stream), m_PublicKeyDer, out a, out b), name);
                Assert.AreEqual(c.Ok, KeyExchange.MakeSelfKey(new SessionKey(), Settings(c.Block, c.Stream)), name);
            }

            // Without a stream key length the handshake works, but the stream cipher cannot.
            var key = new SessionKey();
            Assert.IsTrue(KeyExchange.MakeSelfKey(key, Settings(128, 0)));
            Assert.IsTrue(key.IsReady);
            Assert.IsFalse(StreamCipher.Encrypt(key.StreamKey, new byte[4], 0, 4, new byte[8]));
            key.Clear();
            Assert.IsFalse(key.IsReady);
        }

        [Test]
        public void PeerKeysComeFromTheMemberNotice()
        {
            var key = new SessionKey();
            ServerSettings settings = Settings(128, 512);
            Assert.IsTrue(KeyExchange.MakePeerKey(key, settings, ByteArray.FromArray(new byte[16]), new ByteArray()));
            Assert.IsTrue(key.BlockKey.IsValid);
            Assert.IsTrue(key.StreamKey.Ready);
            Assert.AreEqual(0, key.StreamKey.Length, "no stream key: ready, but refused by the cipher");

            Assert.IsTrue(KeyExchange.MakePeerKey(key, settings, new ByteArray(), ByteArray.FromArray(new byte[64])));
            Assert.IsFalse(key.BlockKey.IsValid);
            Assert.AreEqual(64, key.StreamKey.Length);

            // A blob shorter than the announced length makes no key and reads nothing beyond it.
            var shortBlob = new ByteArray();
            shortBlob.RaiseMinCapacity(64);
            shortBlob.AddRange(new byte[10]);
            Assert.IsFalse(KeyExchange.MakePeerKey(key, settings, shortBlob, new ByteArray()));
            Assert.IsFalse(key.BlockKey.IsValid);
        }

        [Test]
        public void RandomKeyBytesHaveTheAskedLength()
        {
            ByteArray first, second;
            Assert.IsTrue(KeyExchange.RandomKeyBytes(out first, 1024));
            Assert.IsTrue(KeyExchange.RandomKeyBytes(out second, 1024));
            Assert.AreEqual(128, first.Count);
            CollectionAssert.AreNotEqual(first.ToArray(), second.ToArray());
            Assert.IsTrue(KeyExchange.RandomKeyBytes(out first, 100));
            Assert.AreEqual(12, first.Count);
        }
    }
}
