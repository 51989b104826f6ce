using System;
using System.Collections.Generic;
using System.Linq;
using System.Threading;
using NUnit.Framework;

namespace KorvaNet.Tests
{
    // Two reliable UDP streams joined by a channel that loses, repeats and reorders datagrams.
    [TestFixture]
    public class ReliableUdpTests
    {
        class Peer : IReliableUdpPeer
        {
            public HostID Id;
            public bool IsRelayed;
            public int Rtt;
            public readonly List<byte[]> Sent = new List<byte[]>();
            public HostID PeerId { get { return Id; } }
            public bool Relayed { get { return IsRelayed; } }
            public int RoundTripMs { get { return Rtt; } }
            public bool RelaxedFraming { get { return false; } }
            public int MaxMessageLength { get { return 65536; } }
            public void SendDirect(SendFragments message, SendOptions options) { Sent.Add(message.ToArray()); }
            public void SendRelayed(SendFragments message, SendOptions options) { Sent.Add(message.ToArray()); }
        }

        static List<ReceivedMessage> Deliver(ReliableUdp stream, byte[] datagram)
        {
            var output = new List<ReceivedMessage>();
            var message = new Message(ByteArray.FromArray(datagram));
            byte type;
            Assert.IsTrue(message.ReadByte(out type));
            Assert.AreEqual(ReliableUdp.FrameType, type);
            int error;
            stream.ReadFrame(message, output, out error);
            return output;
        }

        static SendFragments Payload(int value, int size)
        {
            var m = new Message();
            m.WriteInt32(value);
            m.WriteBytes(Enumerable.Range(0, size).Select(i => (byte)(value + i)).ToArray());
            return new SendFragments(m);
        }

        [Test]
        public void EverythingArrivesOnceInOrderThroughABadChannel()
        {
            var pa = new Peer { Id = (HostID)3, Rtt = 10 };
            var pb = new Peer { Id = (HostID)2, Rtt = 10 };
            var a = new ReliableUdp(pa);
            var b = new ReliableUdp(pb);
            a.Reset(1000);
            b.Reset(1000);
            const int count = 300;
            for (int i = 0; i < count; i++)
                a.Send(Payload(i, i % 7 == 0 ? 3000 : 40));
            var random = new Random(11);
            var inFlight = new List<Tuple<ReliableUdp, byte[]>>();
            var received = new List<int>();
            var watch = System.Diagnostics.Stopwatch.StartNew();
            while (received.Count < count && watch.ElapsedMilliseconds < 60000)
            {
                a.Tick();
                b.Tick();
                foreach (var route in new[] { Tuple.Create(pa, b), Tuple.Create(pb, a) })
                {
                    foreach (byte[] datagram in route.Item1.Sent)
                    {
                        int roll = random.Next(100);
                        if (roll < 20)
                            continue;                                   // lost
                        inFlight.Insert(random.Next(inFlight.Count + 1), Tuple.Create(route.Item2, datagram));  // reordered
                        if (roll < 30)
                            inFlight.Insert(random.Next(inFlight.Count + 1), Tuple.Create(route.Item2, datagram));  // repeated
                    }
                    route.Item1.Sent.Clear();
                }
                foreach (var item in inFlight)
                    foreach (ReceivedMessage m in Deliver(item.Item1, item.Item2))
                        if (item.Item1 == b)
                        {
                            int value;
                            Assert.IsTrue(m.Message.ReadInt32(out value));
                            CollectionAssert.AreEqual(Enumerable.Range(0, value % 7 == 0 ? 3000 : 40).Select(i => (byte)(value + i)).ToArray(),
                                                      m.Message.RemainingBytes());
                            received.Add(value);
                        }
                inFlight.Clear();
                Thread.Sleep(1);
            }
            CollectionAssert.AreEqual(Enumerable.Range(0, count).ToList(), received);
            Assert.Greater(a.Host.Retransmissions, 0);
            Assert.Greater(b.Host.Duplicates + a.Host.Retransmissions, 0);
        }

        [Test]
        public void WindowOpensWithAcknowledgements()
        {
            var peer = new Peer { Id = (HostID)3 };
            var stream = new ReliableUdp(peer);
            stream.Reset(5);
            var bytes = new Message();
            bytes.WriteBytes(new byte[4997]);
            stream.Host.Queue(new SendFragments(bytes));
            stream.Tick();
            Assert.AreEqual(3, peer.Sent.Count, "window 3: three frames");
            Assert.IsTrue(peer.Sent.All(d => d.Length == 1 + 1 + 4 + 1 + 2 + 1300));
            Assert.AreEqual(3.0f, stream.Host.Window);
            // An acknowledgement of the first two (next expected: 7) frees two and opens to 5.
            var ack = new ReliableUdpFrame { Kind = ReliableUdpFrame.AckKind, AckNumber = 7 };
            int error;
            stream.ReceiveFrame(ack, new List<ReceivedMessage>(), out error);
            Assert.AreEqual(5.0f, stream.Host.Window);
            Assert.AreEqual(1, stream.Host.SendWindowFrames);
            // Four that free nothing: fast retransmission and half the window, never below 3.
            for (int i = 0; i < 4; i++)
                stream.ReceiveFrame(ack, new List<ReceivedMessage>(), out error);
            Assert.AreEqual(3.0f, stream.Host.Window);
            peer.Sent.Clear();
            stream.Tick();
            Assert.AreEqual(1, stream.Host.Retransmissions);
        }

