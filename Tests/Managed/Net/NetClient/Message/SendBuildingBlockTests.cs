using System;
using NUnit.Framework;

namespace KorvaNet.Tests
{
    [TestFixture]
    public class SendBuildingBlockTests
    {
        [Test]
        public void AdaptiveLimitFollowsTheReportedRate()
        {
            var cases = new[] {
                new { Measured = 1000L, Limit = 0L, Expected = AdaptiveSendLimit.SharedMaximum },
                new { Measured = 100000L, Limit = 50000L, Expected = 40000L },
                new { Measured = 100000L, Limit = 5000L, Expected = 5120L },
            };
            foreach (var c in cases)
                Assert.AreEqual(c.Expected, new AdaptiveSendLimit().Adjust(c.Measured, c.Limit), c.Measured + "/" + c.Limit);
            Assert.AreEqual(2146483647L, AdaptiveSendLimit.SharedMaximum);

            var limit = new AdaptiveSendLimit();
            limit.Adjust(100000, 5000);
            Assert.AreEqual(10240L, limit.Adjust(1000, 5000), "doubles again once the rate is under the limit");
        }

        [Test]
        public void FragmentsAreGatheredWithoutCopies()
        {
            var first = new byte[] { 1, 2, 3, 4 };
            var fragments = new SendFragments();
            fragments.AddSegment(first, 2);
            var msg = new Message();
            msg.WriteByte(9);
            fragments.AddSegment(msg);
            Assert.AreSame(first, fragments[0].Array);
            Assert.AreEqual(3, fragments.TotalLength);

            var target = new Message();
            target.AppendBytes(new byte[] { 7, 7, 7, 7, 7 });
            fragments.CopyTo(target);
            Assert.AreEqual("01 02 09", Hex.Text(target.Buffer.ToArray()));

            var full = new SendFragments();
            for (int i = 0; i < SendFragments.MaxSegments; i++)
                full.AddSegment(first, 1);
            Assert.Throws<NetException>(() => full.AddSegment(first, 1));
        }

        [Test]
        public void OptionsSnapshotTheContext()
        {
            var context = RmiContext.ReliableStrongCipher.Clone();
            context.UniqueId = 5;
            var options = new SendOptions(context);
            context.Priority = 4;
            Assert.AreEqual(1, options.DeliveryKind);
            Assert.AreEqual(2, options.Priority);
            Assert.AreEqual(1, options.EncryptionMode);
            Assert.AreEqual(int.MaxValue, options.DirectCopyLimit);
            Assert.IsTrue(options.HasUniqueId);
            Assert.AreEqual(-1, options.Ttl);

            var plain = new SendOptions();
            Assert.AreEqual(2, plain.DeliveryKind);
            Assert.AreEqual(6, plain.Priority);
            Assert.IsTrue(plain.UdpListSelector);
        }

        [Test]
        public void RelayDestinationsCountEntriesAndMembers()
        {
            var hosts = new HostIdList();
            hosts.Add((HostID)10);
            hosts.Add((HostID)11);
            var relay = new RelayDestinations();
            relay.AddGroupMembers(hosts, HostID.None);
            Assert.AreEqual(2, relay.TotalCount);
            relay.AddGroupMembers(hosts, (HostID)20);
            relay.AddDirect((HostID)30);
            Assert.AreEqual(2 + 2 + 1, relay.TotalCount);
        }

        class Node : LinkedNode<Node>
        {
            public readonly int Id;
            public Node(int id) { Id = id; }
        }

        [Test]
        public void LinkedListKeepsItsNodesApart()
        {
            var list = new LinkedNodeList<Node>();
            var other = new LinkedNodeList<Node>();
            Node a = new Node(1), b = new Node(2), c = new Node(3), stranger = new Node(4);
            list.AddFirst(a);
            list.AddFirst(b);
            list.AddFirst(c);
            other.AddFirst(stranger);
            Assert.AreEqual(3, list.Count);
            Assert.AreSame(c, list.First);
            Assert.AreSame(a, list.Last);

            Assert.Throws<NetException>(() => list.Remove(stranger));
            Assert.AreEqual(3, list.Count);
            Assert.AreSame(other, stranger.Owner);

            list.Remove(b);
            Assert.AreSame(a, c.Next);
            Assert.AreSame(c, a.Previous);
            Assert.IsNull(b.Owner);

            var d = new Node(5);
            list.Replace(a, d);
            Assert.AreSame(d, list.Last);
            Assert.AreSame(c, d.Previous);
            Assert.AreEqual(2, list.Count);
            Assert.IsNull(a.Owner);

            list.AddFirst(d);
            Assert.AreSame(d, list.First);
            Assert.AreSame(c, list.Last);
            list.Clear();
            Assert.IsTrue(list.IsEmpty);
            Assert.AreEqual(0, list.Count);
        }

        [Test]
        public void VectorArithmetic()
        {
            Assert.AreEqual(new Vector3(0, 0, 0), Vector3.Normalize(new Vector3(0, 0, 0)));
            Vector3 n = Vector3.Normalize(new Vector3(3, 0, 4));
            Assert.AreEqual(0.6, n.X, 1e-15);
            Assert.AreEqual(0.8, n.Z, 1e-15);
            var nan = new Vector3(double.NaN, 0, 0);
            Vector3 sameNan = nan;
            Assert.IsFalse(nan == sameNan);
            Assert.IsTrue(nan.Equals(nan), "as an object a vector compares by its bytes");
            Assert.IsFalse(new Vector3(0, 0, 0).Equals(-new Vector3(0, 0, 0)));
            Vector3 v = new Vector3(0, 2, 0);
            v.SetLength(5);
            Assert.AreEqual(new Vector3(0, 5, 0), v);
            Assert.AreEqual(new Vector3(2, 4, 6), Vector3.Lerp(new Vector3(1, 2, 3), new Vector3(3, 6, 9), 0.5));
            Assert.AreEqual(32.0, Vector3.Dot(new Vector3(1, 2, 3), new Vector3(4, 5, 6)));
        }

        [Test]
        public void AngleFollowerTakesTheShortWay()
        {
            var follower = new AngleFollower();
            follower.Current = 0.1;
            follower.Target = 6.2;
            follower.Speed = 0.05;
            follower.Advance(1);
            Assert.AreEqual(0.05 + 2 * Math.PI, follower.Current, 1e-12, "turns backwards across 0");
            follower.Speed = 1000;
            follower.Advance(1);
            Assert.AreEqual(6.2, follower.Current, 1e-12);

            follower.Speed = 0;
            Assert.AreEqual(Math.PI / 180 * (double)0.001f, follower.Speed);
            follower.Target = 7.0;
            Assert.AreEqual(7.0 - 2 * Math.PI, follower.Target, 1e-12);
        }

        [Test]
        public void FreshEndPointTripleIsUnassigned()
        {
            var triple = new EndPointTriple();
            Assert.IsFalse(triple.AllUnicast);
            Assert.AreEqual("255.255.255.255:65535", triple.First.ToString());
        }
    }
}
