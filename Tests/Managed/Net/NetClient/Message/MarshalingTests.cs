using System;
using System.Linq;
using System.Net;
using NUnit.Framework;

namespace KorvaNet.Tests
{
    [TestFixture]
    public class MarshalingTests
    {
        delegate bool Reader(Message msg, out object value);

        class Case
        {
            public string Name;
            public Action<Message> Write;
            public Reader Read;
            public object Value;
            public string Bytes;
        }

        static Case Make<T>(string name, T value, string bytes, Action<Message, T> write, ReadOf<T> read)
        {
            return new Case
            {
                Name = name,
                Value = value,
                Bytes = bytes,
                Write = msg => write(msg, value),
                Read = (Message msg, out object result) =>
                {
                    T typed;
                    bool ok = read(msg, out typed);
                    result = typed;
                    return ok;
                },
            };
        }

        delegate bool ReadOf<T>(Message msg, out T value);

        static HostIdList Hosts(params int[] ids)
        {
            var list = new HostIdList();
            foreach (int id in ids)
                list.Add((HostID)id);
            return list;
        }

        static readonly Case[] s_Cases = {
            Make("bool true", true, "01", Marshaler.WriteBool, Marshaler.ReadBool),
            Make("bool false", false, "00", Marshaler.WriteBool, Marshaler.ReadBool),
            Make("sbyte", (sbyte)-2, "FE", Marshaler.WriteSByte, Marshaler.ReadSByte),
            Make("byte", (byte)0xAB, "AB", Marshaler.WriteByte, Marshaler.ReadByte),
            Make("int16", (short)-2, "FE FF", Marshaler.WriteInt16, Marshaler.ReadInt16),
            Make("uint16", (ushort)0x1234, "34 12", Marshaler.WriteUInt16, Marshaler.ReadUInt16),
            Make("int32", -2, "FE FF FF FF", Marshaler.WriteInt32, Marshaler.ReadInt32),
            Make("uint32", 0xDEADBEEF, "EF BE AD DE", Marshaler.WriteUInt32, Marshaler.ReadUInt32),
            Make("int64", 0x0102030405060708L, "08 07 06 05 04 03 02 01", Marshaler.WriteInt64, Marshaler.ReadInt64),
            Make("uint64", ulong.MaxValue, "FF FF FF FF FF FF FF FF", Marshaler.WriteUInt64, Marshaler.ReadUInt64),
            Make("float", 1.0f, "00 00 80 3F", Marshaler.WriteFloat, Marshaler.ReadFloat),
            Make("double", -2.5, "00 00 00 00 00 00 04 C0", Marshaler.WriteDouble, Marshaler.ReadDouble),
            Make("HostID", HostID.Server, "01 00 00 00", Marshaler.WriteHostID, Marshaler.ReadHostID),
            Make("ErrorType", ErrorType.MessageTooLong, "21 00 00 00", Marshaler.WriteErrorType, Marshaler.ReadErrorType),
            Make("FrameNumber", (FrameNumber)(-2), "FE FF FF FF", Marshaler.WriteFrameNumber, Marshaler.ReadFrameNumber),
            Make("TraceID", (TraceID)3, "03", Marshaler.WriteTraceID, Marshaler.ReadTraceID),
            Make("empty string", "", "00", Marshaler.WriteString, Marshaler.ReadString),
            Make("string", "AB", "02 41 00 42 00", Marshaler.WriteString, Marshaler.ReadString),
            Make("Korean string", "\uD55C", "01 5C D5", Marshaler.WriteString, Marshaler.ReadString),
            Make("unpaired surrogate", "\uD800x", "02 00 D8 78 00", Marshaler.WriteString, Marshaler.ReadString),
            Make("ByteArray", ByteArray.FromArray(new byte[] { 1, 2, 3 }), "03 01 02 03", Marshaler.WriteByteArray, Marshaler.ReadByteArray),
            Make("HostIdList", Hosts(1, 300), "02 01 00 00 00 2C 01 00 00", Marshaler.WriteHostIdList, Marshaler.ReadHostIdList),
            Make("IPv4 end point", new IPEndPoint(IPAddress.Parse("192.168.0.10"), 443), "C0 A8 00 0A BB 01",
                 Marshaler.WriteIPEndPoint, Marshaler.ReadIPEndPoint),
            Make("NamedAddrPort", new NamedAddrPort("ab", 80), "02 61 00 62 00 50 00", Marshaler.WriteNamedAddrPort, Marshaler.ReadNamedAddrPort),
            Make("GUID", new Guid("00112233-4455-6677-8899-aabbccddeeff"), "33 22 11 00 55 44 77 66 88 99 AA BB CC DD EE FF",
                 Marshaler.WriteGuid, Marshaler.ReadGuid),
        };

