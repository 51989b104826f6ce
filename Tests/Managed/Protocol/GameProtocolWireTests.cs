using System;
using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;
using Random = System.Random;
using Vector3 = KorvaEngine.Vector3;
using KorvaNet;
using NUnit.Framework;
using VMNetworkFrameworkCS;

namespace KorvaGame.Tests
{
    // The wire forms of the game's records, dates and throw samples against Python's struct,
    // utf-16-le, uuid and zoneinfo and the game server peer's own encoder.
    [TestFixture]
    public class GameProtocolWireTests
    {
        static readonly DateTime Utc = new DateTime(2020, 1, 2, 3, 4, 5, DateTimeKind.Utc);
        string m_Zone;

        [SetUp]
        public void KeepZone()
        {
            m_Zone = Environment.GetEnvironmentVariable("TZ");
        }

        [TearDown]
        public void RestoreZone()
        {
            Environment.SetEnvironmentVariable("TZ", m_Zone);
            TimeZoneInfo.ClearCachedData();
        }

        const string TicksOf = "import datetime, struct\n" +
            "t = ((datetime.datetime(2020, 1, 2, 3, 4, 5) - datetime.datetime(1, 1, 1)) // datetime.timedelta(microseconds=1)) * 10\n";

        [Test]
        public void UniversalAndUnspecifiedDatesPackTheirTicks()
        {
            string[] expected = GameWire.Python(TicksOf +
                "print(struct.pack('<Q', t | 1 << 62).hex(), struct.pack('<Q', t).hex())").Split(' ');
            Assert.AreEqual(0x48D78F306D3B0080L, ProtocolMarshaler.PackDate(Utc));
            var message = new Message();
            ProtocolMarshaler.Write(message, Utc);
            ProtocolMarshaler.Write(message, DateTime.SpecifyKind(Utc, DateTimeKind.Unspecified));
            Assert.AreEqual(expected[0] + expected[1], GameWire.Hex(message));

            DateTime universal, unspecified;
            Assert.IsTrue(ProtocolMarshaler.Read(message, out universal));
            Assert.IsTrue(ProtocolMarshaler.Read(message, out unspecified));
            Assert.AreEqual(DateTimeKind.Utc, universal.Kind);
            Assert.AreEqual(Utc.Ticks, universal.Ticks);
            Assert.AreEqual(DateTimeKind.Unspecified, unspecified.Kind);
            Assert.AreEqual(Utc.Ticks, unspecified.Ticks);
            // Nothing left: the date of packed value 0, and false.
            DateTime missing;
            Assert.IsFalse(ProtocolMarshaler.Read(message, out missing));
            Assert.AreEqual(0L, missing.Ticks);
        }

        [TestCase("Asia/Kathmandu")]
        [TestCase("America/St_Johns")]
        public void ALocalDateTravelsAsUniversalAndReturnsAsTheSameInstant(string zone)
        {
            Environment.SetEnvironmentVariable("TZ", zone);
            TimeZoneInfo.ClearCachedData();
            string[] expected = GameWire.Python(TicksOf + "from zoneinfo import ZoneInfo\n" +
                "wall = datetime.datetime(2020, 1, 2, 3, 4, 5, tzinfo=datetime.timezone.utc).astimezone(ZoneInfo('" + zone + "'))\n" +
                "print(struct.pack('<Q', t | 1 << 63).hex(), struct.pack('<Q', t | 3 << 62).hex(), wall.strftime('%Y-%m-%dT%H:%M:%S'))").Split(' ');
            DateTime local = Utc.ToLocalTime();
            Assert.AreEqual(expected[2], local.ToString("s", CultureInfo.InvariantCulture), "the zone is in use");

            var message = new Message();
            ProtocolMarshaler.Write(message, local);
            Assert.AreEqual(expected[0], GameWire.Hex(message));
            // Kind 3 reads as kind 2 does.
            message.AppendBytes(GameWire.FromHex(expected[1]).RemainingBytes());
            for (int i = 0; i < 2; i++)
            {
                DateTime back;
                Assert.IsTrue(ProtocolMarshaler.Read(message, out back));
                Assert.AreEqual(DateTimeKind.Local, back.Kind);
                Assert.AreEqual(expected[2], back.ToString("s", CultureInfo.InvariantCulture));
                Assert.AreEqual(Utc, back.ToUniversalTime());
            }
        }

