using System.Linq;
using NUnit.Framework;

namespace KorvaNet.Tests
{
    [TestFixture]
    public class FrameExtractorTests
    {
        class Case
        {
            public string Name;
            public string Input;
            public bool Simple;
            public int MaxLength = 100;
            public int Result;
            public string[] Payloads;
            public int LeftInQueue;
            public int ErrorCode;
            public int Skipped;     // dropped as garbage: the client reports them
        }

        static readonly Case[] s_Cases = {
            new Case { Name = "one frame", Input = "13 57 05 01 02 03 04 05", Result = 1, Payloads = new[] { "01 02 03 04 05" } },
            new Case { Name = "partial frame waits", Input = "13 57 05 01 02 03 04", Result = 0, Payloads = new string[0], LeftInQueue = 7 },
            new Case { Name = "two and a half", Input = "13 57 01 AA 13 57 02 BB CC 13 57 03 DD", Result = 2,
                       Payloads = new[] { "AA", "BB CC" }, LeftInQueue = 4 },
            new Case { Name = "split frame word", Input = "13 57 00 13", Result = 1, Payloads = new[] { "" }, LeftInQueue = 1 },
            new Case { Name = "split length", Input = "13 57 80", Result = 0, Payloads = new string[0], LeftInQueue = 3 },
            new Case { Name = "last frame of a block", Input = "13 58 41 42 43", Result = 1, Payloads = new[] { "41 42 43" } },
            new Case { Name = "nothing after a last frame", Input = "13 58 41 13 57 01 42", Result = 1, Payloads = new[] { "41 13 57 01 42" } },
            new Case { Name = "garbage without a zero is kept", Input = "AA BB CC", Result = 0, Payloads = new string[0], LeftInQueue = 3 },
            new Case { Name = "but not without end", Input = Hex.Text(Hex.Repeat(0xAA, FrameExtractor.MaxKeptGarbage + 1)), Result = 0,
                       Payloads = new string[0], LeftInQueue = 0, Skipped = FrameExtractor.MaxKeptGarbage + 1 },
            new Case { Name = "resynchronises behind a zero", Input = "AA BB 00 13 57 01 7F", Result = 1, Payloads = new[] { "7F" }, Skipped = 3 },
            new Case { Name = "garbage between frames", Input = "13 57 01 11 EE 00 13 57 01 22", Result = 2, Payloads = new[] { "11", "22" },
                       Skipped = 2 },
            new Case { Name = "length at the limit", Input = "13 57 03 01 02 03", MaxLength = 3, Result = 1, Payloads = new[] { "01 02 03" } },
            new Case { Name = "length over the limit", Input = "13 57 04 01 02 03 04 13 57 01 05", MaxLength = 3, Result = -1,
                       Payloads = new string[0], ErrorCode = 33 },
            new Case { Name = "negative length", Input = "13 57 41 00", Result = -1, Payloads = new string[0], ErrorCode = 32 },
            // 2^32 + 1: its low 32 bits would read as 1.
            new Case { Name = "length above 32 bits", Input = "13 57 81 80 80 80 10 AA", Result = -1, Payloads = new string[0], ErrorCode = 33 },
            new Case { Name = "length without an end", Input = "13 57 80 80 80 80 80 80 80 80 80 80 01", Result = -1,
                       Payloads = new string[0], ErrorCode = 32 },
            new Case { Name = "simple mode", Input = "09 09 03 00 00 00 61 62 63", Simple = true, Result = 1, Payloads = new[] { "61 62 63" } },
            new Case { Name = "normal word in simple mode is garbage", Input = "13 57 01 7F", Simple = true, Result = 0,
                       Payloads = new string[0], LeftInQueue = 4 },
            new Case { Name = "simple mode negative length", Input = "09 09 FF FF FF FF", Simple = true, Result = -1,
                       Payloads = new string[0], ErrorCode = 32 },
            new Case { Name = "simple mode split length", Input = "09 09 03 00", Simple = true, Result = 0,
                       Payloads = new string[0], LeftInQueue = 4 },
        };

        [Test]
        public void FramesAreCutFromTheQueue()
        {
            foreach (Case c in s_Cases)
            {
                var queue = new StreamQueue(16);
                byte[] input = Hex.Concat(Hex.Bytes("EE EE"), Hex.Bytes(c.Input));
                queue.PushBack(input, input.Length);
                queue.PopFront(2);          // the queued bytes do not start at the array's start

                var frames = new ReceivedMessageList();
                int error, skipped;
                int result = TcpSocket.ExtractFrames(queue, frames, HostID.Server, c.MaxLength, out error, c.Simple, out skipped);
                Assert.AreEqual(c.Result, result, c.Name);
                Assert.AreEqual(c.ErrorCode, error, c.Name);
                Assert.AreEqual(c.Skipped, skipped, c.Name);
                CollectionAssert.AreEqual(c.Payloads, frames.Select(f => Hex.Text(f.Message.Buffer.ToArray())).ToArray(), c.Name);
                Assert.AreEqual(c.LeftInQueue, queue.Length, c.Name);
                foreach (ReceivedMessage frame in frames)
                {
                    Assert.AreEqual(HostID.Server, frame.Sender);
                    Assert.AreEqual(0, frame.Message.ReadPosition);
                }
            }
        }

        [Test]
        public void LeftBytesCompleteWithTheNextBlock()
        {
            var queue = new StreamQueue(1024);
            byte[] first = Hex.Bytes("13 57 01 AA 13 57 02 BB");
            queue.PushBack(first, first.Length);
            var frames = new ReceivedMessageList();
            int error;
            Assert.AreEqual(1, TcpSocket.ExtractFrames(queue, frames, HostID.Server, 100, out error, false));
            byte[] second = Hex.Bytes("CC 13");
            queue.PushBack(second, second.Length);
            Assert.AreEqual(1, TcpSocket.ExtractFrames(queue, frames, HostID.Server, 100, out error, false));
            Assert.AreEqual("BB CC", Hex.Text(frames[1].Message.Buffer.ToArray()));
            Assert.AreEqual(1, queue.Length);
        }

        [Test]
        public void WrittenFramesCarryTheWordAndTheLength()
        {
            var payload = new SendFragments();
            payload.AddSegment(Hex.Repeat(0x5A, 200), 200);
            payload.AddSegment(Hex.Repeat(0x5B, 100), 100);

            var framed = new SendFragments();
            TcpSocket.WriteFrame(payload, framed, new Message(), false);
            byte[] bytes = framed.ToArray();
            Assert.AreEqual("13 57 AC 02", Hex.Text(bytes.Take(4).ToArray()));
            Assert.AreEqual(304, bytes.Length);
            Assert.AreEqual(3, framed.Count, "the payload's segments are passed on, not copied");

            var simple = new SendFragments();
            TcpSocket.WriteFrame(payload, simple, new Message(), true);
            Assert.AreEqual("09 09 2C 01 00 00", Hex.Text(simple.ToArray().Take(6).ToArray()));
        }
    }
}
