using NUnit.Framework;

namespace KorvaNet.Tests
{
    [TestFixture]
    public class RmiProxyTests
    {
        class Proxy : RmiProxy
        {
            public RmiID[] Ids = { (RmiID)101, (RmiID)100 };
            public int Summaries;

            public Proxy(bool summaries)
            {
                ReportSendSummaries = summaries;
            }

            public override RmiID[] CallIdList { get { return Ids; } }

            public bool Ping(HostID remote, RmiContext context, int value)
            {
                var msg = new Message();
                msg.WriteRmiID((RmiID)101);
                Marshaler.WriteInt32(msg, value);
                return SendCall(new[] { remote }, context, msg, "Ping", (RmiID)101);
            }

            public bool Empty(HostID remote, RmiContext context)
            {
                var msg = new Message();
                msg.WriteRmiID((RmiID)300);
                return SendCall(new[] { remote }, context, msg, "Empty", (RmiID)300);
            }

            public override void OnSendSummary(HostID[] remotes, SendSummary summary, RmiContext context, Message message)
            {
                Summaries++;
                Assert.AreEqual("Ping", summary.CallName);
                Assert.AreEqual(7, summary.TotalBytes);
                Assert.AreEqual(101, summary.RmiID);
            }
        }

        class Stub : RmiStub
        {
        }

        [Test]
        public void CallGoesOutAsTypeOneThenIdThenArguments()
        {
            var core = new TestCore();
            var proxy = new Proxy(false);
            core.AddProxy(proxy);
            Assert.IsTrue(proxy.Empty(HostID.Server, RmiContext.ReliablePlain));
            Assert.IsTrue(proxy.Ping(HostID.Server, RmiContext.ReliablePlain, 0x01020304));
            Assert.AreEqual("01 2C 01", Hex.Text(core.Sent[0].Bytes));
            Assert.AreEqual("01 65 00 04 03 02 01", Hex.Text(core.Sent[1].Bytes));
            CollectionAssert.AreEqual(new[] { HostID.Server }, core.Sent[1].Hosts);
        }

        [Test]
        public void DetachedProxySendsNothing()
        {
            var proxy = new Proxy(false);
            Assert.IsFalse(proxy.Ping(HostID.Server, RmiContext.ReliablePlain, 1));
            var core = new TestCore();
            core.AddProxy(proxy);
            core.RemoveProxy(proxy);
            Assert.IsNull(proxy.Core);
            Assert.IsFalse(proxy.Ping(HostID.Server, RmiContext.ReliablePlain, 1));
            Assert.AreEqual(0, core.Sent.Count);
        }

        [Test]
        public void InvalidContextThrowsAndSendsNothing()
        {
            var core = new TestCore();
            var proxy = new Proxy(false);
            core.AddProxy(proxy);
            Assert.Throws<NetException>(() => proxy.Ping(HostID.Server, new RmiContext(6, 0, 0), 1));
            Assert.AreEqual(0, core.Sent.Count);
        }

        [Test]
        public void SummaryHookSeesEverySuccessfulSend()
        {
            var core = new TestCore();
            var proxy = new Proxy(true);
            core.AddProxy(proxy);
            Assert.IsTrue(proxy.Ping(HostID.Server, RmiContext.ReliablePlain, 1));
            Assert.AreEqual(1, proxy.Summaries);
            Assert.AreEqual("01 65 00 01 00 00 00", Hex.Text(core.Sent[0].Bytes));
        }

        [Test]
        public void CallIdsAreRegisteredOncePerCore()
        {
            var core = new TestCore();
            var proxy = new Proxy(false);
            core.AddProxy(proxy);

            var reserved = new Proxy(false) { Ids = new[] { (RmiID)150, (RmiID)99 } };
            Assert.Throws<NetException>(() => core.AddProxy(reserved));
            Assert.IsNull(reserved.Core);
            Assert.Throws<NetException>(() => core.AddProxy(new Proxy(false) { Ids = new[] { (RmiID)100 } }));
            Assert.Throws<NetException>(() => core.AddProxy(null));

            core.RemoveProxy(proxy);
            core.AddProxy(proxy);
            Assert.AreSame(core, proxy.Core);

            // Stubs without an id count register no ids, so several attach side by side.
            var first = new Stub();
            var second = new Stub();
            core.AddStub(first);
            core.AddStub(second);
            Assert.AreSame(core, second.Core);
            var counted = new Stub { IdList = new[] { (RmiID)200, (RmiID)200 }, IdCount = 2 };
            Assert.Throws<NetException>(() => core.AddStub(counted));
            core.RemoveStub(first);
            Assert.IsNull(first.Core);
        }
    }
}
