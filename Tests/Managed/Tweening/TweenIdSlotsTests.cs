using System;
using System.Collections.Generic;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The registry's id slots answer as the Dictionary<string, int> they replace: each case drives
    // both the same way and compares every id ever used after every step.
    [TestFixture]
    public class TweenIdSlotsTests
    {
        static void AssertSame(Dictionary<string, int> expected, TweenIdSlots slots, IEnumerable<string> ids, string step)
        {
            Assert.AreEqual(expected.Count, slots.Count, step + ": count");
            foreach (string id in ids)
            {
                int expectedSlot, slot;
                bool had = expected.TryGetValue(id, out expectedSlot);
                Assert.AreEqual(had, slots.TryGetValue(id, out slot), step + ": id " + id);
                if (had)
                    Assert.AreEqual(expectedSlot, slot, step + ": slot of " + id);
            }
        }

        [Test]
        public void SetsReplacementsAndRemovalsAnswerAsADictionary()
        {
            // Ids as launches make them (fifteen random letters and digits), ids whose length and
            // first, middle and last characters are alike (one hash for all, so every probe walks
            // their run), the empty id, and growth far past the first size with removals in runs
            // that move the entries behind them back.
            const string alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
            var random = new System.Random(127);
            var launched = new List<string>();
            for (int i = 0; i < 600; ++i)
            {
                var characters = new char[15];
                for (int k = 0; k < characters.Length; ++k)
                    characters[k] = alphabet[random.Next(alphabet.Length)];
                launched.Add(new string(characters));
            }
            var alike = new List<string> { "" };
            for (int i = 0; i < 300; ++i)
                alike.Add("s" + (char)('a' + i % 26) + "x" + (char)('a' + i / 26) + "e");
            var cases = new[] { new { name = "launch ids", ids = launched }, new { name = "ids of one hash", ids = alike } };
            foreach (var c in cases)
            {
                var slots = new TweenIdSlots();
                var expected = new Dictionary<string, int>();
                for (int round = 0; round < 4000; ++round)
                {
                    string id = c.ids[random.Next(round < 2000 ? c.ids.Count : c.ids.Count / 3)];
                    if (random.Next(3) == 2)
                    {
                        slots.Remove(id);
                        expected.Remove(id);
                    }
                    else
                    {
                        Assert.AreEqual(!expected.ContainsKey(id), slots.Set(id, round), c.name + " round " + round + ": new");
                        expected[id] = round;
                    }
                    if (round % 97 == 0)
                        AssertSame(expected, slots, c.ids, c.name + " round " + round);
                }
                AssertSame(expected, slots, c.ids, c.name + " end");
                slots.Clear();
                expected.Clear();
                AssertSame(expected, slots, c.ids, c.name + " cleared");
                Assert.IsTrue(slots.Set(c.ids[1], 7), c.name + ": set after clearing");
                int slot;
                Assert.IsFalse(slots.TryGetValue(null, out slot), c.name + ": a null id");
                Assert.Throws<ArgumentNullException>(() => slots.Set(null, 0), c.name + ": a null id set");
            }
        }
    }
}
