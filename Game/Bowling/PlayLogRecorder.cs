using System;
using System.Collections.Generic;
using System.IO;
using System.IO.Compression;
using System.Text;
using KorvaEngine;
using VMNetworkFrameworkCS;

// The local player's throws of the game in progress, per frame: the ball and pin samples the throw
// synchroniser takes, kept as compact 16-bit streams zipped into Base64 text, with each throw's
// results; frames of a game that ended well go to the game server as JSON batches of at most five
// (request 3015), at most once per upload interval. The same streams come back in recorded throws
// (message 4056), which is outside input: a stream is read only when its count fits its length,
// and no archive inflates past MaxStreamBytes.
public class PlayLogRecorder
{
    public const string UploadTimePreference = "PlayLogUploadTime";
    public const string EntryName = "samples";
    public const string BatchKey = "frames";
    public const string HurdleKey = "hurdleId";
    public const string ThrowsKey = "throws";
    public const string BallDataKey = "ballData";
    public const string PinDataKey = "pinData";
    public const string PinsKey = "pins";
    public const string GutterKey = "gutter";
    public const string LaneEffectKey = "laneEffect";
    public const string DurationKey = "duration";
    public const string BallIdKey = "ballId";
    public const string PinStatesKey = "pinStates";

    public const int FramesPerBatch = 5;
    public const int BallValues = 7;
    public const int PinValues = 1 + 6 * PinSample.PinSlots;
    // Far above a throw's streams (time wraps at 327.67 s; pins are sampled every 0.2 s, the
    // ball at most every 0.1 s), far below what would strain the device.
    public const int MaxStreamBytes = 1 << 20;
    const int CopyChunk = 2048;
    // Seconds the play phase waits after the run before it counts the pins.
    const float CountDelay = 2.2f;
    // A fixed time in the archive, so that a throw's streams zip to the same bytes in every run.
    static readonly DateTime EntryTime = new DateTime(2000, 1, 1, 0, 0, 0);

    static PlayLogRecorder instance;

    public List<FrameLogRecord> Frames = new List<FrameLogRecord>();
    public FrameLogRecord CurrentFrame;
    public ThrowLogRecord CurrentThrow;
    public List<BallSample> BallSamples = new List<BallSample>();
    public List<PinSample> PinSamples = new List<PinSample>();
    public bool Recording;
    public bool UploadDisabled;

    public static PlayLogRecorder GetInstance()
    {
        if (instance == null)
            instance = new PlayLogRecorder();
        return instance;
    }

    public void ResetLog()
    {
        UploadDisabled = false;
        Frames = new List<FrameLogRecord>();
        CurrentFrame = null;
        CurrentThrow = null;
    }

    public void BeginFrame(int hurdleId)
    {
        CurrentFrame = new FrameLogRecord();
        CurrentFrame.HurdleId = hurdleId;
        Frames.Add(CurrentFrame);
    }

    // A throw outside a frame is still sampled but belongs to no frame, so it is never uploaded.
    public void BeginThrow()
    {
        Recording = true;
        CurrentThrow = new ThrowLogRecord();
        if (CurrentFrame != null)
            CurrentFrame.Throws.Add(CurrentThrow);
        else
            Debug.LogError("PlayLogRecorder: a throw began outside a frame; it is not logged");
        BallSamples.Clear();
        PinSamples.Clear();
    }

    public void AddBallSample(float time, Transform ball)
    {
        var sample = new BallSample();
        sample.Time = time;
        Vector3 position = ball.position;
        Vector3 euler = ball.rotation.eulerAngles;
        sample.Position[0] = position.x;
        sample.Position[1] = position.y;
        sample.Position[2] = position.z;
        sample.Euler[0] = euler.x;
        sample.Euler[1] = euler.y;
        sample.Euler[2] = euler.z;
        BallSamples.Add(sample);
    }

