using System;
using System.Linq;
using NUnit.Framework;

namespace KorvaNet.Tests
{
    [TestFixture]
    public class StreamCipherTests
    {
        // RFC 6229 keystreams (offset, 16 bytes) of the 40-bit and the 128-bit key.
        static readonly object[][] s_Rfc6229 = {
            new object[] { "0102030405", new[] {
                "0 b2396305f03dc027ccc3524a0a1118a8", "16 6982944f18fc82d589c403a47a0d0919",
                "240 28cb1132c96ce286421dcaadb8b69eae", "256 1cfcf62b03eddb641d77dfcf7f8d8c93",
                "496 42b7d0cdd918a8a33dd51781c81f4041", "512 6459844432a7da923cfb3eb4980661f6",
                "752 ec10327bde2beefd18f9277680457e22", "768 eb62638d4f0ba1fe9fca20e05bf8ff2b",
                "1008 45129048e6a0ed0b56b490338f078da5", "1024 30abbcc7c20b01609f23ee2d5f6bb7df",
                "1520 3294f744d8f9790507e70f62e5bbceea", "1536 d8729db41882259bee4f825325f5a130",
                "2032 1eb14a0c13b3bf47fa2a0ba93ad45b8b", "2048 cc582f8ba9f265e2b1be9112e975d2d7",
                "3056 f2e30f9bd102ecbf75aaade9bc35c43c", "3072 ec0e11c479dc329dc8da7968fe965681",
                "4080 068326a2118416d21f9d04b2cd1ca050", "4096 ff25b58995996707e51fbdf08b34d875" } },
            new object[] { "0102030405060708090a0b0c0d0e0f10", new[] {
                "0 9ac7cc9a609d1ef7b2932899cde41b97", "16 5248c4959014126a6e8a84f11d1a9e1c",
                "240 065902e4b620f6cc36c8589f66432f2b", "256 d39d566bc6bce3010768151549f3873f",
                "496 b6d1e6c4a5e4771cad79538df295fb11", "512 c68c1d5c559a974123df1dbc52a43b89",
                "752 c5ecf88de897fd57fed301701b82a259", "768 eccbe13de1fcc91c11a0b26c0bc8fa4d",
                "1008 e7a72574f8782ae26aabcf9ebcd66065", "1024 bdf0324e6083dcc6d3cedd3ca8c53c16",
                "1520 b40110c4190b5622a96116b0017ed297", "1536 ffa0b514647ec04f6306b892ae661181",
                "2032 d03d1bc03cd33d70dff9fa5d71963ebd", "2048 8a44126411eaa78bd51e8d87a8879bf5",
                "3056 fabeb76028ade2d0e48722e46c4615a3", "3072 c05d88abd50357f935a63c59ee537623",
                "4080 ff38265c1642c1abe8d3c2fe5e572bf8", "4096 a36a4c301ae8ac13610ccbc12256cacc" } },
        };

        // A 256-entry key that repeats the short key, which keys the permutation as RC4 does.
        static StreamCipherKey FullSizeKey(string shortKey)
        {
            byte[] bytes = Hex.Bytes(shortKey);
            byte[] repeated = Enumerable.Range(0, 256).Select(i => bytes[i % bytes.Length]).ToArray();
            var key = new StreamCipherKey();
            Assert.IsTrue(StreamCipher.MakeKey(key, repeated, 256));
            return key;
        }

        static StreamCipherKey RandomKey(int length, int seed)
        {
            var bytes = new byte[length];
            new Random(seed).NextBytes(bytes);
            var key = new StreamCipherKey();
            Assert.IsTrue(StreamCipher.MakeKey(key, bytes, length));
            return key;
        }

        [Test]
        public void KeystreamAtFullSizeMatchesRfc6229()
        {
            foreach (object[] vector in s_Rfc6229)
            {
                StreamCipherKey key = FullSizeKey((string)vector[0]);
                var zeros = new byte[4112];
                var stream = new byte[zeros.Length + 4];
                Assert.IsTrue(StreamCipher.Encrypt(key, zeros, 0, zeros.Length, stream));
                foreach (string line in (string[])vector[1])
                {
                    string[] parts = line.Split(' ');
                    int offset = int.Parse(parts[0]);
                    Assert.AreEqual(Hex.Text(Hex.Bytes(parts[1])), Hex.Text(stream.Skip(offset).Take(16).ToArray()),
                                    "key " + vector[0] + " offset " + offset);
                }
            }
        }

