using System;
using System.Collections.Generic;
using System.Threading;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The main-thread action queue, fed from worker threads, drained by the host's frames; and the
    // service factory.
    [TestFixture]
    public class ServiceCallbackRelayTests : KitFixture
    {
        [SetUp]
        public void MakeRelay()
        {
            ServiceCallbackRelay.EnsureInstance();
            Frames(1);
        }

        [Test]
        public void ActionsFromFourThreadsRunOnTheMainThreadNextFrameInEachThreadsOrder()
        {
            const int threads = 4, each = 250;
            int mainThread = Thread.CurrentThread.ManagedThreadId;
            var ran = new List<int>();
            var frames = new List<int>();
            bool offMain = false;
            var workers = new Thread[threads];
            for (int t = 0; t < threads; ++t)
            {
                int worker = t;
                workers[t] = new Thread(() =>
                {
                    for (int i = 0; i < each; ++i)
                    {
                        int number = worker * each + i;
                        ServiceCallbackRelay.Enqueue(() =>
                        {
                            offMain |= Thread.CurrentThread.ManagedThreadId != mainThread;
                            ran.Add(number);
                            frames.Add(Time.frameCount);
                        });
                    }
                });
                workers[t].Start();
            }
            foreach (Thread worker in workers)
                worker.Join();
            Assert.AreEqual(0, ran.Count, "nothing runs before the next frame");
            Frames(1);
            Assert.AreEqual(threads * each, ran.Count);
            Assert.IsFalse(offMain, "every action ran on the main thread");
            Assert.AreEqual(1, new HashSet<int>(frames).Count, "all in one frame");
            var last = new int[threads];
            for (int t = 0; t < threads; ++t)
                last[t] = -1;
            foreach (int number in ran)
            {
                Assert.Greater(number % each, last[number / each], "thread " + number / each + " out of order");
                last[number / each] = number % each;
            }
        }

        [Test]
        public void AnActionQueuedByAnActionRunsAFrameLaterAndAThrowingOneLosesNoOther()
        {
            var ran = new List<string>();
            ServiceCallbackRelay.Enqueue(() =>
            {
                ran.Add("first");
                ServiceCallbackRelay.Enqueue(() => ran.Add("queued by first"));
            });
            ServiceCallbackRelay.Enqueue(() => { throw new InvalidOperationException("broken on purpose"); });
            ServiceCallbackRelay.Enqueue(() => ran.Add("after the throw"));
            Frames(1);
            Assert.AreEqual(new[] { "first", "after the throw" }, ran.ToArray());
            Frames(1);
            Assert.AreEqual(new[] { "first", "after the throw", "queued by first" }, ran.ToArray());
        }

        [Test]
        public void ResultsReachTheirHandlersByMessageName()
        {
            GameObject relay = GameObject.Find("_ServiceCallbackRelay");
            Assert.IsNotNull(relay, "the relay has an object of its own while playing");
            var got = new List<string>();
            ServiceCallbackRelay.SetFirstResultHandler(value => got.Add("first " + value));
            ServiceCallbackRelay.SetSecondResultHandler(null);
            try
            {
                relay.SendMessage("ReportFirstResult", true);
                relay.SendMessage("ReportSecondResult", false);
                Assert.AreEqual(new[] { "first True" }, got.ToArray(), "no second handler: nothing beyond the log");
            }
            finally
            {
                ServiceCallbackRelay.SetFirstResultHandler(null);
            }
        }

        [Test]
        public void TheFactoryMakesANewInertServiceEachTime()
        {
            IGameService a = ServiceFactory.Create();
            Assert.IsInstanceOf<NullGameService>(a);
            Assert.AreNotSame(a, ServiceFactory.Create());
        }
    }
}
