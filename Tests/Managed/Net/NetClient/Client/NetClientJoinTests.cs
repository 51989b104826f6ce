using System;
using System.IO;
using System.Linq;
using System.Net;
using System.Net.Sockets;
using NUnit.Framework;

namespace KorvaNet.Tests
{
    // Joining the local game server: the first bytes on the wire, the key exchange checked with
    // openssl, and exactly one join event for every outcome.
    [TestFixture]
    public class NetClientJoinTests
    {
        [Test]
        public void FirstBytesAreTheConnectStartFrame()
        {
            using (var server = new GameServerPeer())
            using (var client = new TestClient())
            {
                client.Join(server.Port);
                byte[] first = server.Bytes("first");
                byte[] platform = BitConverter.GetBytes(PlatformCode.Get());
                Assert.AreEqual(Hex.Text(Hex.Concat(Hex.Bytes("13 57 05 32"), platform)), Hex.Text(first.Take(8).ToArray()));
            }
        }

        [Test]
        public void JoinReplyAndAddressesArrive()
        {
            using (var server = new GameServerPeer())
            using (var client = new TestClient())
            {
                client.Join(server.Port);
                Assert.AreEqual("welcome:" + "\x55\x66", System.Text.Encoding.ASCII.GetString(client.JoinReplies[0].ToArray()));
                HostID host = client.Client.GetLocalHostId();
                Assert.AreEqual("[" + (int)host + "]", server.Command("hosts"));
                Assert.AreEqual(client.Client.GetTcpLocalAddress().Port, client.Client.GetTcpExternalAddress().Port,
                                "the server reports the address it sees");
                Assert.IsTrue(client.Client.IsServerConnected());
                Assert.AreNotEqual(Guid.Empty, client.Client.GetServerInstanceGuid());
            }
        }

        static int ClosedPort()
        {
            var listener = new TcpListener(IPAddress.Loopback, 0);
            listener.Start();
            int port = ((IPEndPoint)listener.LocalEndpoint).Port;
            listener.Stop();
            return port;
        }

        [Test]
        public void EveryFailedJoinGivesExactlyOneEvent()
        {
            // A failed handshake closes the connection with the detail TcpConnectFailure, which the
            // join-failed event keeps; the server's answers carry none.
            var cases = new[]
            {
                new { Arguments = "--mode refuse-connect", Expected = ErrorType.ConnectRefused, Detail = ErrorType.Ok },
                new { Arguments = "--mode refuse-join", Expected = ErrorType.BadServerReply, Detail = ErrorType.Ok },
                new { Arguments = "--mode reject", Expected = ErrorType.JoinRejected, Detail = ErrorType.Ok },
                new { Arguments = "--mode short-hello", Expected = ErrorType.BadServerReply, Detail = ErrorType.TcpConnectFailure },
                new { Arguments = "--mode extra-hello", Expected = ErrorType.BadServerReply, Detail = ErrorType.TcpConnectFailure },
                new { Arguments = "--aes-bits 100", Expected = ErrorType.EncryptFailed, Detail = ErrorType.TcpConnectFailure },
            };
            foreach (var c in cases)
                using (var server = new GameServerPeer(c.Arguments))
                using (var client = new TestClient())
                {
                    client.Connect(server.Port);
                    client.PumpUntil(() => client.Joins.Count > 0, "no join event for " + c.Arguments);
                    // Whatever follows (the server closing, the client shutting down) adds nothing.
                    client.PumpUntil(() => client.Client.GetClientState() == ClientState.Disconnected, "not disconnected");
                    client.PumpFor(200);
                    Assert.AreEqual(1, client.Joins.Count, c.Arguments);
                    Assert.AreEqual(c.Expected, client.Joins[0].Type, c.Arguments + ": " + client.Joins[0]);
                    Assert.AreEqual(c.Detail, client.Joins[0].DetailType, c.Arguments + ": " + client.Joins[0]);
                    Assert.AreEqual(0, client.Lefts.Count, c.Arguments);
                    Assert.AreEqual(HostID.None, client.Client.GetLocalHostId(), c.Arguments);
                    if (c.Expected == ErrorType.JoinRejected)
                        Assert.AreEqual("rejected:\x55\x66", System.Text.Encoding.ASCII.GetString(client.JoinReplies[0].ToArray()));
                }
        }

        [Test]
        public void ClosedPortGivesOneTcpConnectFailure()
        {
            using (var client = new TestClient())
            {
                client.Connect(ClosedPort());
                client.PumpUntil(() => client.Joins.Count > 0, "no join event");
                client.PumpFor(200);
                Assert.AreEqual(1, client.Joins.Count);
                var failure = (ConnectFailureInfo)client.Joins[0];
                Assert.AreEqual(ErrorType.TcpConnectFailure, failure.Type);
                Assert.AreEqual(SocketError.ConnectionRefused, failure.SocketError);
                Assert.AreEqual(0, client.Lefts.Count);
            }
        }