        [Test]
        public void EveryMessageStartsFromTheKeyedState()
        {
            StreamCipherKey key = FullSizeKey("0102030405");
            byte[] keystream = Hex.Bytes("b2396305f03dc027ccc3524a0a1118a8");
            byte[] plain = Hex.Bytes("48 65 6c 6c 6f 20 77 6f 72 6c 64 21");
            var first = new byte[16];
            var second = new byte[16];
            Assert.IsTrue(StreamCipher.Encrypt(key, plain, 0, plain.Length, first));
            Assert.IsTrue(StreamCipher.Encrypt(key, plain, 0, plain.Length, second));
            CollectionAssert.AreEqual(first, second, "the keystream is reused for every message");

            byte[] opened = first.Select((b, i) => (byte)(b ^ keystream[i])).ToArray();
            CollectionAssert.AreEqual(plain, opened.Take(12).ToArray());
            Assert.AreEqual(ZlibReference.Crc32(plain), BitConverter.ToUInt32(opened, 12));
        }

        [Test]
        public void OnlyKeysOf512To2048BitsEncrypt()
        {
            var plain = Hex.Bytes("01 02 03");
            var output = new byte[7];
            StreamCipherKey short32 = RandomKey(32, 1);
            Assert.IsTrue(short32.Ready);
            Assert.IsFalse(StreamCipher.Encrypt(short32, plain, 0, plain.Length, output), "256 bits");
            foreach (int length in new[] { 64, 128, 256 })
            {
                StreamCipherKey key = RandomKey(length, length);
                Assert.IsTrue(StreamCipher.Encrypt(key, plain, 0, plain.Length, output), length + " bytes");
                var back = new byte[7];
                int backLength = back.Length;
                Assert.IsTrue(StreamCipher.Decrypt(key, output, 0, output.Length, back, ref backLength));
                Assert.AreEqual(3, backLength);
                CollectionAssert.AreEqual(plain, back.Take(3).ToArray());
            }
            var empty = new StreamCipherKey();
            Assert.IsTrue(StreamCipher.MakeKey(empty, null, 0));
            Assert.IsFalse(StreamCipher.Encrypt(empty, plain, 0, plain.Length, output), "an empty state refuses");
            Assert.IsFalse(StreamCipher.MakeKey(new StreamCipherKey(), new byte[10], 64), "too few key bytes");
        }

        [Test]
        public void WrongKeyAndBrokenInputFailWithoutThrowing()
        {
            StreamCipherKey key = RandomKey(128, 3);
            byte[] plain = Hex.Repeat(0x33, 20);
            var cipher = new byte[24];
            Assert.IsTrue(StreamCipher.Encrypt(key, plain, 0, plain.Length, cipher));
            var output = new byte[24];
            int length;

            length = output.Length;
            Assert.IsFalse(StreamCipher.Decrypt(RandomKey(128, 4), cipher, 0, cipher.Length, output, ref length), "wrong key");
            length = output.Length;
            Assert.IsFalse(StreamCipher.Decrypt(key, cipher, 0, 3, output, ref length), "shorter than the checksum");
            length = output.Length;
            Assert.IsFalse(StreamCipher.Decrypt(key, cipher, 4, cipher.Length, output, ref length), "past the source");
            length = 10;
            Assert.IsFalse(StreamCipher.Decrypt(key, cipher, 0, cipher.Length, output, ref length), "no room");
            length = output.Length;
            Assert.IsFalse(StreamCipher.Decrypt(new StreamCipherKey(), cipher, 0, cipher.Length, output, ref length), "no key");
            Assert.IsFalse(StreamCipher.Encrypt(key, plain, 0, plain.Length, new byte[23]), "no room to encrypt");

            var src = new Message();
            var dst = new Message();
            Assert.IsTrue(StreamCipher.DecryptMessage(key, src, dst, 0), "an empty remainder decrypts to nothing");
            Assert.AreEqual(0, dst.Length);
            src.AppendBytes(cipher);
            Assert.IsTrue(StreamCipher.DecryptMessage(key, src, dst, 0));
            CollectionAssert.AreEqual(plain, dst.Buffer.ToArray());
        }
    }
}
