using System;
using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;

namespace KorvaNet.Tests
{
    // A fixed number of random and mutated inputs for each reader of network bytes, the same ones
    // on every run (RandomInputHarness); bench/NetReadFuzz runs them for longer.
    [TestFixture]
    public class RandomInputReadTests
    {
        const int Seed = 20261217;
        const int CasesPerReader = 10000;
        const int HangMilliseconds = 10000;

        static IEnumerable<string> ReaderNames()
        {
            return RandomInputHarness.Readers.Select(r => r.Name);
        }

        [TestCaseSource("ReaderNames")]
        public void EveryReadSucceedsOrFailsCleanly(string reader)
        {
            int cases = reader == "ServerKey" ? CasesPerReader / 4 : CasesPerReader;
            RandomInputHarness.Result result = RandomInputHarness.Run(RandomInputHarness.Find(reader), Seed, cases,
                                                                      TimeSpan.Zero, HangMilliseconds);
            Assert.IsNull(result.Failure);
            Assert.AreEqual(cases, result.Cases);
        }

        // The harness itself: a reader that fails with an unexpected exception, breaks an
        // invariant or never ends is reported with the input that did it.
        [Test]
        public void FaultsOfAReaderAreReportedWithTheirInput()
        {
            var cases = new[] {
                new { Read = (Action<byte[]>)(input => { if (input.Length > 3) input[0] = input[input.Length + input[0]]; }),
                      Expected = "System.IndexOutOfRangeException" },
                new { Read = (Action<byte[]>)(input => { if (input.Length > 3) throw new RandomInputHarness.InvariantBroken("too long"); }),
                      Expected = "too long" },
                new { Read = (Action<byte[]>)(input => { if (input.Length > 3) System.Threading.Thread.Sleep(System.Threading.Timeout.Infinite); }),
                      Expected = "a case ran for more than 300 ms" },
            };
            foreach (var c in cases)
            {
                var reader = new RandomInputHarness.InputReader {
                    Name = "probe", Read = c.Read, MakeValid = random => new byte[] { 1, 2, 3, 4, 5 } };
                RandomInputHarness.Result result = RandomInputHarness.Run(reader, Seed, 100, TimeSpan.Zero, 300);
                Assert.IsNotNull(result.Failure, c.Expected);
                StringAssert.Contains(c.Expected, result.Failure);
                StringAssert.Contains("input: ", result.Failure);
            }

            // A clean refusal is not a fault.
            var refusing = new RandomInputHarness.InputReader {
                Name = "refusing", Read = input => { throw new NetException("refused"); }, MakeValid = random => new byte[1] };
            Assert.IsNull(RandomInputHarness.Run(refusing, Seed, 100, TimeSpan.Zero, 300).Failure);
        }
    }
}