    public void AddPinSample(float time, List<Transform> pins)
    {
        var sample = new PinSample();
        sample.Time = time;
        int count = Math.Min(pins.Count, PinSample.PinSlots);
        for (int i = 0; i < count; ++i)
        {
            Vector3 position = pins[i].position;
            Vector3 euler = pins[i].rotation.eulerAngles;
            sample.X[i] = position.x;
            sample.Y[i] = position.y;
            sample.Z[i] = position.z;
            sample.RX[i] = euler.x;
            sample.RY[i] = euler.y;
            sample.RZ[i] = euler.z;
        }
        PinSamples.Add(sample);
    }

    public void EndThrow(int pins, bool[] pinStates, bool isGutter, bool laneEffectActive, int ballId)
    {
        if (CurrentThrow == null)
        {
            Debug.LogError("PlayLogRecorder: a throw ended that never began");
            return;
        }
        CurrentThrow.BallData = EncodeBallSamples();
        bool written = true;
        try
        {
            CurrentThrow.PinData = EncodePinSamples();
        }
        catch (OverflowException error)
        {
            // A pin angle the stream cannot hold: the throw is kept, but incomplete, so never uploaded.
            Debug.LogError("PlayLogRecorder: the pin stream cannot be written: " + error.Message);
            CurrentThrow.PinData = "";
            written = false;
        }
        CurrentThrow.Pins = pins;
        CurrentThrow.PinStates = new List<bool>(pinStates ?? new bool[0]);
        CurrentThrow.IsGutter = isGutter;
        CurrentThrow.Duration = GetThrowDuration();
        CurrentThrow.LaneEffectActive = laneEffectActive;
        CurrentThrow.Complete = written;
        CurrentThrow.BallId = ballId;
        Recording = false;
    }

    // Server message 4009 flags a throw of the local player.
    public void FlagThrow(int userId)
    {
        if (Recording && CurrentThrow != null && userId == PlayerData.GetInstance().userId)
            CurrentThrow.Flagged = true;
    }

    public void OnLeaveGame()
    {
        TryUpload();
    }

    public void DisableUpload()
    {
        UploadDisabled = true;
    }

    public void TryUpload()
    {
        if (UploadDisabled)
            return;
        int last = PlayerPrefs.GetInt(UploadTimePreference, 0);
        int now = GameUtil.GetUnixNow();
        if ((long)now < (long)last + PlayerData.GetInstance().playLogUploadInterval)
            return;
        foreach (string text in BuildBatches())
            ServerConnectionManager.GetInstance().Request3015(text);
        PlayerPrefs.SetInt(UploadTimePreference, now);
    }

    public string[] BuildBatches()
    {
        var texts = new List<string>();
        var batch = new List<object>();
        HurdleInfoManager hurdles = HurdleInfoManager.GetInstance();
        for (int i = 0; i < Frames.Count; ++i)
        {
            FrameLogRecord frame = Frames[i];
            if (frame.IsComplete() && !frame.HasOverlongThrow() && hurdles.IsLogged(frame.HurdleId))
            {
                batch.Add(FrameObject(frame));
                if (batch.Count == FramesPerBatch || i == Frames.Count - 1)
                {
                    texts.Add(UploadText(batch));
                    batch = new List<object>();
                }
            }
        }
        if (batch.Count > 0)
            texts.Add(UploadText(batch));
        return texts.ToArray();
    }

    static string UploadText(List<object> batch)
    {
        var root = new Dictionary<string, object>();
        root[BatchKey] = batch;
        return JsonCodec.Serialize(root);
    }

    static Dictionary<string, object> FrameObject(FrameLogRecord frame)
    {
        var throws = new List<object>(frame.Throws.Count);
        foreach (ThrowLogRecord record in frame.Throws)
        {
            var entry = new Dictionary<string, object>();
            entry[BallDataKey] = record.BallData;
            entry[PinDataKey] = record.PinData;
            entry[PinsKey] = record.Pins;
            entry[GutterKey] = record.IsGutter;
            entry[LaneEffectKey] = record.LaneEffectActive;
            entry[DurationKey] = record.Duration;
            entry[BallIdKey] = record.BallId;
            var states = new List<object>(record.PinStates.Count);
            foreach (bool state in record.PinStates)
                states.Add(state);
            entry[PinStatesKey] = states;
            throws.Add(entry);
        }
        var result = new Dictionary<string, object>();
        result[HurdleKey] = frame.HurdleId;
        result[ThrowsKey] = throws;
        return result;
    }

