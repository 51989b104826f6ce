using NUnit.Framework;

namespace KorvaNet.Tests
{
    [TestFixture]
    public class ByteArrayTests
    {
        struct GrowthCase
        {
            public string Name;
            public GrowthMode Mode;
            public int MinCapacity;
            public int InitialCount;
            public int GrownCount;
            public int ExpectedCapacity;
        }

        static readonly GrowthCase[] s_GrowthCases = {
            new GrowthCase { Name = "minimum capacity wins", Mode = GrowthMode.Proportional, MinCapacity = 512, InitialCount = 0, GrownCount = 3, ExpectedCapacity = 512 },
            new GrowthCase { Name = "fresh, headroom 4", Mode = GrowthMode.Proportional, InitialCount = 0, GrownCount = 3, ExpectedCapacity = 7 },
            new GrowthCase { Name = "16 bytes, headroom 4", Mode = GrowthMode.Proportional, InitialCount = 16, GrownCount = 17, ExpectedCapacity = 21 },
            new GrowthCase { Name = "16000 bytes, headroom capped", Mode = GrowthMode.Proportional, InitialCount = 16000, GrownCount = 16001, ExpectedCapacity = 16001 + 1024 },
            new GrowthCase { Name = "spacious, headroom 64", Mode = GrowthMode.Spacious, InitialCount = 100, GrownCount = 101, ExpectedCapacity = 165 },
            new GrowthCase { Name = "exact", Mode = GrowthMode.Exact, InitialCount = 10, GrownCount = 11, ExpectedCapacity = 11 },
        };

        [Test]
        public void CapacityFollowsTheGrowthMode()
        {
            foreach (GrowthCase c in s_GrowthCases)
            {
                var array = new ByteArray();
                array.GrowthMode = GrowthMode.Exact;
                array.Resize(c.InitialCount);
                array.GrowthMode = c.Mode;
                array.RaiseMinCapacity(c.MinCapacity);
                array.Resize(c.GrownCount);
                Assert.AreEqual(c.ExpectedCapacity, array.Capacity, c.Name);
                Assert.AreEqual(c.GrownCount, array.Count, c.Name);
            }
        }

        [Test]
        public void ShrinkingKeepsStorageAndBytes()
        {
            ByteArray array = ByteArray.FromArray(new byte[] { 1, 2, 3, 4 });
            byte[] storage = array.Storage;
            array.Resize(1);
            array.Resize(4);
            Assert.AreSame(storage, array.Storage);
            CollectionAssert.AreEqual(new byte[] { 1, 2, 3, 4 }, array.ToArray());
            array.Clear();
            Assert.AreEqual(0, array.Count);
            Assert.AreSame(storage, array.Storage);
        }

        [Test]
        public void CloneSharesTheBytes()
        {
            ByteArray array = ByteArray.FromArray(new byte[] { 1, 2, 3 });
            ByteArray copy = array.Clone();
            copy[0] = 9;
            Assert.AreEqual(9, array[0]);
            Assert.AreEqual(array.Count, copy.Count);
            Assert.AreEqual(array.Capacity, copy.Capacity);
        }

        [Test]
        public void InsertAndRemoveMoveTheTail()
        {
            ByteArray array = ByteArray.FromArray(new byte[] { 1, 2, 5 });
            array.InsertRange(2, new byte[] { 3, 4 });
            array.Insert(0, 0);
            CollectionAssert.AreEqual(new byte[] { 0, 1, 2, 3, 4, 5 }, array.ToArray());
            array.RemoveAt(0);
            array.RemoveRange(3, 10);
            CollectionAssert.AreEqual(new byte[] { 1, 2, 3 }, array.ToArray());
            array.AddRange(new byte[] { 7, 8, 9 }, 1, 2);
            CollectionAssert.AreEqual(new byte[] { 1, 2, 3, 8, 9 }, array.ToArray());
        }

        [Test]
        public void MisuseThrowsTheLibraryError()
        {
            var array = ByteArray.FromArray(new byte[] { 1, 2 });
            Assert.Throws<NetException>(() => array.Resize(-1));
            Assert.Throws<NetException>(() => { byte b = array[2]; });
            Assert.Throws<NetException>(() => array.Insert(3, 0));
            Assert.Throws<NetException>(() => array.RemoveAt(2));
            Assert.Throws<NetException>(() => array.AddRange(null));
            Assert.Throws<NetException>(() => array.AddRange(new byte[2], 3));
            Assert.Throws<NetException>(() => array.AddRange(new byte[4], 3, 2));
            Assert.Throws<NetException>(() => array.AdoptStorage(new byte[8], 8));
            array.GrowthMode = (GrowthMode)5;
            Assert.Throws<NetException>(() => array.Resize(100));
        }

        [Test]
        public void AdoptedStorageIsUsedWithoutCopying()
        {
            var block = new byte[] { 5, 6, 7, 8 };
            var array = new ByteArray();
            array.AdoptStorage(block, block.Length);
            array.Resize(3);
            Assert.AreSame(block, array.Storage);
            Assert.AreEqual(7, array[2]);
        }
    }
}
