using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using System.Threading;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;
using Object = KorvaEngine.Object;

namespace KorvaGame.Tests
{
    // The main-thread queues under load from four threads, with failing actions and idle spells,
    // and the receiver managers' objects under the shared plugin object.
    [TestFixture]
    public class PluginQueueTests
    {
        const int Threads = 4;
        const int ActionsPerThread = 250;

        [SetUp]
        public void Start()
        {
            Assert.IsTrue(GraphicsHost.Start(), "no Mesa device");
        }

        // Queues 1,000 actions from four threads while the main thread runs frames; each action
        // records its thread's number and its index there.
        static List<int[]> RunFromFourThreads(Action<Action> enqueue)
        {
            var ran = new List<int[]>();
            int mainThread = Thread.CurrentThread.ManagedThreadId;
            bool offMain = false;
            var workers = new List<Thread>();
            for (int t = 0; t < Threads; t++)
            {
                int thread = t;
                workers.Add(new Thread(() =>
                {
                    for (int i = 0; i < ActionsPerThread; i++)
                    {
                        int index = i;
                        enqueue(() =>
                        {
                            offMain |= Thread.CurrentThread.ManagedThreadId != mainThread;
                            ran.Add(new[] { thread, index });
                        });
                        if (i % 50 == 0)
                            Thread.Sleep(1);
                    }
                }));
            }
            foreach (Thread worker in workers)
                worker.Start();
            for (int frame = 0; frame < 2000 && ran.Count < Threads * ActionsPerThread; frame++)
            {
                GraphicsHost.RunFrame();
                if (frame > 5)
                    Thread.Sleep(1);
            }
            foreach (Thread worker in workers)
                worker.Join();
            GraphicsHost.RunFrame();
            GraphicsHost.RunFrame();
            Assert.IsFalse(offMain, "an action ran off the main thread");
            return ran;
        }

        static void AssertOncePerActionInOrderPerThread(List<int[]> ran)
        {
            Assert.AreEqual(Threads * ActionsPerThread, ran.Count);
            var next = new int[Threads];
            foreach (int[] action in ran)
            {
                Assert.AreEqual(next[action[0]], action[1], "thread " + action[0]);
                next[action[0]]++;
            }
        }

        [Test]
        public void MainThreadQueueRunsEachActionOnceInOrderPerThreadAndWakesWhenIdle()
        {
            MainThreadQueue queue = PluginManagerBase.Queue;
            for (int round = 0; round < 2; round++)
            {
                AssertOncePerActionInOrderPerThread(RunFromFourThreads(queue.Enqueue));
                GraphicsHost.RunFrame();
                Assert.IsFalse(queue.enabled, "idle, it costs no update");
            }
            int woken = 0;
            var other = new Thread(() => queue.Enqueue(() => woken++));
            other.Start();
            other.Join();
            GraphicsHost.RunFrame();
            GraphicsHost.RunFrame();
            Assert.AreEqual(1, woken, "an idle queue wakes for an action from another thread");
            queue.Enqueue(() => woken++);
            GraphicsHost.RunFrame();
            GraphicsHost.RunFrame();
            Assert.AreEqual(2, woken, "and for one from the main thread");
        }

        [Test]
        public void AFailingActionIsLoggedAndNothingRunsTwice()
        {
            var ran = new List<string>();
            foreach (Action<Action> enqueue in new Action<Action>[] { PluginManagerBase.Queue.Enqueue, GameThreadRunner.Enqueue })
            {
                GameThreadRunner.EnsureInstance();
                ran.Clear();
                enqueue(() => ran.Add("before"));
                enqueue(() => { throw new InvalidOperationException("a failing plugin action"); });
                enqueue(() => ran.Add("after"));
                using (var console = new ConsoleCapture())
                {
                    GraphicsHost.RunFrame();
                    GraphicsHost.RunFrame();
                    GraphicsHost.RunFrame();
                    StringAssert.Contains("a failing plugin action", console.Text);
                }
                CollectionAssert.AreEqual(new[] { "before", "after" }, ran);
            }
        }

        [Test]
        public void GameThreadRunnerIsOneObjectAndRunsActionsFromFourThreads()
        {
            GameThreadRunner.EnsureInstance();
            GameThreadRunner.EnsureInstance();
            GameObject runner = GameObject.Find("KorvaGameThreadRunner");
            Assert.IsNotNull(runner);
            Assert.AreEqual(1, Object.FindObjectsOfType(typeof(GameThreadRunner)).Length);
            AssertOncePerActionInOrderPerThread(RunFromFourThreads(GameThreadRunner.Enqueue));
        }

        [Test]
        public void TheReceiverManagersLiveOnceUnderTheSharedObject()
        {
            foreach (Type type in new[] { typeof(StoreKitManager), typeof(SharingManager), typeof(MurmurManager) })
            {
                RuntimeHelpers.RunClassConstructor(type.TypeHandle);
                PluginManagerBase.CreateManagerObject(type);
                Object[] managers = Object.FindObjectsOfType(type);
                Assert.AreEqual(1, managers.Length, type.Name);
                GameObject manager = ((Component)managers[0]).gameObject;
                Assert.AreEqual(type.Name, manager.name);
                Assert.AreSame(PluginManagerBase.SharedObject.transform, manager.transform.parent);
                Assert.AreSame(manager, GameObject.Find(type.Name));
            }
        }

        [Test]
        public void BytesEqualComparesContents()
        {
            var same = new byte[] { 1, 2 };
            var cases = new[]
            {
                new { a = (byte[])null, b = (byte[])null, equal = true }, new { a = new byte[0], b = new byte[0], equal = true },
                new { a = same, b = same, equal = true }, new { a = new byte[] { 1, 2 }, b = new byte[] { 1, 2 }, equal = true },
                new { a = new byte[] { 1, 2 }, b = (byte[])null, equal = false }, new { a = (byte[])null, b = new byte[0], equal = false },
                new { a = new byte[] { 1, 2 }, b = new byte[] { 1, 3 }, equal = false }, new { a = new byte[] { 1 }, b = new byte[] { 1, 2 }, equal = false },
            };
            foreach (var c in cases)
                Assert.AreEqual(c.equal, PluginMisc.BytesEqual(c.a, c.b));
            Assert.AreEqual("(3 bytes)", PluginLogger.DescribeBytes(new byte[3]));
        }

        [Test]
        public void AStampedValueTakesTheLocalTimeAndALazyInstanceIsMadeOnce()
        {
            DateTime before = DateTime.Now;
            var stamped = new StampedValue("v");
            DateTime after = DateTime.Now;
            Assert.AreEqual(DateTimeKind.Local, stamped.time.Kind);
            Assert.IsTrue(stamped.time >= before && stamped.time <= after);
            Assert.AreEqual(new DateTime(2013, 5, 1), new StampedValue(1, new DateTime(2013, 5, 1)).time);
            Assert.AreSame(LazyInstance<List<int>>.Instance, LazyInstance<List<int>>.Instance);
        }
    }
}
