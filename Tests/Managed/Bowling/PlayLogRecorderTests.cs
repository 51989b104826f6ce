using System;
using System.Collections.Generic;
using KorvaEngine;
using KorvaEngine.Tests;
using NUnit.Framework;

namespace KorvaGame.Tests
{
    // The play log's sample streams read by Python's zipfile and struct (and one archive Python
    // made read by the log), the upload batches read by Python's json, the duration and upload
    // rules, and streams from outside (a recorded throw) refused when their count or size is wrong.
    [TestFixture]
    public class PlayLogRecorderTests : GameFixture
    {
        string m_HurdleTable;
        string m_Folder;
        float m_MaxDuration;

        // Reads the Base64 archive on standard input: the CRC test, the entry names and the stream's
        // count and records of `values` 16-bit numbers.
        const string StreamOracle =
            "import base64, io, struct, sys, zipfile\n" +
            "z = zipfile.ZipFile(io.BytesIO(base64.b64decode(sys.stdin.read())))\n" +
            "names = z.namelist()\n" +
            "data = z.read(names[0])\n" +
            "n = struct.unpack_from('<i', data)[0]\n" +
            "v = int(sys.argv[1])\n" +
            "assert len(data) == 4 + 2 * v * n\n" +
            "print(z.testzip(), names, n, [list(struct.unpack_from('<%dh' % v, data, 4 + 2 * v * i)) for i in range(n)])\n";

        protected override void BeforeEachTest()
        {
            m_Folder = TestPreferences.Use("korva-playlog-");
            SetupFile.Use(SetupFile.Standard());
            m_MaxDuration = GameConfig.GetInstance().MaxThrowSeconds;
            PlayLogRecorder.GetInstance().ResetLog();
            // A throw's samples stay until the next throw begins.
            PlayLogRecorder.GetInstance().BeginThrow();
        }

        [TearDown]
        public void CloseLog()
        {
            DestroyMade();
            SetMaxThrowSeconds(m_MaxDuration);
            PlayLogRecorder.GetInstance().ResetLog();
            if (m_HurdleTable != null)
                System.IO.File.Delete(m_HurdleTable);
            HurdleInfoManager.GetInstance().LoadTables();
            GameSetup.Load(System.IO.Path.Combine(Application.dataPath, GameSetup.FileName));
            TestPreferences.Release(m_Folder);
        }

        // The configuration table's value is in milliseconds.
        static void SetMaxThrowSeconds(float seconds)
        {
            GameConfig.GetInstance().Set("MaxThrowSeconds", ((int)(seconds * 1000f)).ToString(System.Globalization.CultureInfo.InvariantCulture));
        }

        static string ReadStream(string base64, int values)
        {
            return PythonOracle.Run(StreamOracle.Replace("int(sys.argv[1])", values.ToString()), System.Text.Encoding.ASCII.GetBytes(base64));
        }

        static BallSample Ball(float time, float x, float y, float z, float rx, float ry, float rz)
        {
            var sample = new BallSample();
            sample.Time = time;
            sample.Position = new[] { x, y, z };
            sample.Euler = new[] { rx, ry, rz };
            return sample;
        }

        [Test]
        public void TheBallExampleReadsInPythonAndBack()
        {
            PlayLogRecorder log = PlayLogRecorder.GetInstance();
            log.BallSamples.Add(Ball(0f, 0.5f, -0.25f, 18.75f, 359.75f, 0f, 12.5f));
            log.BallSamples.Add(Ball(1.25f, 0.5f, -0.25f, 18.75f, 359.75f, 0f, 12.5f));
            string text = log.EncodeBallSamples();
            Assert.AreEqual("None ['" + PlayLogRecorder.EntryName + "'] 2 [[0, 50, -25, 1875, 359, 0, 12], [125, 50, -25, 1875, 359, 0, 12]]",
                            ReadStream(text, PlayLogRecorder.BallValues));

            List<BallSample> back = PlayLogRecorder.ReadBallSamples(false, Convert.FromBase64String(text));
            Assert.AreEqual(2, back.Count);
            Assert.AreEqual(1.25f, back[1].Time, 1e-6f);
            Assert.AreEqual(18.75f, back[1].Position[2], 1e-6f);
            Assert.AreEqual(359f, back[1].Euler[0]);
            List<BallSample> indexed = PlayLogRecorder.ReadBallSamples(true, Convert.FromBase64String(text));
            Assert.AreEqual(125, indexed[1].Index, "index mode: the first value as it is");
            Assert.AreEqual(0f, indexed[1].Time);
        }