        [Test]
        public void RelayedStreamGoesThroughTheServerUnwindowed()
        {
            var peer = new Peer { Id = (HostID)9, IsRelayed = true };
            var stream = new ReliableUdp(peer);
            stream.Reset(40);
            stream.Send(Payload(1, 5000));
            stream.Tick();
            // One type-24 message: peer 9, frame 40, all 5,000 + 4 + 3 framed bytes at once.
            Assert.AreEqual(1, peer.Sent.Count);
            Assert.AreEqual("18 09 00 00 00 28 00 00 00", Hex.Text(peer.Sent[0].Take(9).ToArray()));
            Assert.AreEqual(0, stream.Host.SendWindowFrames, "nothing waits for an acknowledgement");
            Assert.AreEqual(41, stream.Flush(), "the next relayed copy takes the number after the flushed frame");
            stream.Tick();
            Assert.AreEqual(1, peer.Sent.Count, "no acknowledgement goes through the server");
        }

        [Test]
        public void TimeoutFollowsTheRoundTripAndBacksOff()
        {
            var peer = new Peer { Id = (HostID)3, Rtt = 50 };
            var stream = new ReliableUdp(peer);
            stream.Reset(0);
            Assert.AreEqual(500, stream.Host.RetransmitTimeout, "4 × 50 + 300");
            stream.Send(Payload(1, 10));
            stream.Tick();
            Assert.AreEqual(1, peer.Sent.Count);
            Thread.Sleep(560);
            stream.Tick();
            Assert.AreEqual(2, peer.Sent.Count, "resent after 500 ms");
            Assert.AreEqual(1, stream.Host.Retransmissions);
            Assert.AreEqual(3.0f, stream.Host.Window);
        }

        [Test]
        public void OutOfOrderFramesAreDeliveredInOrder()
        {
            var peer = new Peer { Id = (HostID)3 };
            var stream = new ReliableUdp(peer);
            stream.Reset(5);
            var output = new List<ReceivedMessage>();
            int error;
            foreach (int number in new[] { 7, 5, 6 })
            {
                var frame = new ReliableUdpFrame { Kind = ReliableUdpFrame.DataKind, Number = number };
                var m = new Message();
                m.WriteByte(0xA0);
                m.WriteByte((byte)number);
                var framed = new SendFragments();
                TcpSocket.WriteFrame(new SendFragments(m), framed, new Message(), false);
                frame.Data = ByteArray.FromArray(framed.ToArray());
                Assert.IsTrue(stream.ReceiveFrame(frame, output, out error));
            }
            CollectionAssert.AreEqual(new[] { 5, 6, 7 }, output.Select(r => (int)r.Message.Buffer[1]).ToArray());
            // A frame already delivered is a duplicate, and still owes an acknowledgement.
            var old = new ReliableUdpFrame { Kind = ReliableUdpFrame.DataKind, Number = 5 };
            stream.ReceiveFrame(old, output, out error);
            Assert.AreEqual(1, stream.Host.Duplicates);
            Thread.Sleep(310);
            stream.Tick();
            Assert.AreEqual(1, stream.Host.AckOnlyFramesSent);
            Assert.AreEqual("14 02 08 00 00 00 00", Hex.Text(peer.Sent.Last()), "kind 2, next expected 8, not busy");
        }

        [Test]
        public void FarAheadFramesAreNotHeldAndResetMendsABrokenStream()
        {
            var peer = new Peer { Id = (HostID)3 };
            var stream = new ReliableUdp(peer);
            stream.Reset(0);
            int error;
            var output = new List<ReceivedMessage>();
            var far = new ReliableUdpFrame { Kind = ReliableUdpFrame.DataKind, Number = ReliableUdpHost.MaxReceiveWindowFrames };
            far.Data = ByteArray.FromArray(new byte[100]);
            stream.ReceiveFrame(far, output, out error);
            Assert.AreEqual(0, stream.Host.ReceiveWindowFrames);
            var near = new ReliableUdpFrame { Kind = ReliableUdpFrame.DataKind, Number = 5, Data = ByteArray.FromArray(new byte[1]) };
            stream.ReceiveFrame(near, output, out error);
            Assert.AreEqual(1, stream.Host.ReceiveWindowFrames);

            // A length above the limit breaks the stream; a reset makes it whole again.
            var bad = new ReliableUdpFrame { Kind = ReliableUdpFrame.DataKind, Number = 0 };
            bad.Data = ByteArray.FromArray(Hex.Concat(Hex.Bytes("13 57"), ScalarCoder.EncodeScalar(1 << 20), new byte[1]));
            Assert.IsFalse(stream.ReceiveFrame(bad, output, out error));
            Assert.IsTrue(stream.Broken);
            stream.Reset(0);
            Assert.IsFalse(stream.Broken);
            var good = new ReliableUdpFrame { Kind = ReliableUdpFrame.DataKind, Number = 0, Data = ByteArray.FromArray(Hex.Bytes("13 57 01 AA")) };
            output.Clear();
            Assert.IsTrue(stream.ReceiveFrame(good, output, out error));
            Assert.AreEqual(1, output.Count);
        }
    }
}
