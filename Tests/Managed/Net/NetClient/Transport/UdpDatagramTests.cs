using System.Linq;
using System.Net;
using NUnit.Framework;

namespace KorvaNet.Tests
{
    // The datagram header, the send queues that pack and cut datagrams, and the board that
    // reassembles them. Expected bytes are laid out by hand from the format.
    [TestFixture]
    public class UdpDatagramTests
    {
        static readonly IPEndPoint Peer = new IPEndPoint(IPAddress.Parse("127.0.0.1"), 40000);

        static byte[][] Drain(UdpSendQueueSet queues)
        {
            var datagrams = new System.Collections.Generic.List<byte[]>();
            var builder = new UdpPacketBuilder();
            while (queues.NextPacket(builder, 1000, true))
                datagrams.Add(builder.Data.ToArray());
            return datagrams.ToArray();
        }

        static SendFragments Framed(int payloadLength)
        {
            var frame = new SendFragments();
            var payload = new Message();
            payload.WriteBytes(Enumerable.Range(0, payloadLength).Select(i => (byte)i).ToArray());
            TcpSocket.WriteFrame(new SendFragments(payload), frame, new Message(), false);
            return frame;
        }

        [Test]
        public void RawHeaderFromHostFiveToTheServer()
        {
            var queues = new UdpSendQueueSet(null);
            var options = new SendOptions(3, false) { UdpListSelector = false };
            byte[] raw = Hex.Repeat(7, 50);
            var payload = new SendFragments();
            payload.AddSegment(raw, raw.Length);
            queues.Enqueue(HostID.Server, 0x51, Peer, payload, 1000, options);
            byte[] datagram = Drain(queues).Single();
            Assert.AreEqual("51 80 32 00", Hex.Text(datagram.Take(4).ToArray()));
            Assert.AreEqual(54, datagram.Length);
        }

        [Test]
        public void SmallFramesShareADatagramAndALoneOneLosesItsLength()
        {
            var queues = new UdpSendQueueSet(null);
            var options = new SendOptions(3, false);
            for (int i = 0; i < 4; i++)
                queues.Enqueue(HostID.Server, 0x21, Peer, Framed(396), 1000, options);   // 400 bytes framed
            byte[][] datagrams = Drain(queues);
            Assert.AreEqual(2, datagrams.Length);
            // Coalesced (kind 1), a 2-byte total length of 1,200: three frames of 400.
            Assert.AreEqual(1, datagrams[0][1] >> 6);
            Assert.AreEqual(1, (datagrams[0][1] >> 4) & 3);
            Assert.AreEqual(1200, datagrams[0][2] | datagrams[0][3] << 8);
            // The fourth went alone: 0x5813 and the 396 bytes, no length.
            byte[] lone = datagrams[1];
            int headerLength = lone.Length - 398;
            Assert.AreEqual("13 58 00 01", Hex.Text(lone.Skip(headerLength).Take(4).ToArray()));
        }

        [Test]
        public void LargeFrameIsCutIntoFragments()
        {
            var queues = new UdpSendQueueSet(null);
            queues.Enqueue(HostID.Server, 0x21, Peer, Framed(2996), 1000, new SendOptions(3, false));  // 3,000 framed
            byte[][] datagrams = Drain(queues);
            Assert.AreEqual(3, datagrams.Length);
            int[] payloadLengths = { 1300, 1300, 400 };
            for (int i = 0; i < 3; i++)
            {
                byte[] d = datagrams[i];
                int word = d[0] | d[1] << 8;
                Assert.AreEqual(1, word >> 14, "coalesced");
                Assert.AreEqual(1, (word >> 12) & 3, "two-byte total length");
                Assert.AreEqual(3000, d[2] | d[3] << 8);
                int idLength = ((word >> 10) & 3) == 0 ? 1 : ((word >> 10) & 3) == 1 ? 2 : 4;
                Assert.AreEqual(i, d[4 + idLength], "fragment index");
                Assert.AreEqual(payloadLengths[i], d.Length - (5 + idLength));
            }
        }

        // The first destination on the ready list has only a frame that waited past the age limit
        // of its priority: the sweep drops it and that destination sends nothing, but the next
        // one on the list still sends in the same call.
        [Test]
        public void AStaleDestinationDoesNotKeepTheNextFromSending()
        {
            var queues = new UdpSendQueueSet(null);
            var other = new IPEndPoint(IPAddress.Parse("127.0.0.1"), 40001);
            var options = new SendOptions(2, false);
            // Two 1,000-byte frames do not share a datagram: the second waits in the ready list.
            queues.Enqueue(HostID.Server, 0x21, Peer, Framed(996), 1000, options);
            queues.Enqueue(HostID.Server, 0x21, Peer, Framed(996), 1000, options);
            var builder = new UdpPacketBuilder();
            Assert.IsTrue(queues.NextPacket(builder, 1000, true));
            Assert.AreEqual(Peer, builder.Destination);
            Assert.AreEqual(1, queues.QueuedCount(Peer));

            long late = 1000 + NetConfig.StaleUnreliableAgeMs + 1;
            queues.Enqueue(HostID.Server, 0x21, other, Framed(96), late, options);
            Assert.IsTrue(queues.NextPacket(builder, late, false), "the second destination sends");
            Assert.AreEqual(other, builder.Destination);
            Assert.AreEqual(0, queues.QueuedCount(Peer), "the stale frame was dropped");
            Assert.IsFalse(queues.NextPacket(builder, late, true));
        }

        // Datagrams laid out by hand: [header word][total][id][index][bytes].
        static byte[] Fragment(int total, int id, int index, byte fill, int count, byte tagByte = 0x00)
        {
            var m = new Message();
            UdpDatagramHeader.Write(m, UdpDatagramHeader.CoalescedPacket, tagByte, total, id, index);
            m.WriteBytes(Hex.Repeat(fill, count));
            return m.Buffer.ToArray();
        }