        [Test]
        public void PinAnglesRoundToEvenAndBallAnglesTruncate()
        {
            PlayLogRecorder log = PlayLogRecorder.GetInstance();
            log.BallSamples.Add(Ball(0f, 0f, 0f, 0f, 12.5f, 13.5f, -0.5f));
            var pin = new PinSample();
            pin.Time = 0.5f;
            pin.X[0] = 1.234f;
            pin.RX[0] = 12.5f;
            pin.RY[0] = 13.5f;
            pin.RZ[0] = 359.5f;
            pin.RX[9] = 0.5f;
            log.PinSamples.Add(pin);
            Assert.AreEqual("None ['" + PlayLogRecorder.EntryName + "'] 1 [[0, 0, 0, 0, 12, 13, 0]]",
                            ReadStream(log.EncodeBallSamples(), PlayLogRecorder.BallValues));
            var expected = new List<int>(new int[PlayLogRecorder.PinValues]);
            expected[0] = 50;
            expected[1] = 123;
            expected[4] = 12;
            expected[5] = 14;
            expected[6] = 360;
            expected[1 + 6 * 9 + 3] = 0;
            Assert.AreEqual("None ['" + PlayLogRecorder.EntryName + "'] 1 [[" + string.Join(", ", expected.ConvertAll(v => v.ToString()).ToArray()) + "]]",
                            ReadStream(log.EncodePinSamples(), PlayLogRecorder.PinValues));
        }

        [Test]
        public void AnArchivePythonMadeIsRead()
        {
            string text = PythonOracle.Run(
                "import base64, io, struct, zipfile\n" +
                "b = io.BytesIO()\n" +
                "with zipfile.ZipFile(b, 'w', zipfile.ZIP_DEFLATED) as z:\n" +
                "    z.writestr('anything', struct.pack('<i', 2) + struct.pack('<7h', 10, 1, 2, 3, 4, 5, 6) + struct.pack('<7h', -3, -100, 0, 32767, 359, 0, 1))\n" +
                "print(base64.b64encode(b.getvalue()).decode())", null);
            List<BallSample> samples;
            Assert.IsTrue(PlayLogRecorder.TryReadBallSamples(false, Convert.FromBase64String(text), out samples));
            Assert.AreEqual(2, samples.Count);
            Assert.AreEqual(0.1f, samples[0].Time, 1e-6f);
            Assert.AreEqual(-0.03f, samples[1].Time, 1e-6f);
            Assert.AreEqual(-1f, samples[1].Position[0], 1e-6f);
            Assert.AreEqual(327.67f, samples[1].Position[2], 1e-4f);
            Assert.AreEqual(359f, samples[1].Euler[0]);
        }

        [Test]
        public void StreamsFromOutsideAreRefusedWhenTheirCountOrSizeIsWrong()
        {
            // (stream made by Python, why it is refused)
            string[,] cases =
            {
                { "struct.pack('<i', 1000) + struct.pack('<7h', 1, 2, 3, 4, 5, 6, 7)", "a count past the data" },
                { "struct.pack('<i', -1)", "a negative count" },
                { "struct.pack('<i', 0) + b'extra'", "bytes after the records" },
                { "b'\\x01\\x00'", "no count" },
                { "bytes(2 << 20)", "an entry inflating past the bound" },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                string text = PythonOracle.Run(
                    "import base64, io, struct, zipfile\n" +
                    "b = io.BytesIO()\n" +
                    "with zipfile.ZipFile(b, 'w', zipfile.ZIP_DEFLATED) as z:\n" +
                    "    z.writestr('s', " + cases[i, 0] + ")\n" +
                    "print(base64.b64encode(b.getvalue()).decode())", null);
                List<BallSample> samples;
                using (var console = new ConsoleCapture())
                {
                    Assert.IsFalse(PlayLogRecorder.TryReadBallSamples(false, Convert.FromBase64String(text), out samples), cases[i, 1]);
                    StringAssert.Contains("PlayLogRecorder:", console.Text, cases[i, 1]);
                }
                Assert.AreEqual(0, samples.Count, cases[i, 1]);
            }
            using (new ConsoleCapture())
            {
                Assert.AreEqual(0, PlayLogRecorder.ReadPinSamples(false, new byte[] { 1, 2, 3 }).Count, "no archive");
                Assert.AreEqual(0, PlayLogRecorder.ReadPinSamples(false, new byte[0]).Count, "nothing");
            }
        }

