using System;
using System.Collections;
using System.Globalization;
using System.Threading;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Launching, stepping, completing, looping and disposing tweens in the host's frames of 1/60 s,
    // the argument tables, and the conflict rule.
    [TestFixture]
    public class TweenLifecycleTests : TweenFixture
    {
        [Test]
        public void LaunchAddsTheComponentByNameAndRegistersTheTable()
        {
            GameObject cube = Make("Cube");
            Tween.MoveTo(cube, new Vector3(10, 0, 0), 1f);
            var tween = cube.GetComponent<Tween>();
            Assert.IsNotNull(tween, "added by its class name");
            Assert.AreEqual(1, Tween.registry.Count);
            Assert.AreSame(Tween.registry[0], tween.arguments, "the registry entry itself");
            Assert.AreEqual(15, tween.id.Length);
            Assert.AreSame(cube, tween.arguments["target"]);
            Assert.AreEqual("move", tween.kind);
            Assert.AreEqual("to", tween.variant);
            Assert.AreEqual(1f, tween.duration);
            Assert.AreEqual(Tween.EaseType.outExpo, tween.easeType, "the default curve");
            Assert.IsFalse(tween.isRunning, "Start has not run yet");
        }

        // A launch on a destroyed object fails at the component's add; its table, in the registry by
        // then, leaves it again, in both the short and the table form.
        [Test]
        public void ALaunchOnADestroyedTargetLeavesNothingInTheRegistry()
        {
            GameObject gone = Make("Gone");
            KorvaEngine.Object.DestroyImmediate(gone);
            Assert.Catch(() => Tween.MoveTo(gone, new Vector3(10, 0, 0), 1f), "the short form");
            Assert.AreEqual(0, Tween.registry.Count, "the short form's table");
            Assert.Catch(() => Tween.MoveTo(gone, Tween.MakeArgs("position", new Vector3(10, 0, 0), "lookat", Vector3.one)),
                         "the table form");
            Assert.AreEqual(0, Tween.registry.Count, "the table form's table");
            GameObject cube = Make("Cube");
            Tween.MoveTo(cube, new Vector3(10, 0, 0), 1f);
            Assert.AreEqual(1, Tween.registry.Count);
            Assert.AreSame(cube, Tween.registry[0]["target"], "a later launch is the only entry");
        }

        [Test]
        public void AMoveAppliesZeroThenThePreviousPercentageAndEndsOnTarget()
        {
            GameObject cube = Make("Cube", typeof(TweenReceiver));
            Tween.MoveTo(cube, Tween.MakeArgs("position", new Vector3(10, 0, 0), "duration", 1f, "completemessage", "OnTweenComplete"));
            var xs = new System.Collections.Generic.List<float>();
            var seconds = new System.Collections.Generic.List<float>();
            for (int frame = 0; frame < 70 && cube.GetComponent<Tween>() != null; ++frame)
            {
                seconds.Add(RunFrame(() => { }));
                xs.Add(cube.transform.position.x);
            }
            // Python: the percentage accumulates the frames' seconds in singles; frame k applies that
            // of frame k - 1.
            double[] expected = Numbers(OracleLines("tween_oracle.py", "move 0 10 1 " + Join(seconds))[0]);
            Assert.AreEqual(expected.Length, xs.Count, "frames until the tween is gone");
            for (int i = 0; i < xs.Count; ++i)
                Assert.AreEqual(expected[i], xs[i], 4e-6, "frame " + (i + 1));
            Assert.AreEqual(10f, xs[xs.Count - 1], "exactly on target");
            Assert.AreEqual(0f, xs[0]);
            StringAssert.StartsWith("complete@", TweenReceiver.Take());
            Assert.AreEqual(0, Tween.registry.Count);
        }

        [Test]
        public void TheCompleteMessageComesOnceAfterTheDispose()
        {
            GameObject cube = Make("Cube", typeof(TweenReceiver));
            Tween.MoveBy(cube, Tween.MakeArgs("amount", new Vector3(1, 0, 0), "duration", 0.05f, "ease", "linear", "startmessage", "OnTweenStart",
                                              "completemessage", "OnTweenCompleteWith", "completemessageparam", "done"));
            RunFrames(10);
            string[] calls = TweenReceiver.Take().Split(' ');
            Assert.AreEqual(2, calls.Length, string.Join(" ", calls));
            StringAssert.StartsWith("start@", calls[0]);
            StringAssert.EndsWith("#1", calls[0]);
            // The registry no longer holds the tween when the message arrives.
            StringAssert.StartsWith("complete(done)@", calls[1]);
            StringAssert.EndsWith("#0", calls[1]);
            Assert.IsNull(cube.GetComponent<Tween>());
            Assert.IsTrue(new Vector3(1, 0, 0) == cube.transform.position);
        }

        [Test]
        public void CompletionSnapsThePercentageToTheNearerEnd()
        {
            foreach (float stopped in new[] { 0.4f, 0.6f, float.NaN })
            {
                GameObject cube = Make("Cube");
                Tween.MoveTo(cube, Tween.MakeArgs("position", new Vector3(10, 0, 0), "ease", "linear", "loop", "pingPong"));
                RunFrame();
                var tween = cube.GetComponent<Tween>();
                tween.percentage = stopped;
                tween.CompleteTween();
                float expected = stopped > 0.5f ? 10f : 0f;
                Assert.AreEqual(expected, cube.transform.position.x, "stopped at " + stopped);
                Assert.AreEqual(stopped > 0.5f ? 1f : 0f, tween.percentage);
                KorvaEngine.Object.DestroyImmediate(cube);
            }
        }

        // The delay is 30.6 frames and the pass 15.6, so no wait ends on a frame's first instant,
        // where the float clock rounds it into that frame or the next as the clock stands: the
        // counts are exact. The first wait begins in the Start of the first frame; a pass completes,
        // and begins its restart's wait, in the frame after its last step.
        [Test]
        public void ALoopJumpsBackWaitsItsDelayAndStartsAgain()
        {
            GameObject cube = Make("Cube", typeof(TweenReceiver));
            Tween.MoveTo(cube, Tween.MakeArgs("position", new Vector3(6, 0, 0), "duration", 0.26f, "delay", 0.51f, "loop", "loop",
                                              "ease", "linear", "startmessage", "OnTweenStart"));
            var starts = new System.Collections.Generic.List<int>();
            var jumps = new System.Collections.Generic.List<int>();
            float lastX = 0f;
            for (int frame = 1; frame <= 150; ++frame)
            {
                RunFrame();
                if (TweenReceiver.Calls.Count > 0)
                    starts.Add(frame);
                TweenReceiver.Calls.Clear();
                float x = cube.transform.position.x;
                // The completing frame writes the end and jumps back to the start at once.
                if (lastX > 5f && x == 0f)
                    jumps.Add(frame);
                if (jumps.Count > starts.Count - 1 && jumps.Count > 0)
                    Assert.AreEqual(0f, x, "waits at the start during the delay, frame " + frame);
                lastX = x;
            }
            string seen = "starts " + string.Join(",", starts.ConvertAll(f => f.ToString()).ToArray()) + " jumps " +
                          string.Join(",", jumps.ConvertAll(f => f.ToString()).ToArray());
            Assert.GreaterOrEqual(starts.Count, 3, seen);
            Assert.GreaterOrEqual(jumps.Count, 2, seen);
            // The first start waits the delay; every restart waits it again after the jump.
            Assert.AreEqual(1 + 31, starts[0], seen);
            for (int i = 0; i + 1 < starts.Count && i < jumps.Count; ++i)
            {
                Assert.AreEqual(1 + 16, jumps[i] - starts[i], seen);
                Assert.AreEqual(31, starts[i + 1] - jumps[i], seen);
            }
            Assert.IsNotNull(cube.GetComponent<Tween>(), "a loop is never disposed");
            Assert.AreEqual(1, Tween.registry.Count);
        }

        [Test]
        public void APingPongRunsBackAndCompletesAtTheStart()
        {
            GameObject cube = Make("Cube");
            Tween.MoveTo(cube, Tween.MakeArgs("position", new Vector3(4, 0, 0), "duration", 0.1f, "loop", "PINGPONG", "ease", "linear"));
            var tween = cube.GetComponent<Tween>();
            bool reachedEnd = false;
            int frames = 0;
            while (!(reachedEnd && tween.isReversed && !tween.isRunning) && frames++ < 60)
            {
                RunFrame();
                reachedEnd |= cube.transform.position.x == 4f;
                if (tween.isReversed && tween.isRunning)
                    Assert.LessOrEqual(tween.percentage, 1f);
            }
            RunFrames(20);
            Assert.IsTrue(reachedEnd);
            // Back at the start: the second pass completed when the percentage was no longer above 0.
            bool sawStart = false;
            for (int i = 0; i < 20 && !sawStart; ++i)
            {
                RunFrame();
                sawStart = cube.transform.position.x == 0f && tween.percentage == 0f;
            }
            Assert.IsTrue(sawStart, "the reversed pass ends exactly at the start");
        }

        [Test]
        public void RealTimeRunsWhileTheTimeScaleIsZero()
        {
            GameObject cube = Make("Cube");
            GameObject frozen = Make("Frozen");
            float scale = Time.timeScale;
            Time.timeScale = 0f;
            try
            {
                Tween.MoveTo(cube, Tween.MakeArgs("position", new Vector3(1, 0, 0), "duration", 0.2f, "realtime", true));
                Tween.MoveTo(frozen, Tween.MakeArgs("position", new Vector3(1, 0, 0), "duration", 0.2f));
                RunFrames(30);
                Assert.AreEqual(1f, cube.transform.position.x, "real time passed");
                Assert.AreEqual(0f, frozen.transform.position.x, "game time stood still");
            }
            finally
            {
                Time.timeScale = scale;
            }
        }

        [Test]
        public void ArgumentTables()
        {
            using (var console = new ConsoleCapture())
            {
                Assert.IsNull(Tween.MakeArgs("a", 1, "b"), "an odd count");
                StringAssert.Contains("Tween.MakeArgs: 3 elements are no list of key and value pairs", console.Text);
            }
            Assert.Throws<ArgumentException>(() => Tween.MakeArgs("a", 1, "a", 2), "a repeated key");
            Hashtable caller = Tween.MakeArgs("Ease", "linear", "x", 2, "DELAY", 0.1, "name", "n");
            Hashtable normalized = Tween.NormalizeArgs(caller);
            Assert.AreEqual("linear", normalized["ease"]);
            Assert.AreEqual(typeof(float), normalized["x"].GetType());
            Assert.AreEqual(2f, normalized["x"]);
            Assert.AreEqual(0.1f, normalized["delay"]);
            Assert.AreEqual(2f, caller["x"], "the caller's table is changed in place");
            Assert.AreEqual(typeof(float), caller["DELAY"].GetType());
            Assert.IsFalse(normalized.ContainsKey("Ease"));
            Assert.Throws<ArgumentException>(() => Tween.NormalizeArgs(Tween.MakeArgs("ease", "linear", "EASE", "linear")));
        }

        [Test]
        public void KeysAndMemberNamesIgnoreTheCurrentCulture()
        {
            CultureInfo culture = Thread.CurrentThread.CurrentCulture;
            Thread.CurrentThread.CurrentCulture = new CultureInfo("tr-TR");
            try
            {
                Hashtable normalized = Tween.NormalizeArgs(Tween.MakeArgs("ID", "x", "REALTIME", true, "Position", Vector3.one));
                Assert.IsTrue(normalized.ContainsKey("id"));
                Assert.IsTrue(normalized.ContainsKey("realtime"));
                Assert.IsTrue(normalized.ContainsKey("position"));
                GameObject cube = Make("Cube");
                Tween.MoveTo(cube, Tween.MakeArgs("Position", Vector3.one, "EASE", "INOUTQUINT", "LOOP", "PingPong", "SPACE", "world"));
                var tween = cube.GetComponent<Tween>();
                Assert.AreEqual(Tween.EaseType.inOutQuint, tween.easeType);
                Assert.AreEqual(Tween.LoopType.pingPong, tween.loopType);
                Assert.AreEqual(0, tween.space);
                GameObject other = Make("Other");
                using (var console = new ConsoleCapture())
                {
                    Tween.MoveTo(other, Tween.MakeArgs("ease", "noSuchCurve"));
                    StringAssert.Contains("'noSuchCurve' was not found", console.Text);
                }
                RunFrame();
                Assert.IsNull(other.GetComponent<Tween>(), "a tween that cannot read its table is disposed");
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = culture;
            }
        }

        [Test]
        public void ChangedDefaultsApplyToLaterTweens()
        {
            float duration = Tween.Defaults.duration;
            Tween.Defaults.duration = 2.5f;
            try
            {
                GameObject given = Make("Given");
                Tween.MoveTo(given, new Vector3(1, 0, 0), 0f);
                GameObject defaulted = Make("Defaulted");
                Tween.MoveBy(defaulted, Tween.MakeArgs("x", 1f));
                Assert.AreEqual(0f, given.GetComponent<Tween>().duration);
                Assert.AreEqual(2.5f, defaulted.GetComponent<Tween>().duration);
            }
            finally
            {
                Tween.Defaults.duration = duration;
            }
        }

        [Test]
        public void ADifferentSecondMoveReplacesTheFirstAndAnIdenticalOneGivesWay()
        {
            GameObject cube = Make("Cube");
            Tween.MoveTo(cube, new Vector3(5, 0, 0), 1f);
            RunFrames(2);
            Tween.MoveTo(cube, new Vector3(-5, 0, 0), 1f);
            Tween first = cube.GetComponents<Tween>()[0];
            RunFrames(2);
            Assert.IsTrue(first == null, "the running tween was disposed");
            Assert.AreEqual(1, cube.GetComponents<Tween>().Length);
            Assert.AreEqual(1, Tween.registry.Count);
            Tween survivor = cube.GetComponent<Tween>();

            Tween.MoveTo(cube, new Vector3(-5, 0, 0), 1f);
            RunFrames(2);
            Assert.IsTrue(survivor != null, "the identical newcomer gave way");
            Assert.AreEqual(1, cube.GetComponents<Tween>().Length);
            Assert.AreEqual(1, Tween.registry.Count);
            Assert.AreSame(survivor.arguments, Tween.registry[0]);
        }

        [Test]
        public void AValueTweenEarlierOnTheObjectStopsTheConflictRule()
        {
            GameObject cube = Make("Cube");
            Tween.Launch(cube, Tween.MakeArgs("kind", "value", "variant", "float", "from", 0f, "to", 1f, "duration", 5f));
            Tween.MoveTo(cube, new Vector3(5, 0, 0), 1f);
            RunFrames(2);
            Tween.MoveTo(cube, new Vector3(-5, 0, 0), 1f);
            RunFrames(2);
            Assert.AreEqual(3, cube.GetComponents<Tween>().Length, "nobody was disposed");
        }

        [Test]
        public void TheConflictRuleSeesTheObjectsTweensAsTheyComeAndGo()
        {
            GameObject cube = Make("Cube");
            Tween.Launch(cube, Tween.MakeArgs("kind", "value", "variant", "float", "from", 0f, "to", 1f, "duration", 0.05f));
            Tween.MoveTo(cube, new Vector3(5, 0, 0), 1f);
            RunFrames(10);
            Assert.AreEqual(1, cube.GetComponents<Tween>().Length, "the value tween completed and went");
            // With the value tween gone, a different move replaces the running one again.
            Tween.MoveTo(cube, new Vector3(-5, 0, 0), 1f);
            RunFrames(2);
            Assert.AreEqual(1, cube.GetComponents<Tween>().Length);
            Assert.IsTrue(new Vector3(-5, 0, 0) == (Vector3)cube.GetComponent<Tween>().arguments["position"], "the newer move runs");
        }

        [Test]
        public void AShortFormTableWrittenBeforeItsTweenWakesIsReadAsWritten()
        {
            GameObject cube = Make("Cube");
            cube.SetActive(false);
            Tween.MoveTo(cube, new Vector3(5, 0, 0), 1f);
            Tween.registry[0]["delay"] = 2f;
            Tween.registry[0]["ease"] = "linear";
            Tween.registry[0]["name"] = "written";
            cube.SetActive(true);
            var tween = cube.GetComponent<Tween>();
            Assert.AreEqual(2f, tween.delay);
            Assert.AreEqual(Tween.EaseType.linear, tween.easeType);
            Assert.AreEqual("written", tween.tweenName);
            Assert.AreEqual(1f, tween.duration);
        }

        [Test]
        public void AShortFormTableGivesOneValueBeforeAndAfterItIsWritten()
        {
            GameObject cube = Make("Cube");
            Tween.MoveTo(cube, new Vector3(3, 4, 5), 2f);
            Hashtable table = Tween.registry[0];
            object position = table["position"];
            object duration = table["duration"];
            Assert.IsTrue(new Vector3(3, 4, 5) == (Vector3)position);
            Assert.AreEqual(2f, (float)duration);
            Assert.AreSame(position, table["position"], "one value, not a new one for every read");
            table["name"] = "written";
            Assert.AreSame(position, table["position"], "the written table holds the value read before");
            Assert.AreSame(duration, table["duration"]);
            Assert.AreEqual(7, table.Count, "position, duration, kind, variant, id, target and name");
            RunFrames(2);
            Assert.IsTrue(cube.GetComponent<Tween>().vector3Targets[1] == new Vector3(3, 4, 5), "moves to the table's position");
        }

        [Test]
        public void ShortFormTablesKeepTheListsOrderInTheGamesRegistryAndAnother()
        {
            // A short form's table keeps its own slot for the registry that holds it first; in
            // another it goes by that one's index. Both read as the newest-first list does through
            // tables added twice, removals by table and by id, one added last, and a clear.
            var tables = new System.Collections.Generic.List<Hashtable>();
            for (int i = 0; i < 40; ++i)
            {
                Tween.MoveTo(Make("Cube " + i), new Vector3(i, 0, 0), 1f);
                tables.Add(Tween.registry[0]);
            }
            var other = new TweenRegistry();
            var otherList = new System.Collections.Generic.List<Hashtable>();
            var gameList = new System.Collections.Generic.List<Hashtable>(tables);
            gameList.Reverse();
            for (int i = 0; i < 40; i += 2)
            {
                other.AddNewest(tables[i]);
                otherList.Insert(0, tables[i]);
            }
            other.AddNewest(tables[4]);
            otherList.Insert(0, tables[4]);
            TweenRegistryTests.AssertSame(otherList, other, "another registry");
            for (int i = 0; i < 40; i += 3)
            {
                Assert.AreEqual(gameList.Remove(tables[i]), Tween.registry.Remove(tables[i]), "game's table " + i);
                TweenRegistryTests.AssertSame(gameList, Tween.registry, "game's after table " + i);
            }
            for (int i = 0; i < 40; i += 4)
            {
                Assert.AreEqual(otherList.Remove(tables[i]), other.Remove(tables[i]), "other's table " + i);
                TweenRegistryTests.AssertSame(otherList, other, "other's after table " + i);
            }
            Assert.IsTrue(other.Remove(tables[4]), "the older of a table added twice");
            otherList.Remove(tables[4]);
            Assert.IsFalse(other.Remove(tables[4]));
            // The game's registry gives up a table; the other one, holding it already, is not
            // disturbed, and the table then keeps its slot for a registry that adds it anew.
            Assert.IsTrue(Tween.registry.Remove(tables[2]));
            gameList.Remove(tables[2]);
            var third = new TweenRegistry();
            third.AddNewest(tables[2]);
            third.AddNewest(tables[1]);
            third.Add(tables[5]);
            TweenRegistryTests.AssertSame(new System.Collections.Generic.List<Hashtable> { tables[1], tables[2], tables[5] }, third, "a third");
            foreach (int i in new[] { 10, 38, 17 })
            {
                string id = (string)tables[i]["id"];
                Assert.AreEqual(other.RemoveNewestWithId(id), otherList.Remove(tables[i]), "other's id of " + i);
                TweenRegistryTests.RemoveFirstWithId(gameList, id);
                Tween.registry.RemoveNewestWithId(id);
                TweenRegistryTests.AssertSame(otherList, other, "other's after the id of " + i);
                TweenRegistryTests.AssertSame(gameList, Tween.registry, "game's after the id of " + i);
            }
            Assert.IsTrue(other.Remove(tables[2]));
            Assert.IsTrue(third.Remove(tables[2]));
            Assert.IsFalse(third.Remove(tables[2]));
            Tween.registry.Clear();
            Assert.IsTrue(other.Remove(tables[14]), "a clear of the game's registry leaves the other's");
            // A table the clear took keeps no slot: tables[1] held slot 1, now tables[3]'s.
            Tween.registry.AddNewest(tables[0]);
            Tween.registry.AddNewest(tables[3]);
            Assert.IsFalse(Tween.registry.Remove(tables[1]), "a table the clear took");
            TweenRegistryTests.AssertSame(new System.Collections.Generic.List<Hashtable> { tables[3], tables[0] }, Tween.registry, "after the clear");
            Assert.IsTrue(Tween.registry.Remove(tables[0]));
            Assert.IsTrue(Tween.registry.Remove(tables[3]));
            Assert.IsFalse(Tween.registry.Remove(tables[0]));
        }

        [Test]
        public void ATweenThatGoesWithoutDisposeLeavesTheRegistry()
        {
            GameObject destroyed = Make("Destroyed");
            Tween.MoveTo(destroyed, new Vector3(5, 0, 0), 1f);
            GameObject badCallback = Make("Bad callback");
            Tween.MoveTo(badCallback, Tween.MakeArgs("position", new Vector3(5, 0, 0), "updatemessage", 7));
            Assert.AreEqual(2, Tween.registry.Count);
            using (var console = new ConsoleCapture())
            {
                RunFrames(2);
                StringAssert.Contains("A tween on 'Bad callback' ends: its updatemessage is no method name but Single.", console.Text);
            }
            Assert.IsNull(badCallback.GetComponent<Tween>(), "a callback value that is no name destroys the tween");
            Assert.AreEqual(0f, badCallback.transform.position.x, "and it never stepped on");
            KorvaEngine.Object.DestroyImmediate(destroyed);
            Assert.AreEqual(0, Tween.registry.Count);
        }
    }
}
