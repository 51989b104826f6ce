using System.Linq;
using NUnit.Framework;

namespace KorvaNet.Tests
{
    // The keeper's control record layout and its journal of unconfirmed calls.
    [TestFixture]
    public class KeeperJournalTests
    {
        [Test]
        public void ControlRecordLayout()
        {
            Assert.AreEqual("06 00 00 00 00 00 00 00 00 00 00 00 00 00", Hex.Text(KeeperControlRecord.Make(KeeperMessageKind.Goodbye)));
            var welcome = new KeeperControlRecord { Kind = KeeperMessageKind.Welcome, Host = (HostID)0x1002, Text1 = "ab", Count = 300 };
            byte[] bytes = welcome.Serialize();
            Assert.AreEqual("03 00 00 00 02 10 00 00 02 61 00 62 00 00 2C 01 00 00", Hex.Text(bytes));
            KeeperControlRecord parsed = KeeperControlRecord.Parse(bytes);
            Assert.AreEqual(KeeperMessageKind.Welcome, parsed.Kind);
            Assert.AreEqual((HostID)0x1002, parsed.Host);
            Assert.AreEqual("ab", parsed.Text1);
            Assert.AreEqual(300, parsed.Count);
        }

        [Test]
        public void ShortOrUnknownRecordsKeepInitialValues()
        {
            Assert.AreEqual(KeeperMessageKind.None, KeeperControlRecord.Parse(Hex.Bytes("09 00 00 00 05 00 00 00")).Kind);
            KeeperControlRecord cut = KeeperControlRecord.Parse(Hex.Bytes("05 00 00 00 07 00"));
            Assert.AreEqual(KeeperMessageKind.Ack, cut.Kind);
            Assert.AreEqual(HostID.None, cut.Host);
            Assert.AreEqual(0, cut.Count);
            Assert.AreEqual(KeeperMessageKind.None, KeeperControlRecord.Parse(new byte[0]).Kind);
        }

        static KeeperJournal JournalOfFive()
        {
            var journal = new KeeperJournal();
            for (int i = 0; i < 5; i++)
                journal.Add(HostID.Server, "Throw", (RmiID)3001, RmiContext.ReliableStrongCipher, new Message());
            return journal;
        }

        [Test]
        public void AcknowledgeRemovesBySerial()
        {
            KeeperJournal journal = JournalOfFive();
            Assert.IsTrue(journal.Acknowledge(3));
            Assert.AreEqual(2, journal.Count());
            Assert.AreEqual(3, journal.AcknowledgedCount);
            Assert.IsFalse(journal.Acknowledge(9), "beyond the last serial");
            Assert.AreEqual(2, journal.Count());
            Assert.AreEqual(3, journal.AcknowledgedCount);
            // A repeated or older count removes nothing more.
            Assert.IsTrue(journal.Acknowledge(2));
            Assert.AreEqual(2, journal.Count());
            Assert.IsTrue(journal.Acknowledge(5));
            Assert.AreEqual(0, journal.Count());
        }

        [Test]
        public void TakeUnacknowledgedKeepsTheRest()
        {
            KeeperJournal journal = JournalOfFive();
            CollectionAssert.AreEqual(new[] { 4, 5 }, journal.TakeUnacknowledged(3).Select(e => e.Serial).ToArray());
            Assert.AreEqual(2, journal.Count());
            CollectionAssert.AreEqual(new[] { 4, 5 }, journal.TakeUnacknowledged(3).Select(e => e.Serial).ToArray(),
                                      "taking twice sends the same serials, never new ones");
            Assert.IsNull(journal.TakeUnacknowledged(5));
            Assert.AreEqual(6, journal.NextSerial);
        }
    }
}