        static ThrowLogRecord CompleteThrow(int pins)
        {
            var record = new ThrowLogRecord();
            record.BallData = "QkFMTA==";
            record.PinData = "UElO";
            record.Pins = pins;
            record.PinStates = new List<bool> { true, false };
            record.IsGutter = pins == 0;
            record.Duration = 3.5f;
            record.Complete = true;
            record.BallId = 4;
            return record;
        }

        void LoggedHurdles()
        {
            m_HurdleTable = SetupFile.WriteTable(HurdleInfoManager.TableFile,
                                                 "<Table>\n<Row><id>101</id><pins>10</pins><log>1</log></Row>\n<Row><id>102</id><pins>10</pins><log>0</log></Row>\n</Table>\n");
            HurdleInfoManager.GetInstance().LoadTables();
            SetMaxThrowSeconds(10f);
        }

        // The batches Python's json reads: per text its frame count, the member names in order
        // and the first throw's values.
        static string ReadBatches(string[] texts)
        {
            return PythonOracle.Run(
                "import json, sys\n" +
                "for line in sys.stdin.read().split('\\n'):\n" +
                "    root = json.loads(line, object_pairs_hook=lambda pairs: pairs)\n" +
                "    frames = dict(root)['" + PlayLogRecorder.BatchKey + "']\n" +
                "    first = dict(frames[0])\n" +
                "    throw = first['" + PlayLogRecorder.ThrowsKey + "'][0]\n" +
                "    print(len(frames), [k for k, v in root], [k for k, v in frames[0]], [k for k, v in throw], [v for k, v in throw])\n",
                System.Text.Encoding.ASCII.GetBytes(string.Join("\n", texts)));
        }

        [Test]
        public void QualifyingFramesGoInBatchesOfFive()
        {
            LoggedHurdles();
            PlayLogRecorder log = PlayLogRecorder.GetInstance();
            for (int frame = 0; frame < 7; ++frame)
            {
                log.BeginFrame(101);
                log.CurrentFrame.Throws.Add(CompleteThrow(frame));
            }
            string[] texts = log.BuildBatches();
            Assert.AreEqual(2, texts.Length);
            string members = "['" + PlayLogRecorder.BatchKey + "'] ['" + PlayLogRecorder.HurdleKey + "', '" + PlayLogRecorder.ThrowsKey + "'] ['" +
                             string.Join("', '", new[] { PlayLogRecorder.BallDataKey, PlayLogRecorder.PinDataKey, PlayLogRecorder.PinsKey,
                                                         PlayLogRecorder.GutterKey, PlayLogRecorder.LaneEffectKey, PlayLogRecorder.DurationKey,
                                                         PlayLogRecorder.BallIdKey, PlayLogRecorder.PinStatesKey }) + "']";
            Assert.AreEqual("5 " + members + " ['QkFMTA==', 'UElO', 0, True, False, 3.5, 4, [True, False]]\n" +
                            "2 " + members + " ['QkFMTA==', 'UElO', 5, False, False, 3.5, 4, [True, False]]",
                            ReadBatches(texts));

            // The seventh frame does not qualify: the sixth is sent alone once the last is visited.
            log.Frames[6].HurdleId = 102;
            texts = log.BuildBatches();
            Assert.AreEqual(2, texts.Length);
            StringAssert.StartsWith("1 ", ReadBatches(texts).Split('\n')[1]);
        }

