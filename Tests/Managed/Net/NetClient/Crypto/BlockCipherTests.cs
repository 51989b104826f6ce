using System;
using System.Linq;
using NUnit.Framework;

namespace KorvaNet.Tests
{
    [TestFixture]
    public class BlockCipherTests
    {
        // FIPS-197 Appendix B and C.1 to C.3.
        static readonly string[][] s_Vectors = {
            new[] { "2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734", "3925841d02dc09fbdc118597196a0b32" },
            new[] { "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a" },
            new[] { "000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff", "dda97ca4864cdfe06eaf70a0ec0d7191" },
            new[] { "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "00112233445566778899aabbccddeeff",
                    "8ea2b7ca516745bfeafc49904b496089" },
        };

        static readonly byte[] s_Key = Hex.Bytes("2b7e151628aed2a6abf7158809cf4f3c");
        static readonly byte[] s_OtherKey = Hex.Bytes("000102030405060708090a0b0c0d0e0f");

        static BlockCipherKey Key(byte[] bytes)
        {
            var key = new BlockCipherKey();
            Assert.IsTrue(BlockCipher.MakeKey(key, bytes, 0, bytes.Length, 16));
            return key;
        }

        [Test]
        public void BlocksMatchTheStandardVectors()
        {
            foreach (string[] v in s_Vectors)
            {
                byte[] keyBytes = Hex.Bytes(v[0]);
                BlockCipherKey key = Key(keyBytes);
                Assert.AreEqual(keyBytes.Length / 4 + 6, key.Rounds);
                var output = new byte[16];
                BlockCipher.EncryptBlock(key, Hex.Bytes(v[1]), 0, output, 0);
                Assert.AreEqual(Hex.Text(Hex.Bytes(v[2])), Hex.Text(output), "key " + v[0]);
                BlockCipher.DecryptBlock(key, Hex.Bytes(v[2]), 0, output, 0);
                Assert.AreEqual(Hex.Text(Hex.Bytes(v[1])), Hex.Text(output), "key " + v[0]);
            }
        }

        [Test]
        public void EncryptedMessageIsPlaintextPaddingChecksumAndPadCount()
        {
            BlockCipherKey key = Key(s_Key);
            var cases = new[] { new { N = 0, Length = 16 }, new { N = 11, Length = 32 }, new { N = 12, Length = 32 },
                                new { N = 27, Length = 48 }, new { N = 100, Length = 112 } };
            var random = new Random(1);
            foreach (var c in cases)
            {
                var plain = new byte[c.N];
                random.NextBytes(plain);
                var cipher = new byte[c.Length + 3];
                int length = cipher.Length;
                Assert.AreEqual(c.Length, BlockCipher.GetEncryptedLength(key, c.N));
                Assert.IsTrue(BlockCipher.Encrypt(key, plain, 0, c.N, cipher, ref length));
                Assert.AreEqual(c.Length, length);

                byte[] layout = OpenSslTool.AesEcb(false, s_Key, cipher.Take(length).ToArray());
                int pad = c.Length - c.N - 5;
                CollectionAssert.AreEqual(plain, layout.Take(c.N).ToArray(), "n = " + c.N);
                Assert.AreEqual(ZlibReference.Crc32(plain), BitConverter.ToUInt32(layout, c.N + pad), "n = " + c.N);
                Assert.AreEqual(pad, layout[c.Length - 1], "n = " + c.N);
            }
        }

        static byte[] Layout(byte[] plain, int pad)
        {
            return Hex.Concat(plain, new byte[pad], BitConverter.GetBytes(ZlibReference.Crc32(plain)), new[] { (byte)pad });
        }