        [Test]
        public void AServerGivenByHostNameIsReportedAtItsAddress()
        {
            // Refused by the server after the connection, and a port nobody listens on: either
            // way the notice names the address the name led to, never the any-address.
            using (var server = new GameServerPeer("--mode refuse-connect"))
            using (var client = new TestClient())
            {
                ConnectParams param = TestClient.Params(server.Port);
                param.ServerAddress = "localhost";
                Assert.IsTrue(client.Client.Connect(param));
                client.PumpUntil(() => client.Joins.Count > 0, "no join event");
                var failure = (ConnectFailureInfo)client.Joins[0];
                Assert.AreEqual(ErrorType.ConnectRefused, failure.Type);
                Assert.AreEqual(new IPEndPoint(IPAddress.Loopback, server.Port), failure.RemoteEndPoint, "the server listens there only");
            }
            using (var client = new TestClient())
            {
                int port = ClosedPort();
                ConnectParams param = TestClient.Params(port);
                param.ServerAddress = "localhost";
                Assert.IsTrue(client.Client.Connect(param));
                client.PumpUntil(() => client.Joins.Count > 0, "no join event");
                var failure = (ConnectFailureInfo)client.Joins[0];
                Assert.AreEqual(ErrorType.TcpConnectFailure, failure.Type);
                Assert.IsTrue(IPAddress.IsLoopback(failure.RemoteEndPoint.Address), failure.ToString());
                Assert.AreEqual(port, failure.RemoteEndPoint.Port);
            }
        }

        [Test]
        public void SuccessGivesOneJoinEventAndLaterLossOneLeftEvent()
        {
            using (var server = new GameServerPeer())
            using (var client = new TestClient())
            {
                client.Join(server.Port);
                client.PumpFor(100);
                Assert.AreEqual(1, client.Joins.Count);
                server.Command("drop");
                client.PumpUntil(() => client.Lefts.Count > 0, "no left event");
                client.PumpFor(200);
                Assert.AreEqual(1, client.Lefts.Count);
                Assert.AreEqual(ErrorType.DisconnectFromRemote, client.Lefts[0].Type);
                Assert.AreEqual(ErrorType.TcpConnectFailure, client.Lefts[0].DetailType, "the detail of a lost connection");
                Assert.AreEqual(1, client.Joins.Count);
            }
        }

        [Test]
        public void KeyExchangeEnvelopeDecryptsWithOpenssl()
        {
            string keyFile = GameServerPeer.MakeKeyFile();
            try
            {
                using (var server = new GameServerPeer("--key " + keyFile))
                using (var client = new TestClient())
                {
                    client.Join(server.Port);
                    byte[] blob = server.Bytes("keys");
                    Assert.AreEqual(128, blob.Length, "one modulus of 1024 bits");
                    byte[] aesKey = OpenSslTool.Run("pkeyutl -decrypt -inkey " + keyFile
                                                    + " -pkeyopt rsa_padding_mode:oaep -pkeyopt rsa_oaep_md:sha1", blob);
                    Assert.AreEqual(16, aesKey.Length);

                    // A call under the strong cipher is envelope 38, AES-128 in ECB over
                    // [serial][the call][zeros][CRC-32][pad count].
                    Assert.IsTrue(client.Proxy.Throw(HostID.Server, RmiContext.ReliableStrongCipher, 0x0A0B0C0D));
                    client.PumpUntil(() => server.Command("calls").Contains("168496141"), "the call did not arrive");
                    byte[] frame = server.Bytes("frame 38");
                    byte[] plain = OpenSslTool.AesEcb(false, aesKey, frame.Skip(1).ToArray());
                    int pad = plain[plain.Length - 1];
                    byte[] inner = plain.Take(plain.Length - 5 - pad).ToArray();
                    Assert.AreEqual("00 00 01 B9 0B 0D 0C 0B 0A", Hex.Text(inner), "serial 0, type 1, call 3001, the value");
                    uint crc = BitConverter.ToUInt32(plain, plain.Length - 5);
                    Assert.AreEqual(ZlibReference.Crc32(inner), crc);
                }
            }
            finally
            {
                File.Delete(keyFile);
            }
        }

        [Test]
        public void PinnedServerKeyRefusesAnImpostor()
        {
            string keyFile = GameServerPeer.MakeKeyFile();
            try
            {
                byte[] der = OpenSslTool.Run("rsa -in " + keyFile + " -RSAPublicKey_out -outform DER");
                foreach (bool genuine in new[] { true, false })
                    using (var server = new GameServerPeer(genuine ? "--key " + keyFile : ""))
                    using (var client = new TestClient())
                    {
                        ConnectParams param = TestClient.Params(server.Port);
                        param.PinnedServerKey = ByteArray.FromArray(der);
                        Assert.IsTrue(client.Client.Connect(param));
                        client.PumpUntil(() => client.Joins.Count > 0, "no join event");
                        Assert.AreEqual(genuine ? ErrorType.Ok : ErrorType.EncryptFailed, client.Joins[0].Type,
                                        client.Joins[0].ToString());
                    }
            }
            finally
            {
                File.Delete(keyFile);
            }
        }

