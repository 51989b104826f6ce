using System;
using System.Collections.Generic;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // Recording and replaying rigid-body states: the byte form against Python's struct, the
    // sampling of a body at rest, the interpolated replay, and the store's JSON form (its own and
    // one written by Python), including texts of another shape.
    [TestFixture]
    public class BodyStateRecorderTests : GameFixture
    {
        int m_Made;

        BodyStateRecorder MakeRecorder(string name)
        {
            // A dynamic body without gravity, so that its velocities read back, apart from the
            // others so that the frame that puts it into the physics scene moves nothing.
            GameObject body = Make(name, typeof(Rigidbody), typeof(SphereCollider));
            body.rigidbody.useGravity = false;
            body.transform.position = new Vector3(0f, 100f * ++m_Made, 0f);
            RunFrame(FrameSeconds);
            return body.AddComponent<BodyStateRecorder>();
        }

        static BodyStateSample At(int step, float x)
        {
            return new BodyStateSample(step, new Vector3(x, 0f, 0f), Quaternion.identity, new Vector3(0f, 0f, -x), Vector3.zero);
        }

        [Test]
        public void ASampleIsTheBytesPythonStructPacks()
        {
            var sample = new BodyStateSample(-12, new Vector3(0.5f, -1.25f, 18.75f), new Quaternion(0f, 0.6f, 0f, 0.8f),
                                             new Vector3(1f, 2f, 3f), new Vector3(-4f, 0.125f, 1e-3f));
            byte[] expected = PythonOracle.RunForBytes(
                "import struct; print(struct.pack('<i3f4f3f3f', -12, 0.5, -1.25, 18.75, 0, 0.6, 0, 0.8, 1, 2, 3, -4, 0.125, 1e-3).hex())", null);
            byte[] bytes = sample.ToBytes();
            Assert.AreEqual(BodyStateSample.ByteSize, bytes.Length);
            CollectionAssert.AreEqual(expected, bytes);
            var back = new BodyStateSample(expected);
            Assert.AreEqual(-12, back.Step);
            Assert.AreEqual(sample.Position, back.Position);
            Assert.AreEqual(0.8f, back.Rotation.w);
            Assert.AreEqual(sample.AngularVelocity, back.AngularVelocity);
            Assert.Throws<ArgumentException>(() => new BodyStateSample(new byte[55]));
        }

        [Test]
        public void ABodyAtRestKeepsItsFirstAndLatestSample()
        {
            BodyStateRecorder recorder = MakeRecorder("resting");
            recorder.transform.position = new Vector3(0f, 1f, 2f);
            recorder.StartRecording();
            for (int tick = 0; tick < 30; ++tick)
                recorder.Tick();
            recorder.StopRecording();
            int[] steps = Array.ConvertAll(recorder.GetSamples(), sample => sample.Step);
            CollectionAssert.AreEqual(new[] { 0, 25 }, steps);

            // Moving, every fifth tick is kept.
            recorder.StartRecording();
            for (int tick = 0; tick < 12; ++tick)
            {
                recorder.transform.position = new Vector3(tick, 0f, 0f);
                recorder.Tick();
            }
            CollectionAssert.AreEqual(new[] { 0, 5, 10 }, Array.ConvertAll(recorder.GetSamples(), sample => sample.Step));
            Assert.AreEqual(new Vector3(10f, 0f, 0f), recorder.GetSamples()[2].Position);
        }

        [Test]
        public void AReplayInterpolatesBetweenSamplesAndEndsAtTheLast()
        {
            BodyStateRecorder recorder = MakeRecorder("replayed");
            recorder.StartReplay(new[] { At(0, 0f), At(5, 10f), At(10, 20f) });
            var seen = new List<float>();
            var velocities = new List<float>();
            for (int tick = 0; tick <= 10; ++tick)
            {
                recorder.Tick();
                seen.Add(recorder.transform.position.x);
                velocities.Add(recorder.rigidbody.velocity.z);
            }
            Assert.AreEqual(0f, seen[0], 1e-5f, "tick 0 applies sample 0");
            Assert.AreEqual(6f, seen[3], 1e-5f, "tick 3 is 60 % of the way to sample 5");
            Assert.AreEqual(-6f, velocities[3], 1e-4f, "the velocity is interpolated too");
            Assert.AreEqual(18f, seen[9], 1e-5f, "tick 9 is 80 % of the way from 5 to 10");
            Assert.AreEqual(18f, seen[10], 1e-5f, "tick 10 ends the replay without applying the last sample");
            Assert.IsFalse(recorder.IsReplaying());

            // Null replays the recorder's own last recording.
            recorder.StartRecording();
            recorder.StopRecording();
            recorder.StartReplay(null);
            Assert.IsTrue(recorder.IsReplaying());
            recorder.Tick();
            Assert.IsFalse(recorder.IsReplaying(), "one sample: the first tick ends it");
        }

        [Test]
        public void AReplayOfNoSamplesOrOfOneTickTwiceEndsQuietly()
        {
            BodyStateRecorder recorder = MakeRecorder("empty");
            using (var console = new ConsoleCapture())
            {
                recorder.StartReplay(new BodyStateSample[0]);
                Assert.DoesNotThrow(() => { for (int tick = 0; tick < 3; ++tick) recorder.Tick(); });
                Assert.IsFalse(recorder.IsReplaying());
                StringAssert.Contains("a replay of no samples", console.Text);
            }
            recorder.StartReplay(new[] { At(0, 1f), At(0, 2f), At(0, 3f) });
            recorder.Tick();
            Assert.AreEqual(2f, recorder.transform.position.x, 1e-5f, "two samples of one tick: the later one");
            Assert.IsFalse(float.IsNaN(recorder.transform.position.x));
        }

        BodyStateReplayStore MakeStore(out BodyStateRecorder ball, out BodyStateRecorder[] pins)
        {
            ball = MakeRecorder("ball");
            pins = new[] { MakeRecorder("pin0"), MakeRecorder("pin1") };
            BodyStateReplayStore store = Make("store").AddComponent<BodyStateReplayStore>();
            store.BallRecorder = ball;
            store.PinRecorders = pins;
            return store;
        }

        [Test]
        public void TheStoreKeepsThrowsAsJsonAndReplaysThemInOrder()
        {
            BodyStateRecorder ball;
            BodyStateRecorder[] pins;
            BodyStateReplayStore store = MakeStore(out ball, out pins);
            for (int throwIndex = 0; throwIndex < 2; ++throwIndex)
            {
                ball.transform.position = new Vector3(throwIndex, 0f, 0f);
                store.StartRecordingAll();
                for (int tick = 0; tick < 11; ++tick)
                {
                    ball.transform.position = new Vector3(throwIndex, 0f, -tick);
                    ball.Tick();
                    foreach (BodyStateRecorder pin in pins)
                        pin.Tick();
                }
                store.StopRecordingAll();
            }
            Assert.AreEqual(2, store.Records.Count);
            Assert.AreEqual(3, store.Records[1].BallSamples.Count);
            Assert.AreEqual(2, store.Records[1].PinSamples.Count);

            string json = store.ToJson();
            store.LoadJson(json);
            Assert.AreEqual(json, store.ToJson(), "the same records in the same order");
            Assert.IsTrue(store.PlayNext());
            Assert.IsTrue(ball.IsReplaying());
            ball.Tick();
            Assert.AreEqual(new Vector3(0f, 0f, 0f), ball.transform.position, "the first record first");
            Assert.IsTrue(store.PlayNext());
            ball.Tick();
            Assert.AreEqual(new Vector3(1f, 0f, 0f), ball.transform.position);
            Assert.IsFalse(store.PlayNext(), "after the last record");
            Assert.AreEqual(2, store.NextReplayIndex);
        }

        [Test]
        public void AStoreTextWrittenByPythonLoads()
        {
            BodyStateRecorder ball;
            BodyStateRecorder[] pins;
            BodyStateReplayStore store = MakeStore(out ball, out pins);
            string json = PythonOracle.Run(
                "import base64, json, struct\n" +
                "def s(step, x): return base64.b64encode(struct.pack('<i3f4f3f3f', step, x, 0.5, 0, 0, 0, 0, 1, 0, 0, -x, 0, 0, 0)).decode()\n" +
                "print(json.dumps({'" + BodyStateReplayStore.RecordsKey + "': [{'" + BodyStateReplayStore.BallKey + "': [s(0, 0), s(5, 10)], '" +
                BodyStateReplayStore.PinsKey + "': [[s(0, 1)], [], [s(0, 7)]]}]}))", null);
            Assert.IsTrue(store.LoadJson(json));
            Assert.AreEqual(1, store.Records.Count);
            Assert.AreEqual(3, store.Records[0].PinSamples.Count);
            // A third pin list finds no third recorder: it is passed over.
            Assert.IsTrue(store.PlayNext());
            for (int tick = 0; tick < 3; ++tick)
                ball.Tick();
            Assert.AreEqual(4f, ball.transform.position.x, 1e-5f);
            Assert.AreEqual(0.5f, ball.transform.position.y, 1e-5f);
            Assert.AreEqual(-4f, ball.rigidbody.velocity.z, 1e-4f);
        }

        [Test]
        public void ATextOfAnotherShapeLeavesTheStoreEmptyAndIsReported()
        {
            BodyStateRecorder ball;
            BodyStateRecorder[] pins;
            BodyStateReplayStore store = MakeStore(out ball, out pins);
            string good = Convert.ToBase64String(At(0, 1f).ToBytes());
            string shortSample = Convert.ToBase64String(new byte[40]);
            string noState = Convert.ToBase64String(new BodyStateSample(0, new Vector3(float.NaN, 0f, 0f), Quaternion.identity, Vector3.zero, Vector3.zero).ToBytes());
            string zeroRotation = Convert.ToBase64String(new BodyStateSample(0, Vector3.zero, new Quaternion(0f, 0f, 0f, 0f), Vector3.zero, Vector3.zero).ToBytes());
            string r = BodyStateReplayStore.RecordsKey, b = BodyStateReplayStore.BallKey, p = BodyStateReplayStore.PinsKey;
            string[] texts =
            {
                "[1, 2]",
                "{\"" + r + "\": 5}",
                "{\"" + r + "\": [7]}",
                "{\"" + r + "\": [{\"" + b + "\": [\"" + good + "\"]}]}",
                "{\"" + r + "\": [{\"" + b + "\": [3], \"" + p + "\": []}]}",
                "{\"" + r + "\": [{\"" + b + "\": [\"" + good + "\"], \"" + p + "\": [\"" + good + "\"]}]}",
                "{\"" + r + "\": [{\"" + b + "\": [\"" + shortSample + "\"], \"" + p + "\": []}]}",
                "{\"" + r + "\": [{\"" + b + "\": [\"not base64!\"], \"" + p + "\": []}]}",
                "{\"" + r + "\": [{\"" + b + "\": [\"" + noState + "\"], \"" + p + "\": []}]}",
                "{\"" + r + "\": [{\"" + b + "\": [], \"" + p + "\": [[\"" + zeroRotation + "\"]]}]}",
                "{\"" + r + "\": [{\"" + b + "\": [\"" + good + "\"], \"" + p + "\": [[]]}, 1]}",
                "not json",
            };
            foreach (string text in texts)
            {
                store.LoadJson("{\"" + r + "\": [{\"" + b + "\": [], \"" + p + "\": []}]}");
                Assert.AreEqual(1, store.Records.Count);
                using (var console = new ConsoleCapture())
                {
                    Assert.IsFalse(store.LoadJson(text), text);
                    StringAssert.Contains("the replay text is not loaded", console.Text, text);
                }
                Assert.AreEqual(0, store.Records.Count, text);
                Assert.IsFalse(store.PlayNext());
            }
            Assert.IsTrue(store.LoadJson(""));
            Assert.IsTrue(store.LoadJson(null));
            Assert.AreEqual(0, store.Records.Count);
        }

        [Test]
        public void ATimedPlaybackSnapsOneDueSampleAFrame()
        {
            GameObject body = Make("timed", typeof(Rigidbody), typeof(SphereCollider));
            body.rigidbody.isKinematic = true;
            TimedBodyPlayback playback = body.AddComponent<TimedBodyPlayback>();
            playback.Play(new[] { At(0, 1f), At(0, 2f), At(1, 3f) });
            RunFrame(0.25f);
            Assert.AreEqual(1f, body.transform.position.x, 1e-5f);
            RunFrame(0.25f);
            Assert.AreEqual(2f, body.transform.position.x, 1e-5f, "one sample a frame");
            RunFrame(0.25f);
            Assert.AreEqual(2f, body.transform.position.x, 1e-5f, "the third is due at 1 s");
            RunFrame(0.5f);
            Assert.AreEqual(3f, body.transform.position.x, 1e-5f);
            playback.Stop();
            Assert.AreEqual(0f, playback.GetElapsed());
        }
    }
}