        [Test]
        public void MessageEncryptedByOpenSslDecrypts()
        {
            byte[] plain = Hex.Bytes("68 65 6c 6c 6f 2c 20 73 65 72 76 65 72");
            byte[] cipher = OpenSslTool.AesEcb(true, s_Key, Layout(plain, 14));
            Assert.AreEqual(32, cipher.Length);

            var src = new Message();
            src.WriteByte(38);
            src.AppendBytes(cipher);
            var dst = new Message();
            Assert.IsTrue(BlockCipher.DecryptMessage(Key(s_Key), src, dst, 1));
            CollectionAssert.AreEqual(plain, dst.Buffer.ToArray());
        }

        [Test]
        public void WrongKeyAndBrokenInputFailWithoutThrowing()
        {
            byte[] plain = Hex.Bytes("01 02 03 04 05 06 07 08 09 0a 0b");
            byte[] cipher = OpenSslTool.AesEcb(true, s_Key, Layout(plain, 16));
            var output = new byte[64];
            int length;

            length = output.Length;
            Assert.IsFalse(BlockCipher.Decrypt(Key(s_OtherKey), cipher, 0, cipher.Length, output, ref length), "wrong key");
            length = output.Length;
            Assert.IsFalse(BlockCipher.Decrypt(Key(s_Key), cipher, 0, 15, output, ref length), "not whole blocks");
            length = output.Length;
            Assert.IsFalse(BlockCipher.Decrypt(Key(s_Key), cipher, 16, cipher.Length, output, ref length), "past the source");
            length = 31;
            Assert.IsFalse(BlockCipher.Decrypt(Key(s_Key), cipher, 0, cipher.Length, output, ref length), "no room");
            length = output.Length;
            Assert.IsFalse(BlockCipher.Decrypt(new BlockCipherKey(), cipher, 0, cipher.Length, output, ref length), "no key");

            byte[] damaged = (byte[])cipher.Clone();
            damaged[3] ^= 1;
            length = output.Length;
            Assert.IsFalse(BlockCipher.Decrypt(Key(s_Key), damaged, 0, damaged.Length, output, ref length), "damaged");

            // A pad count larger than the message.
            byte[] impossible = OpenSslTool.AesEcb(true, s_Key, Hex.Concat(new byte[15], new byte[] { 200 }));
            length = output.Length;
            Assert.IsFalse(BlockCipher.Decrypt(Key(s_Key), impossible, 0, 16, output, ref length), "pad count");

            length = output.Length;
            Assert.IsTrue(BlockCipher.Decrypt(Key(s_Key), cipher, 0, cipher.Length, output, ref length));
            Assert.AreEqual(plain.Length, length);

            Assert.IsFalse(BlockCipher.DecryptMessage(Key(s_Key), new Message(), new Message(), 0), "empty message");
            length = 8;
            Assert.IsFalse(BlockCipher.Encrypt(Key(s_Key), plain, 0, plain.Length, output, ref length), "no room to encrypt");
            length = output.Length;
            Assert.IsFalse(BlockCipher.Encrypt(Key(s_Key), plain, 5, plain.Length, output, ref length), "past the plaintext");
        }

