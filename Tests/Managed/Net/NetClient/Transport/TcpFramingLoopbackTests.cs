using System;
using System.Net;
using System.Net.Sockets;
using System.Threading;
using NUnit.Framework;

namespace KorvaNet.Tests
{
    // The client's TCP connection against a peer on a real loopback connection: what the client
    // frames is what the peer reads, and what the peer writes, however it is cut, comes out as
    // whole messages.
    [TestFixture]
    public class TcpFramingLoopbackTests
    {
        const int WaitMs = 10000;   // only guards against a hang

        TcpListener m_Listener;
        TestCore m_Core;
        TcpSocket m_Client;
        Socket m_Peer;

        [SetUp]
        public void Connect()
        {
            m_Listener = new TcpListener(IPAddress.Loopback, 0);
            m_Listener.Start();
            m_Core = new TestCore();
            m_Client = new TcpSocket(m_Core);
            m_Client.Socket.Connect(m_Listener.LocalEndpoint);
            m_Peer = m_Listener.AcceptSocket();
            m_Peer.ReceiveTimeout = WaitMs;
        }

        [TearDown]
        public void Disconnect()
        {
            m_Client.Close();
            m_Peer.Close();
            m_Listener.Stop();
        }

        byte[] PeerReceive(int count)
        {
            var bytes = new byte[count];
            int received = 0;
            while (received < count)
            {
                int n = m_Peer.Receive(bytes, received, count - received, SocketFlags.None);
                Assert.Greater(n, 0, "the peer's connection ended");
                received += n;
            }
            return bytes;
        }

        void PeerSend(string hex)
        {
            byte[] bytes = Hex.Bytes(hex);
            Assert.AreEqual(bytes.Length, m_Peer.Send(bytes));
        }

        // Takes in received bytes through the client's asynchronous receive, as the client's
        // completion handler does, until count bytes have arrived.
        void ClientReceive(int count)
        {
            int received = 0;
            while (received < count)
            {
                var done = new ManualResetEvent(false);
                IAsyncResult completion = null;
                Assert.AreEqual(0, m_Client.IssueReceive(result => { completion = result; done.Set(); }));
                Assert.IsTrue(m_Client.ReceiveIssued);
                Assert.IsTrue(done.WaitOne(WaitMs), "no bytes arrived");
                m_Client.ReceiveIssued = false;
                int n = m_Client.Socket.EndReceive(completion);
                Assert.Greater(n, 0);
                m_Client.ReceivedBytes.PushBack(m_Client.ReceiveBuffer, n);
                received += n;
            }
            Assert.AreEqual(count, received);
        }

        int Extract(ReceivedMessageList frames, out int error)
        {
            return TcpSocket.ExtractFrames(m_Client.ReceivedBytes, frames, HostID.Server, 1000, out error, false);
        }

        static SendFragments Payload(byte[] bytes)
        {
            var payload = new SendFragments();
            payload.AddSegment(bytes, bytes.Length);
            return payload;
        }

        [Test]
        public void ClientFramesReachThePeer()
        {
            m_Client.Send(Payload(Hex.Bytes("01 02 03")), new SendOptions(), false);
            m_Client.Send(Payload(Hex.Repeat(0x44, 300)), new SendOptions(), false);
            m_Client.Send(Payload(new byte[0]), new SendOptions(), false);
            long sent = 0;
            m_Client.SendNow(NetClock.GetTimeMs(), ref sent);

            byte[] expected = Hex.Concat(Hex.Bytes("13 57 03 01 02 03"), Hex.Bytes("13 57 AC 02"), Hex.Repeat(0x44, 300),
                                         Hex.Bytes("13 57 00"));
            Assert.AreEqual(expected.Length, sent);
            Assert.AreEqual(0, m_Client.SendQueue.TotalBytes);
            Assert.AreEqual(Hex.Text(expected), Hex.Text(PeerReceive(expected.Length)));

            // The asynchronous path sends the same frames.
            m_Client.Send(Payload(Hex.Bytes("7F")), new SendOptions(), false);
            var done = new ManualResetEvent(false);
            IAsyncResult completion = null;
            m_Client.IssueSend(NetClock.GetTimeMs(), result => { completion = result; done.Set(); });
            Assert.IsTrue(m_Client.SendIssued);
            Assert.IsTrue(done.WaitOne(WaitMs));
            int n = m_Client.Socket.EndSend(completion);
            m_Client.SendQueue.PopBytes(n);
            m_Client.SendIssued = false;
            Assert.AreEqual(0, m_Client.SendQueue.TotalBytes);
            Assert.AreEqual("13 57 01 7F", Hex.Text(PeerReceive(4)));
        }