        static string Shown(object value)
        {
            var bytes = value as ByteArray;
            if (bytes != null)
                return Hex.Text(bytes.ToArray());
            var hosts = value as HostIdList;
            if (hosts != null)
                return string.Join(",", Enumerable.Range(0, hosts.Count).Select(i => ((int)hosts[i]).ToString()).ToArray());
            return value.ToString();
        }

        static Message Over(byte[] bytes)
        {
            var msg = new Message();
            msg.AppendBytes(bytes);
            return msg;
        }

        [Test]
        public void EveryTypeWritesItsWireBytesAndReadsThemBack()
        {
            foreach (Case c in s_Cases)
            {
                var msg = new Message();
                c.Write(msg);
                Assert.AreEqual(c.Bytes, Hex.Text(msg.Buffer.ToArray()), c.Name);

                object value;
                Message reader = Over(Hex.Bytes(c.Bytes));
                Assert.IsTrue(c.Read(reader, out value), c.Name);
                Assert.AreEqual(Shown(c.Value), Shown(value), c.Name);
                Assert.AreEqual(reader.Length, reader.ReadPosition, c.Name);
            }
        }

        [Test]
        public void TruncatedInputsFailWithoutThrowing()
        {
            foreach (Case c in s_Cases)
            {
                byte[] bytes = Hex.Bytes(c.Bytes);
                for (int length = 0; length < bytes.Length; length++)
                {
                    object value;
                    Message reader = Over(bytes.Take(length).ToArray());
                    Assert.IsFalse(c.Read(reader, out value), c.Name + " cut to " + length);
                    Assert.LessOrEqual(reader.ReadPosition, length);
                }
            }
        }

        [Test]
        public void FailedFixedReadsKeepTheOffset()
        {
            Message msg = Over(Hex.Bytes("41 0B"));
            RmiID id;
            Assert.IsTrue(msg.ReadRmiID(out id));
            Assert.AreEqual((RmiID)2881, id);
            int value;
            byte b;
            string s;
            Assert.IsFalse(msg.ReadInt32(out value));
            Assert.IsFalse(msg.ReadByte(out b));
            Assert.IsFalse(msg.ReadString(out s));
            Assert.AreEqual(2, msg.ReadPosition);
            Assert.AreEqual(0, value);
        }

        [Test]
        public void CountsAndLengthsFromTheWireAreCheckedBeforeUse()
        {
            string text;
            ByteArray bytes;
            HostIdList hosts;

            // The largest string length is accepted, but its bytes are missing.
            Assert.IsFalse(Over(Hex.Bytes("80 80 C0 00")).ReadString(out text));
            // A negative length (-1,048,577) and one whose low 32 bits look small (2^32 + 2) are
            // malformed: false, not an exception, and nothing is read as the string.
            Assert.IsFalse(Over(Hex.Bytes("80 80 C0 40")).ReadString(out text));
            Message wrapped = Over(Hex.Concat(ScalarCoder.EncodeScalar(0x100000002L), Hex.Bytes("41 00 42 00")));
            Assert.IsFalse(wrapped.ReadString(out text));
            Assert.AreEqual("", text);

            Assert.IsFalse(Over(ScalarCoder.EncodeScalar(1048577)).ReadByteArray(out bytes));
            Assert.AreEqual(0, bytes.Count);
            // A count the message cannot hold allocates nothing and fails.
            Assert.IsFalse(Over(Hex.Concat(ScalarCoder.EncodeScalar(1000000), Hex.Bytes("01 02"))).ReadByteArray(out bytes));
            Assert.AreEqual(0, bytes.Capacity);
            Assert.IsFalse(Over(Hex.Concat(ScalarCoder.EncodeScalar(-1))).ReadHostIdList(out hosts));
            Assert.IsFalse(Over(Hex.Bytes("02 01 00 00 00 2C 01 00")).ReadHostIdList(out hosts));

            byte[] raw;
            Message msg = Over(Hex.Bytes("01 02"));
            Assert.IsFalse(msg.ReadBytes(3, out raw));
            Assert.IsFalse(msg.ReadBytes(-1, out raw));
            Assert.IsTrue(msg.ReadBytes(0, out raw));
            Assert.AreEqual(0, raw.Length);
        }

        [Test]
        public void ReceivedByteArrayHoldsExactlyItsBytes()
        {
            ByteArray bytes;
            Assert.IsTrue(Over(Hex.Bytes("03 01 02 03 FF")).ReadByteArray(out bytes));
            Assert.AreEqual(3, bytes.Count);
            Assert.AreEqual(3, bytes.Capacity);
        }