        [Test]
        public void TicksBeyondTheLastDateAreRefused()
        {
            var message = new Message();
            message.WriteInt64(DateTime.MaxValue.Ticks + 1);
            DateTime value;
            Assert.IsFalse(ProtocolMarshaler.Read(message, out value));
            Assert.AreEqual(0L, value.Ticks);
        }

        [Test]
        public void RecordsAndListsAreWrittenAsThePeerEncodesThem()
        {
            var random = new Random(68);
            foreach (Type type in new[] { typeof(CActorInfo), typeof(CActorInfo_Opponent), typeof(CFriendInfo), typeof(CRankingInfo),
                                          typeof(CRankingUserData), typeof(CRankingUserHistory), typeof(RankingSeasonInfo),
                                          typeof(CSearchPlayerInfo), typeof(CUserMatchingInfo), typeof(CEquipBallInfo) })
            {
                object record = GameWire.Sample(type, random);
                var message = new Message();
                typeof(ProtocolMarshaler).GetMethod("Write", new[] { typeof(Message), type }).Invoke(null, new[] { message, record });
                Assert.AreEqual(GameWire.Python("print(g.encode_value('" + type.Name + "', " + GameWire.Literal(record) + ").hex())"),
                                GameWire.Hex(message), type.Name);
                // Read back, it writes the same bytes again.
                var args = new object[] { message, null };
                Assert.IsTrue((bool)typeof(ProtocolMarshaler).GetMethod("Read", new[] { typeof(Message), type.MakeByRefType() }).Invoke(null, args), type.Name);
                Assert.AreEqual(GameWire.Literal(record), GameWire.Literal(args[1]), type.Name);
            }
            var friends = new List<CFriendInfo>();
            var empty = new Message();
            ProtocolMarshaler.Write(empty, friends);
            Assert.AreEqual("00", GameWire.Hex(empty));
            List<CFriendInfo> none;
            Assert.IsTrue(ProtocolMarshaler.Read(empty, out none));
            Assert.IsNotNull(none);
            Assert.AreEqual(0, none.Count);
        }

        [Test]
        public void TheProtocolVersionIsTheGuidTheServerExpects()
        {
            var message = new Message();
            message.WriteGuid(new ProtocolVersion().Value);
            Assert.AreEqual(GameWire.Python("import uuid; print(uuid.UUID(g.PROTOCOL_VERSION).bytes_le.hex())"), GameWire.Hex(message));
        }

        [Test]
        public void AShortRecordKeepsItsDefaultsAndSaysSo()
        {
            Assert.AreEqual(RankingType.None, new CRankingInfo().rankingType);
            var message = new Message();
            message.WriteInt32(3);
            CRankingInfo info;
            Assert.IsFalse(ProtocolMarshaler.Read(message, out info));
            Assert.AreEqual(3, (int)info.rankingType);
            Assert.AreEqual(0, (int)info.state);
            Assert.AreEqual(0, info.rank);
            Assert.AreEqual(0L, info.score);
            foreach (CReward reward in new[] { info.reward1, info.reward2 })
            {
                Assert.IsNotNull(reward);
                Assert.AreEqual(RewardType.None, reward.rewardType);
                Assert.AreEqual(0, reward.amount);
            }
        }

        [Test]
        public void CountsBeyondTheBytesLeftAreRefusedWithoutBuildingItems()
        {
            var message = new Message();
            message.WriteScalarInt32(1000000);
            message.WriteInt32(1);
            List<CRankingUserData> list;
            Assert.IsFalse(ProtocolMarshaler.Read(message, out list));
            Assert.AreEqual(0, list.Count);
            // A repeated key keeps its first value and the reading goes on.
            message = GameWire.FromHex(GameWire.Python("print(g.encode_value('{i:i}', [[5, 1], [5, 2], [6, 3]]).hex())"));
            Dictionary<int, int> table;
            Assert.IsTrue(ProtocolMarshaler.ReadDictionary(message, out table, new ItemReader<int>(Marshaler.ReadInt32), new ItemReader<int>(Marshaler.ReadInt32)));
            Assert.AreEqual(2, table.Count);
            Assert.AreEqual(1, table[5]);
            Assert.AreEqual(3, table[6]);
        }

