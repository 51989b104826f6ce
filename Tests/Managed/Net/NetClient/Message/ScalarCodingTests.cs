using NUnit.Framework;

namespace KorvaNet.Tests
{
    [TestFixture]
    public class ScalarCodingTests
    {
        static readonly object[][] s_Cases = {
            new object[] { 0L, "00" },
            new object[] { 1L, "01" },
            new object[] { 63L, "3F" },
            new object[] { 64L, "C0 00" },
            new object[] { 127L, "FF 00" },
            new object[] { 128L, "80 01" },
            new object[] { 300L, "AC 02" },
            new object[] { 8191L, "FF 3F" },
            new object[] { 8192L, "80 C0 00" },
            new object[] { 1048576L, "80 80 C0 00" },
            new object[] { 2147483647L, "FF FF FF FF 07" },
            new object[] { -1L, "40" },
            new object[] { -64L, "7F" },
            new object[] { -65L, "C0 40" },
            new object[] { -300L, "AB 42" },
            new object[] { -8192L, "FF 7F" },
            new object[] { -2147483648L, "FF FF FF FF 47" },
            new object[] { long.MaxValue, "FF FF FF FF FF FF FF FF FF 00" },
            new object[] { long.MinValue, "FF FF FF FF FF FF FF FF FF 40" },
        };

        [Test]
        public void EncodesAndDecodesTheWorkedValues()
        {
            foreach (object[] c in s_Cases)
            {
                long value = (long)c[0];
                byte[] expected = Hex.Bytes((string)c[1]);
                CollectionAssert.AreEqual(expected, ScalarCoder.EncodeScalar(value), "encode " + value);

                long decoded;
                int consumed;
                Assert.IsTrue(ScalarCoder.DecodeScalar(expected, 0, expected.Length, out decoded, out consumed), "decode " + value);
                Assert.AreEqual(value, decoded);
                Assert.AreEqual(expected.Length, consumed);

                // Cut anywhere before its last byte, the value cannot be decoded.
                for (int limit = 0; limit < expected.Length; limit++)
                    Assert.IsFalse(ScalarCoder.DecodeScalar(expected, 0, limit, out decoded, out consumed), "cut " + value + " at " + limit);
            }
        }

        [Test]
        public void DecodingEdgeCases()
        {
            long value;
            int consumed;
            Assert.IsTrue(ScalarCoder.DecodeScalar(Hex.Bytes("FF FF FF FF FF FF FF FF FF 01"), 0, 10, out value, out consumed));
            Assert.AreEqual(-1L, value, "the tenth byte's bit 0 lands in bit 63");
            Assert.IsFalse(ScalarCoder.DecodeScalar(Hex.Repeat(0x80, 11), 0, 11, out value, out consumed), "no end within ten bytes");
            Assert.IsFalse(ScalarCoder.DecodeScalar(Hex.Bytes("01 80"), 1, 2, out value, out consumed), "lone continuation byte");
            Assert.IsTrue(ScalarCoder.DecodeScalar(Hex.Bytes("80 00"), 0, 2, out value, out consumed), "non-minimal form");
            Assert.AreEqual(0L, value);
            // The limit binds even when the array holds the rest of the value.
            Assert.IsFalse(ScalarCoder.DecodeScalar(Hex.Bytes("AC 02"), 0, 1, out value, out consumed));
            Assert.IsTrue(ScalarCoder.DecodeScalar(Hex.Bytes("55 AC 02"), 1, 3, out value, out consumed));
            Assert.AreEqual(300L, value);
            Assert.AreEqual(2, consumed);
        }
    }
}