    public float GetThrowDuration()
    {
        if (BallSamples.Count == 0)
            return 0f;
        return BallSamples[BallSamples.Count - 1].Time - BallSamples[0].Time + CountDelay;
    }

    public string EncodeBallSamples()
    {
        return Convert.ToBase64String(Zip(WriteBallSamples(BallSamples)));
    }

    public string EncodePinSamples()
    {
        return Convert.ToBase64String(Zip(WritePinSamples(PinSamples)));
    }

    // ---- the streams ----

    // Time and positions in hundredths, Euler angles in whole degrees, truncated toward zero;
    // only the low 16 bits are kept.
    public static byte[] WriteBallSamples(List<BallSample> samples)
    {
        var stream = new MemoryStream(4 + samples.Count * BallValues * 2);
        var writer = new BinaryWriter(stream);
        writer.Write(samples.Count);
        foreach (BallSample sample in samples)
        {
            writer.Write(BowlingSampleCoding.Hundredths(sample.Time));
            for (int i = 0; i < 3; ++i)
                writer.Write(BowlingSampleCoding.Hundredths(sample.Position[i]));
            for (int i = 0; i < 3; ++i)
                writer.Write(BowlingSampleCoding.WholeDegrees(sample.Euler[i]));
        }
        writer.Flush();
        return stream.ToArray();
    }

    // As the ball's, but the pins' angles are rounded to the nearest degree, ties to even; an
    // angle beyond 16 bits throws OverflowException.
    public static byte[] WritePinSamples(List<PinSample> samples)
    {
        var stream = new MemoryStream(4 + samples.Count * PinValues * 2);
        var writer = new BinaryWriter(stream);
        writer.Write(samples.Count);
        foreach (PinSample sample in samples)
        {
            writer.Write(BowlingSampleCoding.Hundredths(sample.Time));
            for (int pin = 0; pin < PinSample.PinSlots; ++pin)
            {
                writer.Write(BowlingSampleCoding.Hundredths(sample.X[pin]));
                writer.Write(BowlingSampleCoding.Hundredths(sample.Y[pin]));
                writer.Write(BowlingSampleCoding.Hundredths(sample.Z[pin]));
                writer.Write(RoundedDegrees(sample.RX[pin]));
                writer.Write(RoundedDegrees(sample.RY[pin]));
                writer.Write(RoundedDegrees(sample.RZ[pin]));
            }
        }
        writer.Flush();
        return stream.ToArray();
    }

    static short RoundedDegrees(float value)
    {
        return checked((short)Math.Round((double)value, MidpointRounding.ToEven));
    }

    // Empty lists for an archive or stream that is refused (reported).
    public static List<BallSample> ReadBallSamples(bool indexMode, byte[] bytes)
    {
        List<BallSample> samples;
        TryReadBallSamples(indexMode, bytes, out samples);
        return samples;
    }

    public static List<PinSample> ReadPinSamples(bool indexMode, byte[] bytes)
    {
        List<PinSample> samples;
        TryReadPinSamples(indexMode, bytes, out samples);
        return samples;
    }

    public static bool TryReadBallSamples(bool indexMode, byte[] bytes, out List<BallSample> samples)
    {
        samples = new List<BallSample>();
        short[] values = ReadStream(bytes, BallValues, "ball");
        if (values == null)
            return false;
        for (int at = 0; at < values.Length; at += BallValues)
        {
            var sample = new BallSample();
            if (indexMode)
                sample.Index = values[at];
            else
                sample.Time = values[at] / 100f;
            for (int i = 0; i < 3; ++i)
            {
                sample.Position[i] = values[at + 1 + i] / 100f;
                sample.Euler[i] = values[at + 4 + i];
            }
            samples.Add(sample);
        }
        return true;
    }