        [Test]
        public void BlocksRefuseAKeyNotMadeAndBuffersTooShort()
        {
            byte[] input = Hex.Bytes(s_Vectors[0][1]);
            BlockCipherKey made = Key(s_Key);
            BlockCipherKey invalidated = Key(s_Key);
            invalidated.Invalidate();
            var cases = new[]
            {
                new { Name = "a key never made", Key = new BlockCipherKey(), Input = input, InputOffset = 0, OutputLength = 16, OutputOffset = 0 },
                new { Name = "an invalidated key", Key = invalidated, Input = input, InputOffset = 0, OutputLength = 16, OutputOffset = 0 },
                new { Name = "no key", Key = (BlockCipherKey)null, Input = input, InputOffset = 0, OutputLength = 16, OutputOffset = 0 },
                new { Name = "output past its end", Key = made, Input = input, InputOffset = 0, OutputLength = 16, OutputOffset = 1 },
                new { Name = "input past its end", Key = made, Input = input, InputOffset = 4, OutputLength = 16, OutputOffset = 0 },
                new { Name = "no input", Key = made, Input = (byte[])null, InputOffset = 0, OutputLength = 16, OutputOffset = 0 },
                new { Name = "a negative offset", Key = made, Input = input, InputOffset = -1, OutputLength = 16, OutputOffset = 0 },
            };
            foreach (var c in cases)
            {
                byte[] output = Hex.Repeat(0xA5, c.OutputLength);
                Assert.IsFalse(BlockCipher.EncryptBlock(c.Key, c.Input, c.InputOffset, output, c.OutputOffset), c.Name);
                Assert.IsFalse(BlockCipher.DecryptBlock(c.Key, c.Input, c.InputOffset, output, c.OutputOffset), c.Name);
                CollectionAssert.AreEqual(Hex.Repeat(0xA5, c.OutputLength), output, c.Name + ": nothing written");
            }

            // The message forms refuse a missing key as well.
            var plain = new Message();
            plain.AppendBytes(input);
            int length = 64;
            Assert.IsFalse(BlockCipher.Encrypt(null, input, 0, input.Length, new byte[64], ref length));
            length = 64;
            Assert.IsFalse(BlockCipher.Decrypt(null, new byte[32], 0, 32, new byte[64], ref length));
            Assert.IsFalse(BlockCipher.EncryptBytes(null, ByteArray.FromArray(input), new ByteArray()));
            Assert.IsFalse(BlockCipher.DecryptBytes(null, ByteArray.FromArray(new byte[32]), new ByteArray()));
            Assert.IsFalse(BlockCipher.EncryptMessage(null, plain, new Message(), 0));
            Assert.IsFalse(BlockCipher.DecryptMessage(new BlockCipherKey(), plain, new Message(), 0));

            var encrypted = new byte[20];
            Assert.IsTrue(BlockCipher.EncryptBlock(made, input, 0, encrypted, 4), "a block that fits");
            Assert.AreEqual(Hex.Text(Hex.Bytes(s_Vectors[0][2])), Hex.Text(encrypted.Skip(4).ToArray()));
        }

        [Test]
        public void OnlyAllowedLengthsMakeAKey()
        {
            BlockCipherKey key = Key(s_Key);
            Assert.IsFalse(BlockCipher.MakeKey(key, new byte[20], 0, 20, 16));
            Assert.IsFalse(BlockCipher.MakeKey(key, new byte[16], 0, 16, 20));
            Assert.IsFalse(BlockCipher.MakeKey(key, new byte[16], 4, 16, 16), "too few key bytes");
            Assert.AreEqual(16, key.KeyLength, "a refused key leaves the old one");
            var output = new byte[16];
            BlockCipher.EncryptBlock(key, Hex.Bytes(s_Vectors[0][1]), 0, output, 0);
            Assert.AreEqual(Hex.Text(Hex.Bytes(s_Vectors[0][2])), Hex.Text(output));

            key.Invalidate();
            Assert.AreEqual(-1, key.KeyLength);
            Assert.AreEqual(-1, key.BlockSize);
            Assert.AreEqual(-1, key.Rounds);
        }

        [Test]
        public void ByteArraysRoundTrip()
        {
            BlockCipherKey key = Key(Hex.Bytes(s_Vectors[3][0]));
            ByteArray plain = ByteArray.FromArray(Hex.Repeat(0x61, 40));
            var cipher = new ByteArray();
            var back = new ByteArray();
            Assert.IsTrue(BlockCipher.EncryptBytes(key, plain, cipher));
            Assert.AreEqual(48, cipher.Count);
            CollectionAssert.AreEqual(plain.ToArray(),
                OpenSslTool.AesEcb(false, Hex.Bytes(s_Vectors[3][0]), cipher.ToArray()).Take(40).ToArray());
            Assert.IsTrue(BlockCipher.DecryptBytes(key, cipher, back));
            CollectionAssert.AreEqual(plain.ToArray(), back.ToArray());
        }
    }
}
