using System;
using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The registry reads as the newest-first list it replaces: each case runs the same steps on a
    // registry and on a List<Hashtable> driven the way the tweens drove theirs (Insert(0) to launch,
    // the first entry of an id to dispose, the first entry of a table on destruction).
    [TestFixture]
    public class TweenRegistryTests
    {
        static Hashtable Table(string id)
        {
            var table = new Hashtable();
            if (id != null)
                table["id"] = id;
            return table;
        }

        internal static void RemoveFirstWithId(List<Hashtable> list, string id)
        {
            for (int i = 0; i < list.Count; ++i)
            {
                if ((string)list[i]["id"] == id)
                {
                    list.RemoveAt(i);
                    return;
                }
            }
        }

        internal static void AssertSame(List<Hashtable> expected, TweenRegistry registry, string step)
        {
            Assert.AreEqual(expected.Count, registry.Count, step + ": count");
            // Asked before the index closes the holes.
            Assert.AreSame(expected.Count > 0 ? expected[0] : null, registry.Newest, step + ": newest");
            var walked = new List<Hashtable>();
            foreach (Hashtable table in registry)
                walked.Add(table);
            for (int i = 0; i < expected.Count; ++i)
            {
                Assert.AreSame(expected[i], walked[i], step + ": walk at " + i);
                Assert.AreSame(expected[i], registry[i], step + ": index " + i);
            }
        }

        [Test]
        public void LaunchesAndRemovalsKeepTheListsOrder()
        {
            // Ids shared (two "b"), missing (null) and unique; far more entries than the first
            // compaction, removed from the front, the back and the middle.
            var registry = new TweenRegistry();
            var list = new List<Hashtable>();
            var tables = new List<Hashtable>();
            for (int i = 0; i < 100; ++i)
            {
                Hashtable table = Table(i % 10 == 3 ? "b" : i % 17 == 0 ? null : "t" + i);
                tables.Add(table);
                registry.AddNewest(table);
                list.Insert(0, table);
            }
            AssertSame(list, registry, "launched");
            string[] ids = { "t1", "b", "t99", "nope", null, "b", "t50", "t2", "b" };
            foreach (string id in ids)
            {
                registry.RemoveNewestWithId(id);
                RemoveFirstWithId(list, id);
                AssertSame(list, registry, "after id " + (id ?? "null"));
            }
            for (int i = 0; i < 100; i += 3)
            {
                Assert.AreEqual(list.Remove(tables[i]), registry.Remove(tables[i]), "table " + i);
                AssertSame(list, registry, "after table " + i);
            }
            Hashtable oldest = Table("old");
            registry.Add(oldest);
            list.Add(oldest);
            Hashtable twice = tables[1];
            registry.AddNewest(twice);
            list.Insert(0, twice);
            AssertSame(list, registry, "added last and a table twice");
            Assert.IsTrue(registry.Remove(twice));
            list.Remove(twice);
            AssertSame(list, registry, "the newer of the two gone");
            registry.Clear();
            Assert.AreEqual(0, registry.Count);
            Assert.IsFalse(registry.Remove(oldest));
        }

        [Test]
        public void TablesLeavingInTheOrderTheyCameKeepTheListsOrder()
        {
            // Oldest first, as tweens of one length launched together end, while newer ones come
            // in past the slots' first size; then one added last and removals by reference.
            var registry = new TweenRegistry();
            var list = new List<Hashtable>();
            var tables = new List<Hashtable>();
            for (int i = 0; i < 200; ++i)
                tables.Add(Table(i % 7 == 5 ? "same" : "t" + i));
            for (int i = 0; i < 100; ++i)
            {
                registry.AddNewest(tables[i]);
                list.Insert(0, tables[i]);
            }
            for (int i = 0; i < 90; ++i)
            {
                Assert.IsTrue(registry.Remove(tables[i]), "table " + i);
                list.Remove(tables[i]);
                if (i % 2 == 0)
                {
                    registry.AddNewest(tables[100 + i]);
                    list.Insert(0, tables[100 + i]);
                }
                AssertSame(list, registry, "after table " + i);
            }
            registry.RemoveNewestWithId("same");
            RemoveFirstWithId(list, "same");
            AssertSame(list, registry, "after the newest of a shared id");
            Hashtable oldest = Table("old");
            registry.Add(oldest);
            list.Add(oldest);
            AssertSame(list, registry, "added last");
            Assert.IsTrue(registry.RemoveNewestWithId("t95"));
            list.Remove(tables[95]);
            AssertSame(list, registry, "after an id");
        }

        [Test]
        public void AChangeDuringAWalkFailsItsNextStepAndAnIndexOutsideFails()
        {
            var registry = new TweenRegistry();
            registry.AddNewest(Table("a"));
            registry.AddNewest(Table("b"));
            Assert.Throws<InvalidOperationException>(() =>
            {
                foreach (Hashtable table in registry)
                    registry.RemoveNewestWithId("a");
            });
            Assert.Throws<ArgumentOutOfRangeException>(() => { Hashtable none = registry[1]; });
            var wrong = new Hashtable();
            wrong["id"] = 7;
            registry.AddNewest(wrong);
            Assert.Throws<InvalidCastException>(() => registry.RemoveNewestWithId("zzz"), "a walk past an id that is no text");
        }
    }
}