        [Test]
        public void FragmentsInAnyOrderDeliverOnce()
        {
            var board = new UdpDefragBoard();
            byte[] payload;
            string error;
            byte[][] parts = { Fragment(3000, 9, 0, 1, 1300), Fragment(3000, 9, 1, 2, 1300), Fragment(3000, 9, 2, 3, 400) };
            Assert.AreEqual(1, board.Push(parts[2], parts[2].Length, Peer, (HostID)2, HostID.Server, 0, 65536, out payload, out error));
            Assert.AreEqual(1, board.Push(parts[0], parts[0].Length, Peer, (HostID)2, HostID.Server, 0, 65536, out payload, out error));
            Assert.AreEqual(1, board.Push(parts[0], parts[0].Length, Peer, (HostID)2, HostID.Server, 0, 65536, out payload, out error));
            Assert.AreEqual(0, board.Push(parts[1], parts[1].Length, Peer, (HostID)2, HostID.Server, 0, 65536, out payload, out error));
            Assert.AreEqual(3000, payload.Length);
            Assert.AreEqual(3, payload[2999]);
            foreach (byte[] part in parts)
                Assert.AreEqual(1, board.Push(part, part.Length, Peer, (HostID)2, HostID.Server, 0, 65536, out payload, out error),
                                "a repeated packet within the period is dropped");
        }

        [Test]
        public void BadDatagramsAndTags()
        {
            var board = new UdpDefragBoard();
            byte[] payload;
            string error;
            byte[] shortFragment = Fragment(3000, 4, 0, 1, 1299);
            Assert.AreEqual(2, board.Push(shortFragment, shortFragment.Length, Peer, (HostID)3, (HostID)2, 0, 65536, out payload, out error));
            Assert.IsNotNull(error);
            byte[] tooLong = Fragment(100, 4, 0, 1, 100);
            Assert.AreEqual(2, board.Push(tooLong, tooLong.Length, Peer, (HostID)3, (HostID)2, 0, 50, out payload, out error));
            // At host 2 expecting sender 3: tag 0x31 names host 1 as receiver, 0x32 fits, and a
            // nibble of 0 matches anything.
            var cases = new[] { new { Tag = (byte)0x31, Result = 1 }, new { Tag = (byte)0x32, Result = 0 },
                                new { Tag = (byte)0x02, Result = 0 }, new { Tag = (byte)0x42, Result = 1 } };
            int id = 10;
            foreach (var c in cases)
            {
                byte[] d = Fragment(10, id++, 0, 5, 10, c.Tag);
                Assert.AreEqual(c.Result, board.Push(d, d.Length, Peer, (HostID)3, (HostID)2, 0, 65536, out payload, out error),
                                "tag " + c.Tag.ToString("X2"));
            }
        }

        [Test]
        public void RawDatagramsAreNeverTakenForRepeats()
        {
            var board = new UdpDefragBoard();
            byte[] payload;
            string error;
            byte[] raw = Hex.Bytes("51 80 03 00 AA BB CC");
            Assert.AreEqual(0, board.Push(raw, raw.Length, Peer, (HostID)5, HostID.Server, 0, 65536, out payload, out error));
            Assert.AreEqual(0, board.Push(raw, raw.Length, Peer, (HostID)5, HostID.Server, 1, 65536, out payload, out error));
            Assert.AreEqual("AA BB CC", Hex.Text(payload));
        }

        [Test]
        public void ClaimedLengthsAreCapped()
        {
            var board = new UdpDefragBoard();
            byte[] payload;
            string error;
            // First fragments of packets that never complete: from one sender, and from many.
            for (int id = 0; id < 100; id++)
            {
                byte[] d = Fragment(2000, id, 0, 1, 1300);
                board.Push(d, d.Length, Peer, HostID.None, HostID.None, id, 65536, out payload, out error);
            }
            Assert.AreEqual(UdpDefragBoard.MaxAssembliesPerSender * 2000, board.AssemblyBytes);
            // The newest packets are kept: the last one still completes.
            byte[] last = Fragment(2000, 99, 1, 1, 700);
            Assert.AreEqual(0, board.Push(last, last.Length, Peer, HostID.None, HostID.None, 100, 65536, out payload, out error));
            for (int port = 1; port < 100; port++)
            {
                byte[] d = Fragment(NetConfig.MessageMaxLength, 1, 0, 1, 1300);
                board.Push(d, d.Length, new IPEndPoint(IPAddress.Loopback, port), HostID.None, HostID.None, 200 + port,
                           NetConfig.MessageMaxLength, out payload, out error);
            }
            Assert.LessOrEqual(board.AssemblyBytes, UdpDefragBoard.MaxAssemblyBytes);
            board.Prune(200 + NetConfig.UdpReassemblyTimeoutMs + 100);
            Assert.AreEqual(0, board.AssemblyBytes, "unfinished packets age out");
        }

        [Test]
        public void LateFragmentOfADeliveredPacketStartsNothing()
        {
            var board = new UdpDefragBoard();
            byte[] payload;
            string error;
            byte[] first = Fragment(2000, 3, 0, 1, 1300), second = Fragment(2000, 3, 1, 1, 700);
            board.Push(first, first.Length, Peer, HostID.None, HostID.None, 0, 65536, out payload, out error);
            Assert.AreEqual(0, board.Push(second, second.Length, Peer, HostID.None, HostID.None, 0, 65536, out payload, out error));
            Assert.AreEqual(1, board.Push(second, second.Length, Peer, HostID.None, HostID.None, 0, 65536, out payload, out error));
            Assert.AreEqual(0, board.AssemblyBytes);
        }
    }
}