        [Test]
        public void ConnectMisuseThrows()
        {
            using (var client = new TestClient())
            {
                Assert.Throws<NetException>(() => client.Client.Connect(TestClient.Params(0)));
                Assert.Throws<NetException>(() => client.Client.Connect(TestClient.Params(65535)));
                ConnectParams repeated = TestClient.Params(ClosedPort());
                repeated.LocalUdpPortPool.Add(4000);
                repeated.LocalUdpPortPool.Add(4000);
                Assert.Throws<NetException>(() => client.Client.Connect(repeated));
                Assert.AreEqual(ClientState.Disconnected, client.Client.GetClientState());
                // Connected to a listener that never answers, the client waits in its connected state
                // for the server's hello; a closed port's refusal could already have moved it on from
                // its TCP connect to Disconnecting.
                var silent = new System.Net.Sockets.TcpListener(System.Net.IPAddress.Loopback, 0);
                silent.Start();
                try
                {
                    client.Connect(((System.Net.IPEndPoint)silent.LocalEndpoint).Port);
                    client.PumpUntil(() => client.Client.GetClientState() == ClientState.Connected, "not connected");
                    var error = Assert.Throws<NetException>(() => client.Client.Connect(TestClient.Params(ClosedPort())));
                    StringAssert.EndsWith("state Connected", error.Message, "the message names the state");
                }
                finally
                {
                    silent.Stop();
                }
            }
            var disposed = new TestClient();
            disposed.Dispose();
            Assert.Throws<ObjectDisposedException>(() => disposed.Client.Connect(TestClient.Params(ClosedPort())));
        }

        [Test]
        public void SendBeforeTheJoinFailsWithOneReport()
        {
            using (var server = new GameServerPeer())
            using (var client = new TestClient())
            {
                server.Command("hold");
                client.Connect(server.Port);
                client.PumpUntil(() => client.Client.IsServerConnected(), "not connected");
                Assert.IsFalse(client.Proxy.Throw(HostID.Server, RmiContext.ReliablePlain, 1));
                client.PumpFor(50);
                Assert.AreEqual(1, client.Errors.Count);
                Assert.AreEqual(ErrorType.NotJoined, client.Errors[0].Type);
                server.Command("release");
                client.PumpUntil(() => client.Joins.Count > 0, "no join event");
                Assert.AreEqual(ErrorType.Ok, client.Joins[0].Type);
            }
        }

        [Test]
        public void AClientLeftUnscheduledReadsBeforeItJudgesTheServerSilent()
        {
            using (var server = new GameServerPeer())
            using (var client = new TestClient())
            {
                // Without a worker thread the client only runs when pumped: 4 s without a pump
                // is a stall past the silence limit, and the server's call arrived in the middle
                // of it. The limit is the client's own, set once joined: as the server's setting
                // it also bounded the handshake, which a loaded machine drew out past it.
                client.Client.SetUseWorkerThread(false);
                client.Join(server.Port);
                client.Client.SetServerTimeout(3000);
                HostID host = client.Client.GetLocalHostId();
                client.PumpFor(100);
                System.Threading.Thread.Sleep(2000);
                server.Command("send " + (int)host + " 3001 0 2A000000");
                System.Threading.Thread.Sleep(2000);
                client.PumpFor(100);
                Assert.AreEqual(0, client.Lefts.Count, "the server was not silent");
                CollectionAssert.AreEqual(new[] { 42 }, client.Stub.Values);
            }
        }

        [Test]
        public void DisconnectAsksTheServerAndReturns()
        {
            using (var server = new GameServerPeer())
            using (var client = new TestClient())
            {
                client.Join(server.Port);
                // The client would give up on the server's close after 20 s: returning long
                // before that, it was the server that closed, however slow a loaded machine is.
                var watch = System.Diagnostics.Stopwatch.StartNew();
                client.Client.Disconnect(20000, new byte[0]);
                Assert.Less(watch.ElapsedMilliseconds, 10000, "the server closed on the shutdown request");
                Assert.AreEqual(ClientState.Disconnected, client.Client.GetClientState());
                Assert.IsFalse(client.Proxy.Throw(HostID.Server, RmiContext.ReliablePlain, 1));
                client.PumpFor(50);
                Assert.AreEqual(0, client.Lefts.Count, "the events of an explicit disconnect are dropped");
            }
        }

        [Test]
        public void SilentServerEndsTheConnection()
        {
            // The limit leaves the server's answers to the link pings (every 30 % of it) room
            // for a loaded machine; the pumping spans more than one limit.
            using (var server = new GameServerPeer("--timeout-ms 3000"))
            using (var client = new TestClient())
            {
                client.Join(server.Port);
                client.PumpFor(4000);
                Assert.AreEqual(0, client.Lefts.Count, "the link pings keep the connection up");
                server.Command("mute on");
                client.PumpUntil(() => client.Lefts.Count > 0, "no left event");
                Assert.AreEqual(ErrorType.ServerTimeout, client.Lefts[0].Type);
                Assert.AreEqual((ErrorType)7, client.Lefts[0].DetailType, "the detail of a silent server");
            }
        }
    }
}