        [Test]
        public void FramesThatAreIncompleteFlaggedOverlongOrUnloggedStayBehind()
        {
            LoggedHurdles();
            PlayLogRecorder log = PlayLogRecorder.GetInstance();
            // (how the frame's one throw differs from a complete one, qualifies)
            var cases = new List<KeyValuePair<string, Action<FrameLogRecord>>>
            {
                new KeyValuePair<string, Action<FrameLogRecord>>("complete", f => { }),
                new KeyValuePair<string, Action<FrameLogRecord>>("no throw", f => f.Throws.Clear()),
                new KeyValuePair<string, Action<FrameLogRecord>>("not ended", f => f.Throws[0].Complete = false),
                new KeyValuePair<string, Action<FrameLogRecord>>("flagged", f => f.Throws[0].Flagged = true),
                new KeyValuePair<string, Action<FrameLogRecord>>("no duration", f => f.Throws[0].Duration = 0f),
                new KeyValuePair<string, Action<FrameLogRecord>>("overlong", f => f.Throws[0].Duration = 10.5f),
                new KeyValuePair<string, Action<FrameLogRecord>>("unlogged hurdle", f => f.HurdleId = 102),
                new KeyValuePair<string, Action<FrameLogRecord>>("no hurdle row", f => f.HurdleId = 7),
            };
            foreach (var entry in cases)
            {
                log.ResetLog();
                log.BeginFrame(101);
                log.CurrentFrame.Throws.Add(CompleteThrow(3));
                entry.Value(log.CurrentFrame);
                Assert.AreEqual(entry.Key == "complete" ? 1 : 0, log.BuildBatches().Length, entry.Key);
            }
            SetMaxThrowSeconds(0f);
            log.ResetLog();
            log.BeginFrame(101);
            log.CurrentFrame.Throws.Add(CompleteThrow(3));
            Assert.AreEqual(0, log.BuildBatches().Length, "before the configuration is loaded every throw is overlong");
        }

        [Test]
        public void AThrowIsTimedFromItsBallSamplesAndFlaggedOnlyForTheLocalPlayer()
        {
            PlayLogRecorder log = PlayLogRecorder.GetInstance();
            PlayerData.GetInstance().userId = 77;
            log.BeginFrame(101);
            log.BeginThrow();
            Assert.AreEqual(0f, log.GetThrowDuration(), "no sample");
            Transform ball = Make("ball").transform;
            log.AddBallSample(0.5f, ball);
            Assert.AreEqual(2.2f, log.GetThrowDuration(), 1e-6f, "one sample");
            log.AddBallSample(1.75f, ball);
            log.FlagThrow(78);
            Assert.IsFalse(log.CurrentThrow.Flagged, "another player's flag");
            log.FlagThrow(77);
            Assert.IsTrue(log.CurrentThrow.Flagged);
            log.EndThrow(7, new[] { true, false, true }, false, true, 3);
            Assert.IsFalse(log.Recording);
            ThrowLogRecord record = log.Frames[0].Throws[0];
            Assert.AreEqual(3.45f, record.Duration, 1e-5f);
            Assert.IsTrue(record.Complete);
            Assert.IsTrue(record.LaneEffectActive);
            CollectionAssert.AreEqual(new[] { true, false, true }, record.PinStates);
            Assert.AreEqual(2, PlayLogRecorder.ReadBallSamples(false, Convert.FromBase64String(record.BallData)).Count);
            Assert.AreEqual(0, PlayLogRecorder.ReadPinSamples(false, Convert.FromBase64String(record.PinData)).Count);
            log.FlagThrow(77);
            Assert.IsFalse(log.Frames[0].IsComplete(), "flagged while recording, never uploaded");
        }

        [Test]
        public void UploadsWaitForTheInterval()
        {
            LoggedHurdles();
            PlayLogRecorder log = PlayLogRecorder.GetInstance();
            PlayerData.GetInstance().playLogUploadInterval = 3600;
            int now = GameUtil.GetUnixNow();
            PlayerPrefs.SetInt(PlayLogRecorder.UploadTimePreference, now - 3000);
            log.BeginFrame(101);
            log.CurrentFrame.Throws.Add(CompleteThrow(3));
            log.OnLeaveGame();
            Assert.AreEqual(now - 3000, PlayerPrefs.GetInt(PlayLogRecorder.UploadTimePreference, 0), "too soon: nothing saved");
            PlayerPrefs.SetInt(PlayLogRecorder.UploadTimePreference, now - 3600);
            log.DisableUpload();
            log.OnLeaveGame();
            Assert.AreEqual(now - 3600, PlayerPrefs.GetInt(PlayLogRecorder.UploadTimePreference, 0), "disabled");
            log.UploadDisabled = false;
            log.OnLeaveGame();
            Assert.GreaterOrEqual(PlayerPrefs.GetInt(PlayLogRecorder.UploadTimePreference, 0), now, "uploaded: the time saved");
        }
    }
}