        // Float32 inputs, the product in double precision, truncated toward zero, clamped to 16 bits.
        static int[] PythonHundredths(float[] values)
        {
            var bits = new List<string>();
            foreach (float value in values)
                bits.Add(BitConverter.ToInt32(BitConverter.GetBytes(value), 0).ToString(CultureInfo.InvariantCulture));
            string text = GameWire.Python("import struct, math\n" +
                "print(' '.join(str(max(-32768, min(32767, math.trunc(struct.unpack('<f', struct.pack('<i', b))[0] * 100.0)))) " +
                "for b in [" + string.Join(", ", bits) + "]))");
            return Array.ConvertAll(text.Split(' '), s => int.Parse(s, CultureInfo.InvariantCulture));
        }

        [Test]
        public void ThrowSamplesAreHundredthsTruncatedAndClampedToTheirField()
        {
            float next = BitConverter.ToSingle(BitConverter.GetBytes(BitConverter.ToInt32(BitConverter.GetBytes(327.68f), 0) + 1), 0);
            var inputs = new[] { 1.234f, -0.5f, 20.009f, 1.237f, -0.019f, 327.68f, next, -327.68f, -327.69f, 1000f, -1e9f };
            int[] expected = PythonHundredths(inputs);
            CollectionAssert.AreEqual(new[] { 123, -50, 2000, 123, -1, 32767, 32767, -32767, -32768, 32767, -32768 }, expected, "the oracle's own view");
            var log = new List<string>();
            Application.RegisterLogCallback((text, trace, type) => log.Add(type + " " + text));
            var coded = new List<int>();
            try
            {
                foreach (float input in inputs)
                    coded.Add(BowlingSampleCoding.Hundredths(input));
                // Not a number, and the infinities, which no oracle truncates.
                foreach (float input in new[] { float.NaN, float.PositiveInfinity, float.NegativeInfinity })
                    coded.Add(BowlingSampleCoding.Hundredths(input));
                coded.Add(BowlingSampleCoding.WholeDegrees(float.NaN));
            }
            finally
            {
                Application.RegisterLogCallback(null);
            }
            var all = new List<int>(expected) { 0, 32767, -32768, 0 };
            CollectionAssert.AreEqual(all, coded);
            CollectionAssert.AreEqual(new[] {
                "Warning throw sample: 327.680023 is beyond the 16-bit field, sent as 32767 hundredths",
                "Warning throw sample: -327.69 is beyond the 16-bit field, sent as -32768 hundredths",
                "Warning throw sample: 1000 is beyond the 16-bit field, sent as 32767 hundredths",
                "Warning throw sample: -1E+09 is beyond the 16-bit field, sent as -32768 hundredths",
                "Warning throw sample: NaN sent as 0 hundredths",
                "Warning throw sample: Infinity is beyond the 16-bit field, sent as 32767 hundredths",
                "Warning throw sample: -Infinity is beyond the 16-bit field, sent as -32768 hundredths",
                "Warning throw sample: NaN sent as 0 whole degrees",
            }, log);

            CBowlingVector sample = CBowlingVector.FromPose(new Vector3(1.234f, -0.5f, 20.009f), new Vector3(359.9f, -45.5f, 12f));
            var message = new Message();
            ProtocolMarshaler.Write(message, sample);
            Assert.AreEqual(GameWire.Python("print(g.encode_value('CBowlingVector', [123, -50, 2000, 359, -45, 12]).hex())"), GameWire.Hex(message));
            Assert.AreEqual(1.23f, sample.Position.x, 1e-6f);
            Assert.AreEqual(-0.5f, sample.Position.y, 1e-6f);
            Assert.AreEqual(20.0f, sample.Position.z, 1e-6f);
            CNewBowlingVector ball = CNewBowlingVector.FromPosition(new Vector3(1.234f, -0.5f, 20.009f));
            Assert.AreEqual(new[] { 123, -50, 2000 }, new int[] { ball.posX, ball.posY, ball.posZ });
        }
    }
}
