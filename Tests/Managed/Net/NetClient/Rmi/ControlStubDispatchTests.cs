using System.Linq;
using NUnit.Framework;

namespace KorvaNet.Tests
{
    // The library's own receivers: which ids they take, what they hand their handlers and what
    // they report, on call bytes written by hand.
    [TestFixture]
    public class ControlStubDispatchTests
    {
        TestCore m_Core;
        ServerToClientStub m_ServerStub;
        PeerToPeerStub m_PeerStub;

        [SetUp]
        public void SetUp()
        {
            m_Core = new TestCore();
            m_ServerStub = new ServerToClientStub();
            m_PeerStub = new PeerToPeerStub();
            m_Core.AddStub(m_ServerStub);
            m_Core.AddStub(m_PeerStub);
        }

        static ReceivedMessage Received(string hex, HostID sender)
        {
            var message = new Message();
            message.AppendBytes(Hex.Bytes(hex));
            return new ReceivedMessage(message, sender);
        }

        [Test]
        public void IdsOutsideEachProtocolAreLeftForTheNextStub()
        {
            // 62999, 63020, 65000 and 65005 belong to neither receiver; a bare byte or nothing is no id.
            foreach (string hex in new[] { "17 F6 01 02", "2C F6 01 02", "E8 FD 01 02", "ED FD 01 02", "19", "" })
            {
                ReceivedMessage received = Received(hex, HostID.Server);
                Assert.IsFalse(m_ServerStub.DispatchCall(received, null), hex);
                Assert.AreEqual(0, received.Message.ReadPosition, hex);
                Assert.IsFalse(m_PeerStub.DispatchCall(received, null), hex);
                Assert.AreEqual(0, received.Message.ReadPosition, hex);
            }
            Assert.IsFalse(m_PeerStub.DispatchCall(Received("29 F6", HostID.Server), null));
            Assert.IsFalse(m_ServerStub.DispatchCall(Received("E9 FD", (HostID)5), null));
            Assert.AreEqual(0, m_Core.Warnings.Count);
        }

        [Test]
        public void DefaultHandlersConsumeEveryKnownIdAndReportItNotImplemented()
        {
            // Arguments are absent: every handler still runs, on its defaults.
            for (int id = 63001; id <= 63019; id++)
            {
                var msg = new Message();
                msg.WriteRmiID((RmiID)id);
                var received = new ReceivedMessage(msg, HostID.Server);
                Assert.IsTrue(m_ServerStub.DispatchCall(received, null), id.ToString());
            }
            for (int id = 65001; id <= 65004; id++)
            {
                var msg = new Message();
                msg.WriteRmiID((RmiID)id);
                Assert.IsTrue(m_PeerStub.DispatchCall(new ReceivedMessage(msg, (HostID)5), null), id.ToString());
            }
            Assert.AreEqual(19 + 4, m_Core.Warnings.Count);
            Assert.IsTrue(m_Core.Warnings.All(w => w.Type == ErrorType.InvalidMessage));
        }

        [Test]
        public void HandlersGetTheWireArgumentsAndTheSendersContext()
        {
            long sendTime = -1;
            double appValue = -1;
            RmiContext seen = null;
            HostID from = HostID.None;
            m_PeerStub.PeerPing = (remote, context, time, value) =>
            {
                from = remote;
                seen = context;
                sendTime = time;
                appValue = value;
                return true;
            };
            object user = new object();

            // 65003 with the int64 0x0102030405060708 and the double 2.5.
            ReceivedMessage ping = Received("EB FD 08 07 06 05 04 03 02 01 00 00 00 00 00 00 04 40", (HostID)5);
            ping.Relayed = true;
            ping.EncryptionMode = 2;
            ping.WasCompressed = true;
            Assert.IsTrue(m_PeerStub.DispatchCall(ping, user));
            Assert.AreEqual(0x0102030405060708L, sendTime);
            Assert.AreEqual(2.5, appValue);
            Assert.AreEqual((HostID)5, from);
            Assert.AreEqual((HostID)5, seen.SenderHostID);
            Assert.IsTrue(seen.Relayed);
            Assert.AreEqual(2, seen.EncryptionMode);
            Assert.AreEqual(1, seen.CompressionMode);
            Assert.AreSame(user, seen.UserObject);
            Assert.AreEqual(0, m_Core.Warnings.Count);

            // No arguments: the handler runs on zeros and the end-of-message check stays silent.
            Assert.IsTrue(m_PeerStub.DispatchCall(Received("EB FD", (HostID)5), null));
            Assert.AreEqual(0, sendTime);
            Assert.AreEqual(0.0, appValue);
            Assert.AreEqual(0, m_Core.Warnings.Count);

            // Two bytes too many: handled, and one warning names the call.
            Assert.IsTrue(m_PeerStub.DispatchCall(
                Received("EB FD 08 07 06 05 04 03 02 01 00 00 00 00 00 00 04 40 AA BB", (HostID)5), null));
            Assert.AreEqual(0x0102030405060708L, sendTime);
            Assert.AreEqual(1, m_Core.Warnings.Count);
            Assert.AreEqual(ErrorType.InvalidMessage, m_Core.Warnings[0].Type);
            StringAssert.Contains("PeerPing", m_Core.Warnings[0].Comment);
        }

        [Test]
        public void MemberLeaveNamesTheMemberFirst()
        {
            HostID member = HostID.None, group = HostID.None;
            m_ServerStub.GroupMemberLeave = (remote, context, m, g) => { member = m; group = g; return true; };
            // 63006, member 9, group 100.
            Assert.IsTrue(m_ServerStub.DispatchCall(Received("1E F6 09 00 00 00 64 00 00 00", HostID.Server), null));
            Assert.AreEqual((HostID)9, member);
            Assert.AreEqual((HostID)100, group);

            bool? value = null;
            m_ServerStub.Message63017 = (remote, context, v) => { value = v; return true; };
            Assert.IsTrue(m_ServerStub.DispatchCall(Received("29 F6 01", HostID.Server), null));
            Assert.AreEqual(true, value);
            Assert.AreEqual(0, m_Core.Warnings.Count);
        }

        [Test]
        public void SummariesAndCallTextFollowTheirFlags()
        {
            var order = new System.Collections.Generic.List<string>();
            m_ServerStub.ServerLinkPong = (remote, context, echoed) => { order.Add("handler " + echoed); return true; };
            m_ServerStub.BeforeRmiInvocation = s => order.Add("before " + s.RmiID + " " + s.CallName + " " + (int)s.Remote);
            m_ServerStub.AfterRmiInvocation = s => order.Add("after " + s.RmiID + " " + (s.ElapsedMs >= 0));

            // 63008 with 300: off by default, nothing but the handler.
            Assert.IsTrue(m_ServerStub.DispatchCall(Received("20 F6 2C 01 00 00", HostID.Server), null));
            CollectionAssert.AreEqual(new[] { "handler 300" }, order);

            order.Clear();
            m_ServerStub.ReportCallSummaries = true;
            Assert.IsTrue(m_ServerStub.DispatchCall(Received("20 F6 2C 01 00 00", HostID.Server), null));
            CollectionAssert.AreEqual(new[] { "before 63008 ServerLinkPong 1", "handler 300", "after 63008 True" }, order);
        }
    }
}
