using System;
using System.Collections.Generic;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;
using Object = KorvaEngine.Object;

namespace KorvaGame.Tests
{
    // The ordered update manager on the host's clock. Every entry is registered for a component
    // the test makes, so the entries leave with the test's objects.
    [TestFixture]
    public class UpdateManagerTests : KitFixture
    {
        readonly List<string> mRan = new List<string>();

        MonoBehaviour Owner(string name)
        {
            return Make(name).AddComponent<RealTimeClock>();
        }

        UpdateManager.OnUpdate Record(string what)
        {
            return delta => mRan.Add(what);
        }

        static UpdateManager Manager()
        {
            return Object.FindObjectOfType(typeof(UpdateManager)) as UpdateManager;
        }

        [SetUp]
        public void ClearLog()
        {
            mRan.Clear();
        }

        [Test]
        public void EntriesRunByAscendingOrderAndAnOrderZeroIsAppended()
        {
            MonoBehaviour owner = Owner("owner");
            UpdateManager.OnUpdate five = Record("5");
            UpdateManager.AddUpdate(owner, 5, five);
            UpdateManager.AddUpdate(owner, 1, Record("1"));
            UpdateManager.AddUpdate(owner, 3, Record("3"));
            UpdateManager.AddUpdate(owner, 5, five);
            UpdateManager.AddLateUpdate(owner, 5, five);
            Frames(1);
            Assert.AreEqual("1 3 5 5", string.Join(" ", mRan.ToArray()), "one entry per list, the late one after");

            // Appended unsorted at the end of a descending list, so it runs first ...
            UpdateManager.AddUpdate(owner, 0, Record("0"));
            mRan.Clear();
            Frames(1);
            Assert.AreEqual("0 1 3 5 5", string.Join(" ", mRan.ToArray()));
            // ... until a non-zero registration sorts the list again.
            UpdateManager.AddUpdate(owner, -2, Record("-2"));
            mRan.Clear();
            Frames(1);
            Assert.AreEqual("-2 0 1 3 5 5", string.Join(" ", mRan.ToArray()));
        }

        [Test]
        public void ADisabledEntryIsSkippedAndKeptAndAThrowingOneStopsNoOther()
        {
            MonoBehaviour sleeper = Owner("sleeper");
            MonoBehaviour faulty = Owner("faulty");
            MonoBehaviour steady = Owner("steady");
            UpdateManager.AddUpdate(sleeper, 1, Record("sleeper"));
            UpdateManager.AddUpdate(faulty, 2, delta => { throw new InvalidOperationException("broken on purpose"); });
            UpdateManager.AddUpdate(steady, 3, Record("steady"));
            UpdateManager.AddRealTimeUpdate(faulty, 1, delta => { throw new InvalidOperationException("broken on purpose"); });
            UpdateManager.AddRealTimeUpdate(steady, 2, Record("real"));
            sleeper.enabled = false;
            // The real-time loop of a manager made this frame takes its first step the next.
            Frames(1);
            mRan.Clear();
            Frames(2);
            Assert.AreEqual("steady real steady real", string.Join(" ", mRan.ToArray()));
            sleeper.enabled = true;
            mRan.Clear();
            Frames(1);
            Assert.AreEqual("sleeper steady real", string.Join(" ", mRan.ToArray()), "enabled again, it runs again");
        }

        [Test]
        public void ADelayedDestroyFollowsRealTimeAtTimeScaleZero()
        {
            GameObject doomed = Make("doomed");
            GameObject now = Make("now");
            float scale = Time.timeScale;
            Time.timeScale = 0f;
            try
            {
                UpdateManager.DestroyLater(doomed, 2f);
                UpdateManager.DestroyLater(now, 0f);
                UpdateManager.DestroyLater(null, 1f);
                Frames(1);
                Assert.IsTrue(now == null, "no delay: destroyed at the end of the frame");
                GraphicsHost.RunFrame(1.9f);
                GraphicsHost.RunFrame(0f);
                Assert.IsTrue(doomed != null, "1.9 s of real time: still there");
                GraphicsHost.RunFrame(0.2f);
                Frames(1);
                Assert.IsTrue(doomed == null, "after 2 s of real time, with the game's time stopped");
            }
            finally
            {
                Time.timeScale = scale;
            }
        }

        [Test]
        public void TheRealTimeDeltaIsTheRealTimePassedAndTheManagerLeavesWhenEmpty()
        {
            MonoBehaviour owner = Owner("owner");
            var deltas = new List<float>();
            UpdateManager.AddRealTimeUpdate(owner, 0, delta => deltas.Add(delta));
            Frames(1);
            deltas.Clear();
            GraphicsHost.RunFrame(0.25f);
            GraphicsHost.RunFrame(0.0004f);
            GraphicsHost.RunFrame(0.0008f);
            Assert.AreEqual(2, deltas.Count, "a step under a millisecond after the last does nothing");
            Assert.AreEqual(0.25f, deltas[0], 0.0002f);
            Assert.AreEqual(0.0012f, deltas[1], 0.0002f, "the skipped time counts in the next");
            Assert.IsTrue(Manager() != null);

            Object.DestroyImmediate(owner.gameObject);
            Frames(3);
            Assert.IsTrue(Manager() == null, "nothing left to do: the manager is gone");
            UpdateManager.AddUpdate(Owner("again"), 1, Record("again"));
            Frames(1);
            Assert.AreEqual(new[] { "again" }, mRan.ToArray(), "the next registration makes a new one");
        }
    }
}