    public static bool TryReadPinSamples(bool indexMode, byte[] bytes, out List<PinSample> samples)
    {
        samples = new List<PinSample>();
        short[] values = ReadStream(bytes, PinValues, "pin");
        if (values == null)
            return false;
        for (int at = 0; at < values.Length; at += PinValues)
        {
            var sample = new PinSample();
            if (indexMode)
                sample.Index = values[at];
            else
                sample.Time = values[at] / 100f;
            for (int pin = 0; pin < PinSample.PinSlots; ++pin)
            {
                int first = at + 1 + 6 * pin;
                sample.X[pin] = values[first] / 100f;
                sample.Y[pin] = values[first + 1] / 100f;
                sample.Z[pin] = values[first + 2] / 100f;
                sample.RX[pin] = values[first + 3];
                sample.RY[pin] = values[first + 4];
                sample.RZ[pin] = values[first + 5];
            }
            samples.Add(sample);
        }
        return true;
    }

    // The stream's 16-bit values after its count, or null (reported) when the archive does not
    // open or the count does not match the stream's length exactly.
    static short[] ReadStream(byte[] archive, int valuesPerRecord, string kind)
    {
        byte[] stream = Unzip(archive);
        if (stream == null)
            return null;
        int recordBytes = valuesPerRecord * 2;
        if (stream.Length < 4)
        {
            Debug.LogError("PlayLogRecorder: the " + kind + " stream holds " + stream.Length + " bytes, no sample count");
            return null;
        }
        int count = BitConverter.ToInt32(stream, 0);
        if (count < 0 || (long)count * recordBytes != stream.Length - 4)
        {
            Debug.LogError("PlayLogRecorder: the " + kind + " stream counts " + count + " samples in " + (stream.Length - 4) + " bytes");
            return null;
        }
        var values = new short[count * valuesPerRecord];
        Buffer.BlockCopy(stream, 4, values, 0, values.Length * 2);
        if (!BitConverter.IsLittleEndian)
        {
            for (int i = 0; i < values.Length; ++i)
                values[i] = (short)((values[i] & 0xff) << 8 | (values[i] >> 8 & 0xff));
        }
        return values;
    }

    // ---- the archive ----

    public static byte[] Zip(byte[] bytes)
    {
        using (var output = new MemoryStream())
        {
            using (var archive = new ZipArchive(output, ZipArchiveMode.Create, true, Encoding.UTF8))
            {
                ZipArchiveEntry entry = archive.CreateEntry(EntryName);
                entry.LastWriteTime = EntryTime;
                using (Stream content = entry.Open())
                    content.Write(bytes, 0, bytes.Length);
            }
            return output.ToArray();
        }
    }

    // The first entry's bytes (empty when the archive has none); null, reported, for bytes that
    // are no archive or an entry that inflates past MaxStreamBytes.
    public static byte[] Unzip(byte[] bytes)
    {
        if (bytes == null || bytes.Length == 0 || bytes.Length > MaxStreamBytes)
        {
            Debug.LogError("PlayLogRecorder: an archive of " + (bytes == null ? 0 : bytes.Length) + " bytes is not read");
            return null;
        }
        try
        {
            using (var archive = new ZipArchive(new MemoryStream(bytes, false), ZipArchiveMode.Read, false, Encoding.UTF8))
            {
                if (archive.Entries.Count == 0)
                    return new byte[0];
                using (Stream content = archive.Entries[0].Open())
                using (var output = new MemoryStream())
                {
                    var chunk = new byte[CopyChunk];
                    int read;
                    while ((read = content.Read(chunk, 0, chunk.Length)) > 0)
                    {
                        if (output.Length + read > MaxStreamBytes)
                        {
                            Debug.LogError("PlayLogRecorder: an archive entry inflates past " + MaxStreamBytes + " bytes; it is not read");
                            return null;
                        }
                        output.Write(chunk, 0, read);
                    }
                    return output.ToArray();
                }
            }
        }
        catch (Exception error)
        {
            // Whatever the archive reader makes of damaged bytes (invalid data, end of stream,
            // unsupported methods), the stream is refused.
            Debug.LogError("PlayLogRecorder: the archive is not read: " + error.Message + " (" + error.GetType().Name + ")");
            return null;
        }
    }
}
