using System.Collections.Generic;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The kit's growable list: growth from 32 slots and doubling, trimming, the array handed out
    // as it is, order-keeping removal, the stable sort and the one-shot enumerator.
    [TestFixture]
    public class BetterListTests
    {
        static int Capacity<T>(BetterList<T> list)
        {
            return list.buffer == null ? 0 : list.buffer.Length;
        }

        static BetterList<int> ListOf(params int[] items)
        {
            var list = new BetterList<int>();
            foreach (int item in items)
                list.Add(item);
            return list;
        }

        static int[] Items<T>(BetterList<T> list, System.Func<T, int> key)
        {
            var items = new List<int>();
            foreach (T item in list)
                items.Add(key(item));
            return items.ToArray();
        }

        [Test]
        public void GrowsFromThirtyTwoByDoublingAndTrimsToSize()
        {
            var list = new BetterList<int>();
            Assert.IsNull(list.buffer);
            Assert.IsNull(list.ToArray());
            Assert.AreEqual(0, list.Pop());
            Assert.IsFalse(list.Contains(0));
            Assert.IsFalse(list.Remove(0));
            // (elements added, capacity after them)
            int[,] growth = { { 1, 32 }, { 32, 32 }, { 33, 64 }, { 64, 64 }, { 65, 128 } };
            for (int row = 0, added = 0; row < growth.GetLength(0); ++row)
            {
                for (; added < growth[row, 0]; ++added)
                    list.Add(added);
                Assert.AreEqual(growth[row, 1], Capacity(list), growth[row, 0] + " items");
            }
            for (int i = 0; i < 65; ++i)
                Assert.AreEqual(i, list[i]);

            BetterList<int> five = ListOf(1, 2, 3, 4, 5);
            five.Trim();
            Assert.AreEqual(5, Capacity(five));
            five.Add(6);
            Assert.AreEqual(32, Capacity(five), "max(10, 32)");
            BetterList<int> twenty = ListOf(new int[20]);
            twenty.Trim();
            twenty.Add(1);
            Assert.AreEqual(40, Capacity(twenty));

            twenty.Clear();
            Assert.AreEqual(0, twenty.size);
            Assert.AreEqual(40, Capacity(twenty));
            Assert.AreEqual(1, twenty.buffer[20], "clearing keeps the contents");
            twenty.Trim();
            Assert.IsNull(twenty.buffer, "an empty list trims to no array");
            five.Release();
            Assert.IsNull(five.buffer);
            Assert.AreEqual(0, five.size);
        }

        [Test]
        public void ToArrayHandsOutItsOwnTrimmedArray()
        {
            BetterList<int> list = ListOf(7, 8, 9);
            int[] array = list.ToArray();
            Assert.AreEqual(new[] { 7, 8, 9 }, array);
            Assert.AreSame(array, list.buffer);
            Assert.AreSame(array, list.ToArray(), "already exact: no copy");
        }

        [Test]
        public void InsertRemoveAndPopKeepTheOrder()
        {
            BetterList<int> list = ListOf(1, 2, 3);
            list.Insert(3, 4);
            list.Insert(10, 5);
            Assert.AreEqual(new[] { 1, 2, 3, 4, 5 }, Items(list, x => x), "at or past the end appends");
            list.Insert(0, 0);
            Assert.AreEqual(new[] { 0, 1, 2, 3, 4, 5 }, Items(list, x => x));

            BetterList<int> full = ListOf(new int[32]);
            full.Insert(0, 9);
            Assert.AreEqual(64, Capacity(full));
            Assert.AreEqual(33, full.size);
            Assert.AreEqual(9, full[0]);

            BetterList<int> abc = ListOf(1, 2, 3);
            abc.RemoveAt(3);
            Assert.AreEqual(new[] { 1, 2, 3 }, Items(abc, x => x));
            abc.RemoveAt(0);
            Assert.AreEqual(new[] { 2, 3 }, Items(abc, x => x));

            BetterList<int> twice = ListOf(5, 6, 5);
            Assert.IsTrue(twice.Remove(5));
            Assert.AreEqual(new[] { 6, 5 }, Items(twice, x => x));
            Assert.IsFalse(twice.Remove(7));
            Assert.AreEqual(5, twice.Pop());
            Assert.AreEqual(0, twice.buffer[1]);
            Assert.AreEqual(1, twice.size);

            var colors = new BetterList<Color32>();
            colors.Add(new Color32(1, 2, 3, 4));
            Assert.IsTrue(colors.Contains(new Color32(1, 2, 3, 4)));
            Assert.IsFalse(colors.Contains(new Color32(1, 2, 3, 5)));
            var vectors = new BetterList<Vector3>();
            vectors.Add(new Vector3(float.NaN, 0f, 0f));
            Assert.IsTrue(vectors.Contains(new Vector3(float.NaN, 0f, 0f)), "NaN equals NaN");
        }

        [Test]
        public void SortIsStableAndIndexingChecksOnlyTheArray()
        {
            var list = new BetterList<Vector2>();
            list.Add(new Vector2(2, 0));
            list.Add(new Vector2(1, 1));
            list.Add(new Vector2(2, 2));
            int comparisons = 0;
            list.Sort((a, b) => { ++comparisons; return a.x.CompareTo(b.x); });
            Assert.AreEqual(new[] { 1, 0, 2 }, Items(list, v => (int)v.y));
            comparisons = 0;
            list.Sort((a, b) => { ++comparisons; return a.x.CompareTo(b.x); });
            Assert.AreEqual(2, comparisons, "a sorted list costs one pass");
            new BetterList<int>().Sort((a, b) => { Assert.Fail("no comparison"); return 0; });

            BetterList<int> small = ListOf(1);
            small[5] = 3;
            Assert.AreEqual(3, small[5]);
            Assert.AreEqual(1, small.size);
            Assert.Throws<System.IndexOutOfRangeException>(() => { int x = small[32]; });
            // A negative index fails and leaves the list as it was.
            Assert.Throws<System.IndexOutOfRangeException>(() => small.RemoveAt(-1));
            Assert.AreEqual(new[] { 1 }, Items(small, v => v));
            BetterList<int> three = ListOf(1, 2, 3);
            Assert.Throws<System.IndexOutOfRangeException>(() => three.Insert(-1, 9));
            Assert.AreEqual(new[] { 1, 2, 3 }, Items(three, v => v));
            BetterList<int> none = new BetterList<int>();
            Assert.Throws<System.IndexOutOfRangeException>(() => none.Insert(-2, 9));
            Assert.IsNull(none.buffer, "nothing grows");
        }

        [Test]
        public void EnumeratorLooksAtTheListOnlyWhenStepping()
        {
            var list = new BetterList<int>();
            BetterList<int>.Enumerator walk = list.GetEnumerator();
            list.Add(1);
            list.Add(2);
            Assert.IsTrue(walk.MoveNext());
            Assert.AreEqual(1, walk.Current);
            Assert.IsTrue(walk.MoveNext());
            Assert.AreEqual(2, walk.Current);
            Assert.IsFalse(walk.MoveNext());
            list.Add(3);
            Assert.IsFalse(walk.MoveNext(), "finished stays finished");
            Assert.Throws<System.NotSupportedException>(() => walk.Reset());

            BetterList<int>.Enumerator released = list.GetEnumerator();
            list.Release();
            Assert.IsFalse(released.MoveNext());
            BetterList<int>.Enumerator disposed = ListOf(1).GetEnumerator();
            disposed.Dispose();
            Assert.IsFalse(disposed.MoveNext());
        }
    }
}
