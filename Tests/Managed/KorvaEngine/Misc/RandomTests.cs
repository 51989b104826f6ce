using System;
using KorvaEngine;
using NUnit.Framework;

namespace KorvaEngine.Tests
{
    // The engine's generator against values computed from its definition (RandomReference.py).
    [TestFixture]
    public class RandomTests
    {
        [Test]
        public void TheSeedReadsBackUntilTheFirstDrawThenTheSecondStateWord()
        {
            KorvaEngine.Random.seed = 42;
            Assert.AreEqual(42, KorvaEngine.Random.seed);
            float ignored = KorvaEngine.Random.value;
            Assert.AreEqual(-1187214701, KorvaEngine.Random.seed);
        }

        [Test]
        public void ASeedReproducesTheSequenceOfEveryKindOfDraw()
        {
            KorvaEngine.Random.seed = 42;
            Assert.AreEqual(0.000857710955f, KorvaEngine.Random.value);
            Assert.AreEqual(0.417754471f, KorvaEngine.Random.value);
            Assert.AreEqual(0.676343381f, KorvaEngine.Random.value);

            KorvaEngine.Random.seed = 42;
            int[] ints = new int[5];
            for (int i = 0; i < ints.Length; ++i)
                ints[i] = KorvaEngine.Random.Range(0, 10);
            CollectionAssert.AreEqual(new[] {3, 2, 5, 7, 4}, ints);

            KorvaEngine.Random.seed = -7;
            Assert.AreEqual(0.246840239f, KorvaEngine.Random.Range(-3.5f, 8.25f));
            Assert.AreEqual(2.39407969f, KorvaEngine.Random.Range(-3.5f, 8.25f));
            Assert.AreEqual(4.02474689f, KorvaEngine.Random.RandomRange(-3.5f, 8.25f));
        }

        [Test]
        public void AnIntegerRangeFromTheLargerBoundCountsDownAndAnEmptyRangeDrawsNothing()
        {
            KorvaEngine.Random.seed = 123;
            CollectionAssert.AreEqual(new[] {-8, 0, 5, -1},
                                      new[] {KorvaEngine.Random.Range(10, -20), KorvaEngine.Random.Range(10, -20),
                                             KorvaEngine.Random.Range(10, -20), KorvaEngine.Random.Range(10, -20)});

            KorvaEngine.Random.seed = 5;
            Assert.AreEqual(5, KorvaEngine.Random.Range(5, 5));
            Assert.AreEqual(5, KorvaEngine.Random.seed);
            for (int i = 0; i < 200; ++i)
            {
                int down = KorvaEngine.Random.Range(3, 1);
                Assert.IsTrue(down == 3 || down == 2, down.ToString());
                float between = KorvaEngine.Random.Range(2f, 1f);
                Assert.IsTrue(between >= 1f && between <= 2f, between.ToString());
            }
        }

        [Test]
        public void IntRangeDrawsTheIntegerRangesSequence()
        {
            var cases = new[]
            {
                new {seed = 42, min = 0, max = 10, draws = new[] {3, 2, 5, 7, 4}},
                new {seed = 123, min = 10, max = -20, draws = new[] {-8, 0, 5, -1}},
            };
            foreach (var c in cases)
            {
                KorvaEngine.Random.seed = c.seed;
                var drawn = new int[c.draws.Length];
                for (int i = 0; i < drawn.Length; ++i)
                    drawn[i] = KorvaEngine.Random.IntRange(c.min, c.max);
                CollectionAssert.AreEqual(c.draws, drawn);
            }
            KorvaEngine.Random.seed = 5;
            Assert.AreEqual(-9, KorvaEngine.Random.IntRange(-9, -9));
            Assert.AreEqual(5, KorvaEngine.Random.seed, "equal bounds draw nothing");
        }

        [Test]
        public void FillRangeDrawsWhatThatManyRangeCallsDraw()
        {
            var cases = new[]
            {
                new {seed = 42, min = 0, max = 10, draws = new[] {3, 2, 5, 7, 4}},
                new {seed = 123, min = 10, max = -20, draws = new[] {-8, 0, 5, -1}},
            };
            foreach (var c in cases)
            {
                KorvaEngine.Random.seed = c.seed;
                var filled = new int[c.draws.Length];
                KorvaEngine.Random.FillRange(c.min, c.max, filled);
                CollectionAssert.AreEqual(c.draws, filled);
                KorvaEngine.Random.seed = c.seed;
                for (int i = 0; i < c.draws.Length; ++i)
                    KorvaEngine.Random.Range(c.min, c.max);
                int afterCalls = KorvaEngine.Random.seed;
                KorvaEngine.Random.seed = c.seed;
                KorvaEngine.Random.FillRange(c.min, c.max, filled);
                Assert.AreEqual(afterCalls, KorvaEngine.Random.seed, "the sequence goes on from the same place");
            }
            KorvaEngine.Random.seed = 9;
            KorvaEngine.Random.FillRange(0, 10, new int[0]);
            Assert.AreEqual(9, KorvaEngine.Random.seed, "no element, no draw");
            Assert.Throws<NullReferenceException>(() => KorvaEngine.Random.FillRange(0, 10, null));
        }

        [Test]
        public void SamplesFollowTheirDraws()
        {
            KorvaEngine.Random.seed = 2024;
            Vector3 onSphere = KorvaEngine.Random.onUnitSphere;
            Assert.AreEqual(0.210810944f, onSphere.x, 1e-6f);
            Assert.AreEqual(-0.669297457f, onSphere.y, 1e-6f);
            Assert.AreEqual(0.712460279f, onSphere.z);

            KorvaEngine.Random.seed = 99;
            Quaternion rotation = KorvaEngine.Random.rotation;
            Assert.AreEqual(-0.36031577f, rotation.x);
            Assert.AreEqual(0.0886067227f, rotation.y);
            Assert.AreEqual(0.618273437f, rotation.z);
            Assert.AreEqual(0.692863226f, rotation.w);
        }

        [Test]
        public void RotationsHaveUnitLengthAndNonNegativeWAndPointsStayInTheirBalls()
        {
            KorvaEngine.Random.seed = 7;
            for (int i = 0; i < 500; ++i)
            {
                Quaternion cube = KorvaEngine.Random.rotation;
                Quaternion uniform = KorvaEngine.Random.rotationUniform;
                Assert.IsTrue(cube.w >= 0f && uniform.w >= 0f);
                Assert.AreEqual(1f, Quaternion.Dot(cube, cube), 1e-5f);
                Assert.AreEqual(1f, Quaternion.Dot(uniform, uniform), 1e-5f);
                Assert.AreEqual(1f, KorvaEngine.Random.onUnitSphere.magnitude, 1e-5f);
                Assert.LessOrEqual(KorvaEngine.Random.insideUnitSphere.magnitude, 1f + 1e-6f);
                Assert.LessOrEqual(KorvaEngine.Random.insideUnitCircle.magnitude, 1f + 1e-6f);
            }
        }
    }
}