        [Test]
        public void PartialFramesWaitForTheirRest()
        {
            var frames = new ReceivedMessageList();
            int error;
            PeerSend("13 57 05 01 02");
            ClientReceive(5);
            Assert.AreEqual(0, Extract(frames, out error));
            Assert.AreEqual(5, m_Client.ReceivedBytes.Length);

            PeerSend("03 04 05 13 57 01 09 13");
            ClientReceive(8);
            Assert.AreEqual(2, Extract(frames, out error));
            Assert.AreEqual("01 02 03 04 05", Hex.Text(frames[0].Message.Buffer.ToArray()));
            Assert.AreEqual("09", Hex.Text(frames[1].Message.Buffer.ToArray()));
            Assert.AreEqual(1, m_Client.ReceivedBytes.Length);
        }

        [Test]
        public void GarbageBeforeAFrameIsSkipped()
        {
            var frames = new ReceivedMessageList();
            int error;
            PeerSend("DE AD BE EF");
            ClientReceive(4);
            Assert.AreEqual(0, Extract(frames, out error));
            Assert.AreEqual(4, m_Client.ReceivedBytes.Length, "kept until a zero byte shows where to resume");

            PeerSend("00 13 57 02 AB CD");
            ClientReceive(6);
            Assert.AreEqual(1, Extract(frames, out error));
            Assert.AreEqual(0, error);
            Assert.AreEqual("AB CD", Hex.Text(frames[0].Message.Buffer.ToArray()));
            Assert.AreEqual(0, m_Client.ReceivedBytes.Length);
        }

        [Test]
        public void OversizedLengthIsRefusedAndTheStreamDiscarded()
        {
            var frames = new ReceivedMessageList();
            int error;
            PeerSend("13 57 01 11 13 57 E9 07 00 00");   // 1001 bytes announced, limit 1000
            ClientReceive(10);
            Assert.AreEqual(-1, Extract(frames, out error));
            Assert.AreEqual(33, error);
            Assert.AreEqual(0, m_Client.ReceivedBytes.Length);
        }

        [Test]
        public void FullSocketKeepsBytesQueuedAndResetClosesIt()
        {
            m_Client.Socket.Blocking = false;
            const int frameLength = 65536;
            for (int i = 0; i < 128; i++)
                m_Client.Send(Payload(new byte[frameLength]), new SendOptions(), false);
            long sent = 0;
            m_Client.SendNow(NetClock.GetTimeMs(), ref sent);
            Assert.IsFalse(m_Client.Closed, "would-block is not an error");
            Assert.Greater(sent, 0);
            Assert.Greater(m_Client.SendQueue.TotalBytes, 0, "the peer reads nothing, so bytes stay queued");

            m_Peer.LingerState = new LingerOption(true, 0);
            m_Peer.Close();
            for (int attempt = 0; attempt < 1000 && !m_Client.Closed; attempt++)
            {
                m_Client.SendNow(NetClock.GetTimeMs(), ref sent);
                Thread.Sleep(5);
            }
            Assert.IsTrue(m_Client.Closed, "a reset connection closes the socket");
            m_Client.Close();
            Assert.IsTrue(m_Client.Closed);
        }
    }
}
