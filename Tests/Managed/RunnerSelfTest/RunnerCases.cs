using System;
using System.Collections;
using NUnit.Framework;

// Fixtures the runner's own test runs: each method shows one way NUnit runs, counts or refuses a
// test. Tests/Managed/check_runner_output.py holds the line each must give.
namespace KorvaEngine.RunnerSelfTest
{
    public enum Lane { Left, Right }

    [TestFixture]
    public class Cases
    {
        int setUps;

        [SetUp]
        public void CountSetUp() { ++setUps; }

        [Test]
        public void Plain() { Assert.Greater(setUps, 0); }

        [TestCase(1, 2, 3)]
        [TestCase(2, 2, 5)]
        public void Adds(int a, int b, int sum) { Assert.AreEqual(sum, a + b); }

        [TestCase(3, ExpectedResult = 9)]
        [TestCase(4, ExpectedResult = 15)]
        public int Squares(int x) { return x * x; }

        [TestCase(1, Lane.Right)]
        public void WidensAndNamesEnums(double widened, Lane lane) { Assert.AreEqual(1.0, widened); Assert.AreEqual(Lane.Right, lane); }

        [TestCase("x", TestName = "Named")]
        public void Renamed(string text) { Assert.AreEqual("x", text); }

        [TestCase(1, Ignore = true, IgnoreReason = "later")]
        public void IgnoredCase(int x) { Assert.Fail("an ignored case ran"); }

#pragma warning disable 414 // read through reflection
        static object[] Frames = { new object[] { 1, 10 }, new object[] { 2, 20 } };

        [TestCaseSource("Frames")]
        public void FromSource(int frame, int pins) { Assert.AreEqual(frame * 10, pins); }

#pragma warning restore 414

        static IEnumerable Data()
        {
            yield return new TestCaseData(2).Returns(4);
            yield return new TestCaseData(0).Throws(typeof(DivideByZeroException));
        }

        [TestCaseSource("Data")]
        public int FromData(int x) { return 8 / x; }

        [TestCaseSource("Missing")]
        public void MissingSource(int x) { }

        [Test]
        public void Combines([Values(1, 2)] int a, [Values(true, false)] bool b) { Assert.IsFalse(a == 2 && b); }

        [Test, ExpectedException(typeof(ArgumentException), ExpectedMessage = "bad")]
        public void Throws() { throw new ArgumentException("bad"); }

        [Test, ExpectedException(typeof(ArgumentException))]
        public void DoesNotThrow() { }

        [Test, ExpectedException(typeof(ArgumentException))]
        public void ThrowsADerivedType() { throw new ArgumentNullException("x"); }

        [Test, Ignore("not yet")]
        public void IgnoredMethod() { Assert.Fail("an ignored test ran"); }

        [Test]
        public void IgnoresItself() { Assert.Ignore("skipped at run time"); }

        [Test]
        public void PassesEarly() { Assert.Pass(); Assert.Fail("after Pass"); }

        [Test]
        public void Inconclusive() { Assert.Inconclusive("unknown"); }

        [Test, Timeout(10)]
        public void WithTimeout() { }

        [Test]
        public void NeedsArguments(int x) { }

        [Test]
        public void RangeParameter([Range(1, 3)] int x) { }

        [Test]
        void NotPublic() { }

        [TestCase(1, 2)]
        public void WrongCount(int x) { }
    }

    [TestFixture, Ignore("whole fixture")]
    public class IgnoredFixture
    {
        [Test]
        public void Inside() { Assert.Fail("ran inside an ignored fixture"); }
    }

    [TestFixture(3)]
    public class FixtureWithArguments
    {
        public FixtureWithArguments(int x) { }

        [Test]
        public void Inside() { }
    }

    // A base class's set-up and tear-down run as well as the derived class's, base set-up first
    // and base tear-down last, whatever their names.
    public class OrderedBase
    {
        protected string calls = "";

        [SetUp]
        public void ZBaseSetUp() { calls += "base set-up, "; }

        [TearDown]
        public void ABaseTearDown() { calls += "base tear-down, "; }
    }

    [TestFixture]
    public class DerivedSetUpsAndTearDowns : OrderedBase
    {
        [SetUp]
        public void ADerivedSetUp() { calls += "derived set-up, "; }

        [TearDown]
        public void ZDerivedTearDown() { calls += "derived tear-down, "; }

        [Test]
        public void First() { Assert.AreEqual("base set-up, derived set-up, ", calls); }

        [Test]
        public void Second()
        {
            Assert.AreEqual("base set-up, derived set-up, derived tear-down, base tear-down, base set-up, derived set-up, ", calls);
        }
    }
}
