using NUnit.Framework;

namespace KorvaNet.Tests
{
    [TestFixture]
    public class RmiContextTests
    {
        [Test]
        public void UnreliableMessagesNeedPriorityTwoToFour()
        {
            for (int priority = -1; priority <= 7; priority++)
            {
                var unreliable = new RmiContext(priority, 0, 0);
                if (priority >= 2 && priority <= 4)
                    Assert.DoesNotThrow(unreliable.Validate, "priority " + priority);
                else
                    Assert.Throws<NetException>(unreliable.Validate, "priority " + priority);
                Assert.DoesNotThrow(new RmiContext(priority, 1, 0).Validate);
            }
        }

        [Test]
        public void PresetsHoldTheirValues()
        {
            var presets = new[] {
                new { Context = RmiContext.ReliablePlain, Priority = 2, Reliability = 1, Encryption = 0, Internal = false },
                new { Context = RmiContext.UnreliablePlain, Priority = 3, Reliability = 0, Encryption = 0, Internal = false },
                new { Context = RmiContext.ReliableFastCipher, Priority = 2, Reliability = 1, Encryption = 2, Internal = false },
                new { Context = RmiContext.UnreliableFastCipher, Priority = 3, Reliability = 0, Encryption = 2, Internal = false },
                new { Context = RmiContext.ReliableStrongCipher, Priority = 2, Reliability = 1, Encryption = 1, Internal = false },
                new { Context = RmiContext.UnreliableStrongCipher, Priority = 3, Reliability = 0, Encryption = 1, Internal = false },
                new { Context = RmiContext.InternalReliable, Priority = 2, Reliability = 1, Encryption = 0, Internal = true },
                new { Context = RmiContext.InternalUnreliable, Priority = 3, Reliability = 0, Encryption = 0, Internal = true },
                new { Context = RmiContext.InternalReliableStrongCipher, Priority = 2, Reliability = 1, Encryption = 1, Internal = true },
                new { Context = RmiContext.InternalUnreliableStrongCipher, Priority = 3, Reliability = 0, Encryption = 1, Internal = true },
            };
            foreach (var p in presets)
            {
                RmiContext c = p.Context;
                Assert.AreEqual(p.Priority, c.Priority);
                Assert.AreEqual(p.Reliability, c.Reliability);
                Assert.AreEqual(p.Encryption, c.EncryptionMode);
                Assert.AreEqual(p.Internal, c.InternalUse);
                Assert.AreEqual(!p.Internal, c.TriggerDirectP2P);
                Assert.AreEqual(int.MaxValue, c.MaxDirectPeerSends);
                Assert.IsTrue(c.DeliverToSelf && c.RelayAllowed);
                Assert.AreEqual(0, c.UniqueId);
                Assert.AreEqual(0, c.CompressionMode);
                Assert.AreEqual(0.0, c.RelayLatencyRatio);
            }
            Assert.AreEqual(0, new RmiContext().MaxDirectPeerSends);
            Assert.AreEqual(3, new RmiContext().Priority);
        }

        [Test]
        public void CloneIsAnIndependentCopy()
        {
            RmiContext copy = RmiContext.ReliableStrongCipher.Clone();
            Assert.AreNotSame(RmiContext.ReliableStrongCipher, copy);
            Assert.AreEqual(RmiContext.ReliableStrongCipher.EncryptionMode, copy.EncryptionMode);
            copy.Priority = 0;
            Assert.AreEqual(2, RmiContext.ReliableStrongCipher.Priority);
            Assert.IsInstanceOf<RmiContext>(((System.ICloneable)copy).Clone());
        }
    }
}
