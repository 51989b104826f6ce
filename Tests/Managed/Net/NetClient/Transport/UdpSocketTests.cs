using System.Net;
using System.Net.Sockets;
using NUnit.Framework;

namespace KorvaNet.Tests
{
    // One client datagram socket on loopback against a plain receiving socket.
    [TestFixture]
    public class UdpSocketTests
    {
        static readonly IPAddress Loopback = IPAddress.Parse("127.0.0.1");

        TestCore m_Core;
        Socket m_Receiver;
        IPEndPoint m_ReceiverAddress;

        [SetUp]
        public void SetUp()
        {
            m_Core = new TestCore();
            m_Datagrams = 0;
            m_Bytes = 0;
            m_Now = NetClock.GetTimeMs();
            m_Receiver = new Socket(AddressFamily.InterNetwork, SocketType.Dgram, ProtocolType.Udp);
            m_Receiver.Bind(new IPEndPoint(Loopback, 0));
            m_ReceiverAddress = (IPEndPoint)m_Receiver.LocalEndPoint;
        }

        [TearDown]
        public void TearDown()
        {
            m_Receiver.Close();
        }

        UdpSocket Bound()
        {
            var socket = new UdpSocket(m_Core, NetClock.GetTimeMs(), address => { });
            Assert.IsTrue(socket.CreateAndBind(false, new IPEndPoint(Loopback, 0)));
            return socket;
        }

        // Queues count payloads of 10 bytes, each 10 ms after the last so that the destination's
        // pacing lets each go at once, and sends what the socket takes; returns the datagrams
        // that went out.
        long SendPayloads(UdpSocket socket, int count, int ttl)
        {
            for (int i = 0; i < count; i++)
            {
                var options = new SendOptions(3, false) { Ttl = ttl };
                var payload = new Message();
                payload.AppendBytes(new byte[] { 1, 2, 3, 4, 5, 6, 7, 8, 9, (byte)i });
                m_Now += 10;
                socket.SendMessage((HostID)2, 0x21, m_ReceiverAddress, payload, m_Now, options);
                socket.SendNow(m_Now, ref m_Datagrams, ref m_Bytes);
            }
            return m_Datagrams;
        }

        long m_Datagrams;
        long m_Bytes;
        long m_Now;

        [Test]
        public void SimulatedLossDropsItsShareBeforeQueueing()
        {
            UdpSocket socket = Bound();
            socket.SimulatedLossPercent = 100;
            Assert.AreEqual(0, SendPayloads(socket, 20, -1));
            Assert.AreEqual(0, socket.QueuedCount(m_ReceiverAddress));
            Assert.AreEqual(0, m_Receiver.Available);

            socket.SimulatedLossPercent = 0;
            Assert.AreEqual(20, SendPayloads(socket, 20, -1));
            socket.Close();
        }

        [Test]
        public void APerDatagramTimeToLiveIsRestoredAfterTheSend()
        {
            UdpSocket socket = Bound();
            socket.Socket.Ttl = 61;
            Assert.AreEqual(1, SendPayloads(socket, 1, 3));
            Assert.AreEqual(61, socket.Socket.Ttl);
            Assert.AreEqual(2, SendPayloads(socket, 1, -1));
            Assert.AreEqual(61, socket.Socket.Ttl);
            socket.Close();
        }

        [Test]
        public void OnlyAClosedSocketIsMadeAgainOnAFreshPort()
        {
            UdpSocket socket = Bound();
            Assert.Throws<NetException>(() => socket.Recreate(Loopback));
            int oldPort = socket.LocalAddress.Port;
            socket.Close();
            socket.Close();
            Assert.IsTrue(socket.IsClosed);

            // The old port is someone else's now: the socket still comes back.
            using (var squatter = new Socket(AddressFamily.InterNetwork, SocketType.Dgram, ProtocolType.Udp))
            {
                squatter.Bind(new IPEndPoint(Loopback, oldPort));
                Assert.IsTrue(socket.Recreate(Loopback));
            }
            Assert.IsFalse(socket.IsClosed);
            Assert.AreEqual(1, socket.Generation);
            Assert.AreEqual(Loopback, socket.LocalAddress.Address);
            Assert.AreNotEqual(oldPort, socket.LocalAddress.Port);
            Assert.AreEqual(1, SendPayloads(socket, 1, -1), "the new socket sends");

            // Bound to the any-address the socket has no usable local address.
            socket.Close();
            Assert.IsFalse(socket.Recreate(IPAddress.Any));
            Assert.IsTrue(socket.IsClosed);
            Assert.AreEqual(2, socket.Generation);
        }
    }
}
