using System;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The byte buffer's encodings against Python's struct, its snapshot reuse and its reads past
    // the end.
    [TestFixture]
    public class ByteBufferTests
    {
        [Test]
        public void ValuesEncodeAsPythonStructPacksThemAndReadBack()
        {
            var buffer = new ByteBuffer();
            buffer.WriteInt(-7);
            buffer.WriteVector3(new Vector3(1.5f, -2.25f, 1e-3f));
            buffer.WriteQuaternion(new Quaternion(0f, 0.6f, 0f, 0.8f));
            Assert.AreEqual(32, buffer.ToArray().Length, "an int, a Vector3 and a Quaternion");
            buffer.WriteBool(true);
            buffer.WriteDouble(-0.1);
            buffer.WriteVector2(new Vector2(3f, 4f));
            buffer.WriteString("ab\u0141");
            buffer.WriteBytes(new byte[] { 9, 8 });
            byte[] expected = PythonOracle.RunForBytes(
                "import struct; print((struct.pack('<i3f4f?d2fi', -7, 1.5, -2.25, 1e-3, 0, 0.6, 0, 0.8, True, -0.1, 3, 4, 3)" +
                " + bytes([0x61, 0x62, 0x41]) + struct.pack('<i', 2) + bytes([9, 8])).hex())", null);
            CollectionAssert.AreEqual(expected, buffer.ToArray());

            var reader = new ByteBuffer(buffer.ToArray());
            Assert.AreEqual(-7, reader.ReadInt());
            Assert.AreEqual(new Vector3(1.5f, -2.25f, 1e-3f), reader.ReadVector3());
            Quaternion rotation = reader.ReadQuaternion();
            Assert.AreEqual(0.6f, rotation.y);
            Assert.AreEqual(0.8f, rotation.w);
            Assert.IsTrue(reader.ReadBool());
            Assert.AreEqual(-0.1, reader.ReadDouble());
            Vector2 pair = reader.ReadVector2();
            Assert.AreEqual(4f, pair.y);
            Assert.AreEqual("abA", reader.ReadString(), "a character above 255 keeps its low byte");
            CollectionAssert.AreEqual(new byte[] { 9, 8 }, reader.ReadBytes());
            Assert.AreEqual(0, reader.Remaining);
        }

        [Test]
        public void TheSnapshotIsReusedUntilAWrite()
        {
            var buffer = new ByteBuffer();
            buffer.WriteFloat(1f);
            byte[] first = buffer.ToArray();
            Assert.AreSame(first, buffer.ToArray());
            buffer.WriteFloat(2f);
            byte[] second = buffer.ToArray();
            Assert.AreNotSame(first, second);
            Assert.AreEqual(8, second.Length);

            var data = new byte[] { 1, 0, 0, 0 };
            var fromArray = new ByteBuffer(data);
            Assert.AreSame(data, fromArray.ToArray(), "built from an array, that array is the snapshot");
            Assert.AreEqual(1, fromArray.ReadInt(), "reading starts at the first byte");
        }

        [Test]
        public void AReadPastTheEndFailsAndInventsNothing()
        {
            // The lengths are the data's: one past the end, a huge one, a negative one.
            foreach (int length in new[] { 3, int.MaxValue, -1 })
            {
                var buffer = new ByteBuffer();
                buffer.WriteInt(length);
                buffer.WriteBool(true);
                buffer.WriteBool(false);
                var reader = new ByteBuffer(buffer.ToArray());
                Assert.Throws<ArgumentOutOfRangeException>(() => reader.ReadString(), "string length " + length);
                Assert.AreEqual(0, reader.ReadPosition, "the position stays");
                Assert.Throws<ArgumentOutOfRangeException>(() => reader.ReadBytes(), "byte length " + length);
                Assert.AreEqual(length, reader.ReadInt());
            }
            var shortBuffer = new ByteBuffer(new byte[7]);
            Assert.Throws<ArgumentOutOfRangeException>(() => shortBuffer.ReadVector3());
            Assert.Throws<ArgumentOutOfRangeException>(() => shortBuffer.ReadDouble());
            Assert.AreEqual(0, shortBuffer.ReadPosition);
            int position = 1;
            Assert.Throws<ArgumentOutOfRangeException>(() => ByteBuffer.ReadQuaternionAt(new byte[16], ref position));
            Assert.Throws<ArgumentOutOfRangeException>(() => new ByteBuffer(new byte[0]).ReadBool());
        }

        [Test]
        public void TypesTravelByTheirFullNameAndStaticConversionsMatchTheWriter()
        {
            var buffer = new ByteBuffer();
            buffer.WriteType(typeof(BodyStateSample));
            buffer.WriteString("No.Such.Type");
            var reader = new ByteBuffer(buffer.ToArray());
            Assert.AreEqual(typeof(BodyStateSample), reader.ReadType());
            Assert.IsNull(reader.ReadType());

            var v = new Vector3(1f, 2f, 3f);
            var q = new Quaternion(0.1f, 0.2f, 0.3f, 0.9f);
            byte[] both = new byte[28];
            ByteBuffer.Vector3ToBytes(v).CopyTo(both, 0);
            ByteBuffer.QuaternionToBytes(q).CopyTo(both, 12);
            Assert.AreEqual(8, ByteBuffer.Vector2ToBytes(Vector2.one).Length);
            int at = 0;
            Assert.AreEqual(v, ByteBuffer.ReadVector3At(both, ref at));
            Assert.AreEqual(0.9f, ByteBuffer.ReadQuaternionAt(both, ref at).w);
            Assert.AreEqual(28, at);
        }
    }
}