        [Test]
        public void ScalarsOfMessages()
        {
            int low;
            Assert.IsTrue(Over(ScalarCoder.EncodeScalar(4294967297L)).ReadScalarInt32(out low));
            Assert.AreEqual(1, low);

            var msg = new Message();
            msg.WriteScalarInt32(-300);
            msg.WriteScalarInt64(1048576);
            Assert.AreEqual("AB 42 80 80 C0 00", Hex.Text(msg.Buffer.ToArray()));

            bool flag;
            Assert.IsTrue(Over(Hex.Bytes("02")).ReadBool(out flag));
            Assert.IsTrue(flag);
        }

        [Test]
        public void CompactHeaders()
        {
            var cases = new[] {
                new { Header = new CompactHeader(0x0005, 1200, 7, 9), Bytes = "05 10 B0 04 07" },
                new { Header = new CompactHeader(0x0005, 1400, 7, 9), Bytes = "05 10 78 05 07 09" },
                new { Header = new CompactHeader(0x4001, 100000, -200, -70000), Bytes = "01 77 A0 86 01 00 38 FF 90 EE FE FF" },
            };
            foreach (var c in cases)
            {
                var msg = new Message();
                msg.WriteCompactHeader(c.Header);
                Assert.AreEqual(c.Bytes, Hex.Text(msg.Buffer.ToArray()));

                CompactHeader read;
                Assert.IsTrue(Over(Hex.Bytes(c.Bytes)).ReadCompactHeader(out read));
                Assert.AreEqual(c.Header.A, read.A);
                Assert.AreEqual(c.Header.B, read.B);
                Assert.AreEqual(c.Header.A > 1300 ? c.Header.C : 0, read.C);
                Assert.AreEqual(c.Header.Word, read.Word & 0xC0FF);
            }
            CompactHeader broken;
            // Size class 2 is never valid.
            Assert.IsFalse(Over(Hex.Bytes("00 20 01 01")).ReadCompactHeader(out broken));
            Assert.IsFalse(Over(Hex.Bytes("05 10 78 05 07")).ReadCompactHeader(out broken));
        }

        [Test]
        public void ServerSettingsRecord()
        {
            byte[] record = Hex.Bytes(
                "01" + "00 00 01 00" + "00 10 00 00" + "30 75 00 00" + "01" + "00 3C 00 00" + "00" +
                "00 01 00 00" + "00 04 00 00" + "01 00 01 00" + "00 01 00" + "05 00 00 00");
            Assert.AreEqual(ServerSettings.WireLength, record.Length);

            ServerSettings settings;
            Message msg = Over(record);
            Assert.IsTrue(msg.ReadServerSettings(out settings));
            Assert.AreEqual(record.Length, msg.ReadPosition);
            Assert.AreEqual(1, settings.UdpUsage);
            Assert.AreEqual(65536, settings.OtherMessageLimit);
            Assert.AreEqual(4096, settings.MaxMessageLength);
            Assert.AreEqual(30000, settings.TimeoutMs);
            Assert.AreEqual(1, settings.DirectLinkMode);
            Assert.AreEqual(15360, settings.UdpSendThreshold);
            Assert.IsFalse(settings.TcpNagle);
            Assert.AreEqual(256, settings.AesKeyBits);
            Assert.AreEqual(1024, settings.FastKeyBits);
            Assert.IsTrue(settings.OptionA && !settings.OptionB && settings.OptionC && !settings.OptionD);
            Assert.IsTrue(!settings.OptionE && settings.LatencyReports && !settings.OptionF);
            Assert.AreEqual(5, settings.LogLineCount);

            Assert.IsFalse(Over(record.Take(37).ToArray()).ReadServerSettings(out settings));
        }

        [Test]
        public void MessageBufferControl()
        {
            Message msg = Over(Hex.Bytes("01 02 03 04"));
            Assert.IsTrue(msg.Skip(3));
            Assert.IsFalse(msg.Skip(2));
            Assert.IsTrue(msg.HasBytes(1));
            Assert.IsFalse(msg.HasBytes(2));
            msg.SetLength(2);
            Assert.AreEqual(2, msg.ReadPosition, "shortening pulls the read offset back");
            Assert.Throws<NetException>(() => msg.SetReadPosition(3));
            Assert.Throws<NetException>(() => new Message().AdoptStorage(new byte[1048577], 1048577));
            Assert.Throws<NetException>(() => new Message().WriteString(new string('x', 1048577)));
            Assert.IsFalse(new Message().HasBytes(1), "an empty received message has no storage");

            var empty = new Message();
            empty.WriteBytes(null);
            empty.WriteBytes(new byte[] { 1, 2 }, 0);
            Assert.AreEqual(0, empty.Length);
        }
    }
}
