using System.Linq;
using NUnit.Framework;

namespace KorvaNet.Tests
{
    [TestFixture]
    public class TcpSendQueueTests
    {
        static SendFragments Frame(byte fill, int length)
        {
            var frame = new SendFragments();
            frame.AddSegment(Hex.Repeat(fill, length), length);
            return frame;
        }

        static SendOptions WithUniqueId(long id)
        {
            var context = RmiContext.ReliablePlain.Clone();
            context.UniqueId = id;
            return new SendOptions(context);
        }

        static byte[] Gathered(TcpSendQueue queue)
        {
            return queue.GetSegments().SelectMany(s => s.Skip(0)).ToArray();
        }

        [Test]
        public void SentBytesLeaveFromTheFront()
        {
            var queue = new TcpSendQueue();
            queue.Enqueue(Frame(1, 100), new SendOptions());
            queue.Enqueue(Frame(2, 100), new SendOptions());
            queue.Enqueue(Frame(3, 100), new SendOptions());
            queue.MergePending();
            Assert.AreEqual(300, queue.TotalBytes);

            queue.PopBytes(150);
            Assert.AreEqual(150, queue.TotalBytes);
            Assert.AreEqual(2, queue.CurrentItem.Data[0]);
            Assert.AreEqual(50, queue.CurrentOffset);
            byte[] rest = Gathered(queue);
            Assert.AreEqual(150, rest.Length);
            Assert.AreEqual(50, rest.Count(b => b == 2));

            queue.PopBytes(0);
            Assert.AreEqual(150, queue.TotalBytes);
            queue.PopBytes(150);
            Assert.AreEqual(0, queue.TotalBytes);
            Assert.IsNull(queue.CurrentItem);
            Assert.Throws<NetException>(() => queue.PopBytes(-1));
        }

        [Test]
        public void NewerMessageWithTheSameUniqueIdTakesTheOlderOnesPlace()
        {
            var queue = new TcpSendQueue();
            queue.Enqueue(Frame(1, 10), WithUniqueId(7));
            queue.Enqueue(Frame(2, 20), new SendOptions());
            queue.Enqueue(Frame(3, 30), WithUniqueId(7));
            byte[] gathered = Gathered(queue);
            Assert.AreEqual(50, queue.TotalBytes);
            Assert.AreEqual(2, queue.QueuedCount);
            CollectionAssert.AreEqual(Hex.Concat(Hex.Repeat(3, 30), Hex.Repeat(2, 20)), gathered);

            // Once sent, the id is free again: a later message is appended.
            queue.PopBytes(30);
            queue.Enqueue(Frame(4, 5), WithUniqueId(7));
            CollectionAssert.AreEqual(Hex.Concat(Hex.Repeat(2, 20), Hex.Repeat(4, 5)), Gathered(queue));
        }

        [Test]
        public void StreamQueueCompactsBeforeItGrows()
        {
            var queue = new StreamQueue(1200);
            queue.PushBack(new byte[1150], 1150);
            queue.PopFront(150);
            Assert.AreEqual(150, queue.Head);

            queue.PushBack(new byte[60], 60);
            Assert.AreEqual(0, queue.Head);
            Assert.AreEqual(1200, queue.Capacity);
            Assert.AreEqual(1060, queue.Length);

            var grown = new StreamQueue(1200);
            grown.PushBack(new byte[1150], 1150);
            grown.PopFront(150);
            grown.PushBack(new byte[250], 250);
            Assert.AreEqual(1000 + 250 + 1200, grown.Capacity);
            Assert.AreEqual(1250, grown.Length);
        }

        [Test]
        public void StreamQueueKeepsItsBytesInOrder()
        {
            var queue = new StreamQueue(8);
            for (byte i = 0; i < 40; i++)
            {
                queue.PushBack(new[] { i, (byte)(i + 100) }, 2);
                queue.PopFront(1);
            }
            var front = new byte[3];
            queue.PeekFront(front, 3);
            CollectionAssert.AreEqual(new byte[] { 20, 120, 21 }, front);
            Assert.AreEqual(40, queue.Length);
        }
    }
}
