using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The replayer on the host's stepped real time: playback 1.2 s behind the first sample, the
    // positions against numpy's Catmull-Rom matrix, the hold and jump over a gap, two samples of
    // one time, frame-numbered samples and the ground snap.
    [TestFixture]
    public class BodySamplePlayerTests : GameFixture
    {
        static readonly Vector3[] Points =
        {
            new Vector3(0f, 0f, 0f), new Vector3(1f, 0.5f, -2f), new Vector3(2.5f, 0.25f, -4f),
            new Vector3(3f, 1f, -6.5f), new Vector3(5f, 0f, -8f), new Vector3(5.5f, -1f, -11f),
        };

        BodySamplePlayer MakePlayer()
        {
            GameObject body = Make("replayed", typeof(Rigidbody), typeof(SphereCollider));
            BodySamplePlayer player = body.AddComponent<BodySamplePlayer>();
            player.Begin();
            return player;
        }

        // numpy's Catmull-Rom: [1 u u^2 u^3] . M . [p0 a b c], one point per (p0, a, b, c, u)
        // given as indices into Points.
        static Vector3[] Spline(params float[][] cases)
        {
            var text = new StringBuilder();
            foreach (float[] c in cases)
                text.Append(string.Join(" ", Array.ConvertAll(c, v => v.ToString("R", CultureInfo.InvariantCulture)))).Append('\n');
            var points = new StringBuilder();
            foreach (Vector3 p in Points)
                points.Append(p.x.ToString("R", CultureInfo.InvariantCulture) + "," + p.y.ToString("R", CultureInfo.InvariantCulture) + "," +
                              p.z.ToString("R", CultureInfo.InvariantCulture) + ";");
            string output = PythonOracle.Run(
                "import sys, numpy as np\n" +
                "P = np.array([[float(v) for v in p.split(',')] for p in '" + points + "'.strip(';').split(';')])\n" +
                "M = 0.5 * np.array([[0, 2, 0, 0], [-1, 0, 1, 0], [2, -5, 4, -1], [-1, 3, -3, 1]])\n" +
                "for line in sys.stdin.read().split('\\n'):\n" +
                "    if not line: continue\n" +
                "    i0, ia, ib, ic, u = line.split()\n" +
                "    u = float(u)\n" +
                "    q = np.array([1, u, u * u, u ** 3]) @ M @ P[[int(float(i)) for i in (i0, ia, ib, ic)]]\n" +
                "    print(' '.join(repr(float(x)) for x in q))\n",
                Encoding.ASCII.GetBytes(text.ToString()));
            string[] lines = output.Split('\n');
            var result = new Vector3[lines.Length];
            for (int i = 0; i < lines.Length; ++i)
            {
                string[] v = lines[i].Split(' ');
                result[i] = new Vector3(float.Parse(v[0], CultureInfo.InvariantCulture), float.Parse(v[1], CultureInfo.InvariantCulture),
                                        float.Parse(v[2], CultureInfo.InvariantCulture));
            }
            return result;
        }

        // The replay clock is the difference of two single-precision readings of the real time,
        // off by up to a step of the clock that the run's earlier tests reached (at 500 s, 6e-5 s),
        // and the body moves along these points at under 25 m/s.
        static void AssertNear(Vector3 expected, Vector3 actual, string what)
        {
            float tolerance = 1e-4f + 25f * Time.realtimeSinceStartup / (1 << 23);
            Assert.Less((expected - actual).magnitude, tolerance, what + ": expected " + expected + ", was " + actual);
        }

        [Test]
        public void SamplesPlayOnePointTwoSecondsBehindAlongTheSpline()
        {
            BodySamplePlayer player = MakePlayer();
            for (int i = 0; i < Points.Length; ++i)
                player.AddTimedSample(10f + 0.2f * i, Points[i], Quaternion.Euler(0f, 10f * i, 0f));
            Assert.AreEqual(Points[0], player.transform.position, "the first sample places the body at once");
            Assert.IsTrue(player.IsReplaying());

            // The clock's samples at 1.2, 1.4, ... 2.2; frames at 1.25, 1.45, ... each a quarter
            // of the way between two samples: (p0, a, b, c, u).
            Vector3[] expected = Spline(new[] { 0f, 0f, 1f, 2f, 0.25f }, new[] { 0f, 1f, 2f, 3f, 0.25f }, new[] { 1f, 2f, 3f, 4f, 0.25f },
                                        new[] { 2f, 3f, 4f, 5f, 0.25f });
            RunFrame(0.6f);
            RunFrame(0.55f);
            Assert.AreEqual(Points[0], player.transform.position, "still 1.15 s after the first sample");
            RunFrame(0.1f);
            AssertNear(expected[0], player.transform.position, "1.25 s: moving");
            for (int frame = 1; frame < 4; ++frame)
            {
                RunFrame(0.2f);
                AssertNear(expected[frame], player.transform.position, "clock " + (1.25f + 0.2f * frame));
            }
            Assert.AreEqual(32.5f, player.transform.rotation.eulerAngles.y, 0.05f, "a quarter of the way from 30 to 40 degrees");
            RunFrame(0.2f);
            Assert.AreEqual(Points[4], player.transform.position, "two left: the body rests on the first");
            Assert.IsFalse(player.IsReplaying());
            RunFrame(0.2f);
            Assert.AreEqual(Points[4], player.transform.position, "and waits");
        }

        [Test]
        public void AGapOverThreeTenthsHoldsThenJumps()
        {
            BodySamplePlayer player = MakePlayer();
            float[] times = { 0f, 0.2f, 0.4f, 0.8f, 1.0f, 1.2f };
            for (int i = 0; i < times.Length; ++i)
                player.AddTimedSample(times[i], Points[i], Quaternion.identity);
            Vector3[] expected = Spline(new[] { 0f, 0f, 1f, 2f, 0.25f }, new[] { 0f, 1f, 2f, 3f, 0.25f }, new[] { 2f, 3f, 4f, 5f, 0.25f });
            RunFrame(1.25f);
            AssertNear(expected[0], player.transform.position, "1.25 s");
            RunFrame(0.2f);
            AssertNear(expected[1], player.transform.position, "1.45 s");
            RunFrame(0.2f);
            Assert.AreEqual(Points[2], player.transform.position, "1.65 s, before the gap: held at the sample before it");
            RunFrame(0.2f);
            Assert.AreEqual(Points[2], player.transform.position, "1.85 s: still held");
            RunFrame(0.2f);
            AssertNear(expected[2], player.transform.position, "2.05 s, past the gap's end: jumped on");
        }

        [Test]
        public void TwoSamplesOfOneTimeGiveTheLaterOneAndNoNaN()
        {
            BodySamplePlayer player = MakePlayer();
            float[] times = { 0f, 0.2f, 0.2f, 0.4f, 0.6f };
            for (int i = 0; i < times.Length; ++i)
                player.AddTimedSample(times[i], Points[i], Quaternion.Euler(0f, 30f * i, 0f));
            RunFrame(1.25f);
            RunFrame(0.2f);
            // Clock 1.45: s0 passed; a = s1 and b = s2 share a time: u = 1, the body on s2.
            Assert.AreEqual(Points[2], player.transform.position);
            Assert.AreEqual(60f, player.transform.rotation.eulerAngles.y, 0.01f);
            for (int frame = 0; frame < 4; ++frame)
            {
                RunFrame(0.1f);
                Vector3 p = player.transform.position;
                Assert.IsFalse(float.IsNaN(p.x) || float.IsNaN(p.y) || float.IsNaN(p.z), "frame " + frame);
                Assert.IsFalse(float.IsNaN(player.transform.rotation.w), "frame " + frame);
            }
        }

        [Test]
        public void FrameNumberedSamplesAreSpacedByTheFixedStep()
        {
            BodySamplePlayer player = MakePlayer();
            int frames = Mathf.Max(1, Mathf.RoundToInt(0.2f / Time.fixedDeltaTime));
            for (int i = 0; i < 4; ++i)
                player.AddFrameSample(100 + frames * i, Points[i], Quaternion.identity);
            RunFrame(BodySamplePlayer.Delay + 0.5f * frames * Time.fixedDeltaTime);
            AssertNear(Spline(new[] { 0f, 0f, 1f, 2f, 0.5f })[0], player.transform.position, "halfway to the second");
        }

        [Test]
        public void ABodyIsKeptAboveTheGroundOnlyWhenItWouldSink()
        {
            GameObject ground = Make("ground", typeof(BoxCollider));
            ground.transform.position = new Vector3(0f, -0.5f, 0f);
            ground.transform.localScale = new Vector3(20f, 1f, 20f);
            GameObject trigger = Make("trigger", typeof(BoxCollider));
            trigger.collider.isTrigger = true;
            trigger.transform.position = new Vector3(0f, 0.02f, 0f);
            trigger.transform.localScale = new Vector3(20f, 0.01f, 20f);
            RunFrame(FrameSeconds);
            BodySamplePlayer player = MakePlayer();
            player.groundSnap = true;
            player.snapHeight = 0.2f;
            var below = new Vector3(0f, 0.1f, 0f);
            player.AddTimedSample(0f, new Vector3(0f, 1f, 0f), Quaternion.identity);
            player.AddTimedSample(0.2f, below, Quaternion.identity);
            player.AddTimedSample(0.4f, below, Quaternion.identity);
            player.AddTimedSample(0.6f, below, Quaternion.identity);
            // The spline dips to 0.037 on its way down; the ray finds the ground's top at 0.
            RunFrame(1.45f);
            Assert.AreEqual(0.2f, player.transform.position.y, 1e-3f, "lifted to snapHeight above the ground, the trigger passed over");
            // Not below the body's own height, nothing is snapped, though the ground is near.
            player.Begin();
            for (int i = 0; i < 4; ++i)
                player.AddTimedSample(0.2f * i, new Vector3(0f, 0.05f * (i + 1), 1f), Quaternion.identity);
            RunFrame(1.3f);
            float y = player.transform.position.y;
            Assert.IsTrue(y > 0.05f && y < 0.1f, "rising from 0.05 to 0.1, not lifted to 0.2: " + y);
            Assert.IsFalse(player.IsStopped());
            player.Stop();
            Assert.IsTrue(player.IsStopped());
            Assert.IsFalse(player.IsReplaying(), "stopping empties the samples");
        }

        [Test]
        public void AnInactiveBodyIsNotReplaying()
        {
            BodySamplePlayer player = MakePlayer();
            for (int i = 0; i < 4; ++i)
                player.AddTimedSample(0.2f * i, Points[i], Quaternion.identity);
            Assert.IsTrue(player.IsReplaying());
            player.gameObject.SetActive(false);
            Assert.IsFalse(player.IsReplaying());
        }
    }
}
