using System;
using System.Text;
using NUnit.Framework;

namespace KorvaNet.Tests
{
    [TestFixture]
    public class ChecksumTests
    {
        [Test]
        public void MatchesZlibsCrc32()
        {
            Assert.AreEqual(0xCBF43926u, Checksum.Crc32(Encoding.ASCII.GetBytes("123456789"), 0, 9), "the standard check value");
            Assert.AreEqual(0u, Checksum.Crc32(new byte[0], 0, 0));
            var random = new Random(7);
            foreach (int length in new[] { 1, 15, 256, 5000 })
            {
                var data = new byte[length];
                random.NextBytes(data);
                Assert.AreEqual(ZlibReference.Crc32(data), Checksum.Crc32(data, 0, length), "length " + length);
            }
            byte[] framed = Encoding.ASCII.GetBytes("xx123456789yy");
            Assert.AreEqual(0xCBF43926u, Checksum.Crc32(framed, 2, 9));
        }
    }
}
