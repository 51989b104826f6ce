using System;
using System.Collections.Generic;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The owners' table answers as the Dictionary<int, Tween> it replaces: each case drives both
    // the same way and compares every key ever used after every step.
    [TestFixture]
    public class TweenOwnerTableTests
    {
        static void AssertSame(Dictionary<int, object> expected, TweenOwnerTable table, IEnumerable<int> keys, string step)
        {
            Assert.AreEqual(expected.Count, table.Count, step + ": count");
            foreach (int key in keys)
            {
                object value;
                expected.TryGetValue(key, out value);
                Assert.AreSame(value, table.Find(key), step + ": key " + key);
            }
        }

        [Test]
        public void SetsReplacementsAndRemovalsAnswerAsADictionary()
        {
            // Instance IDs as the engine gives them (steps of two, negative for objects made at
            // run time), keys sharing their low bits, growth far past the first size, and removals
            // in runs that move the entries behind them back.
            var cases = new[]
            {
                new { name = "run-time ids", first = -2, step = -2 },
                new { name = "loaded ids", first = 2, step = 2 },
                new { name = "shared low bits", first = 0, step = 1 << 16 },
            };
            foreach (var c in cases)
            {
                var random = new System.Random(127);
                var table = new TweenOwnerTable();
                var expected = new Dictionary<int, object>();
                var keys = new List<int>();
                for (int i = 0; i < 600; ++i)
                    keys.Add(c.first + i * c.step);
                for (int round = 0; round < 4000; ++round)
                {
                    int key = keys[random.Next(round < 2000 ? keys.Count : keys.Count / 3)];
                    int action = random.Next(4);
                    if (action == 2)
                    {
                        table.Remove(key);
                        expected.Remove(key);
                    }
                    else if (action == 3)
                    {
                        // Answers the value there and keeps it, or adds the one given.
                        var value = new object();
                        object had;
                        expected.TryGetValue(key, out had);
                        Assert.AreSame(had, table.FindOrAdd(key, value), c.name + " round " + round + ": found or added");
                        if (had == null)
                            expected[key] = value;
                    }
                    else
                    {
                        var value = new object();
                        table.Set(key, value);
                        expected[key] = value;
                    }
                    if (round % 97 == 0)
                        AssertSame(expected, table, keys, c.name + " round " + round);
                }
                AssertSame(expected, table, keys, c.name + " end");
                foreach (int key in keys)
                    table.Set(key, null);
                expected.Clear();
                AssertSame(expected, table, keys, c.name + " emptied by null");
                Assert.Throws<ArgumentNullException>(() => table.FindOrAdd(keys[0], null), c.name + ": a null value");
            }
        }
    }
}
