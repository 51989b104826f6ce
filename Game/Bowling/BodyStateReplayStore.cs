using System;
using System.Collections.Generic;
using KorvaEngine;

// The recorders of the ball and the pins, started and stopped together; each recorded throw kept
// as a record, saved and loaded as JSON text, replayed one after the other.
public class BodyStateReplayStore : MonoBehaviour
{
    public const string RecordsKey = "records";
    public const string BallKey = LaneTags.Ball;
    public const string PinsKey = "pins";

    public BodyStateRecorder BallRecorder;
    public BodyStateRecorder[] PinRecorders = new BodyStateRecorder[0];
    public List<BodyStateReplayRecord> Records = new List<BodyStateReplayRecord>();
    public int NextReplayIndex;

    public void StartRecordingAll()
    {
        if (BallRecorder != null)
            BallRecorder.StartRecording();
        foreach (BodyStateRecorder pin in PinRecorders)
        {
            if (pin != null)
                pin.StartRecording();
        }
    }

    public void StopRecordingAll()
    {
        if (BallRecorder != null)
            BallRecorder.StopRecording();
        foreach (BodyStateRecorder pin in PinRecorders)
        {
            if (pin != null)
                pin.StopRecording();
        }
        StoreRecord();
    }

    public void StoreRecord()
    {
        var record = new BodyStateReplayRecord();
        record.BallSamples = EncodeSamples(BallRecorder != null ? BallRecorder.GetSamples() : new BodyStateSample[0]);
        foreach (BodyStateRecorder pin in PinRecorders)
            record.PinSamples.Add(EncodeSamples(pin != null ? pin.GetSamples() : new BodyStateSample[0]));
        Records.Add(record);
    }

    public static List<string> EncodeSamples(BodyStateSample[] samples)
    {
        var texts = new List<string>(samples.Length);
        foreach (BodyStateSample sample in samples)
            texts.Add(Convert.ToBase64String(sample.ToBytes()));
        return texts;
    }

    // Null when a text is not the Base64 form of one sample (the reason in `error`).
    public static BodyStateSample[] DecodeSamples(List<string> texts, out string error)
    {
        var samples = new BodyStateSample[texts.Count];
        for (int i = 0; i < texts.Count; ++i)
        {
            byte[] bytes;
            try
            {
                bytes = Convert.FromBase64String(texts[i] ?? "");
            }
            catch (FormatException)
            {
                error = "sample " + i + " is not Base64";
                return null;
            }
            if (bytes.Length != BodyStateSample.ByteSize)
            {
                error = "sample " + i + " holds " + bytes.Length + " bytes, not " + BodyStateSample.ByteSize;
                return null;
            }
            samples[i] = new BodyStateSample(bytes);
            if (!samples[i].IsSound())
            {
                error = "sample " + i + " is no state of a body (a value not a number or too large, or a rotation not of unit length)";
                return null;
            }
        }
        error = null;
        return samples;
    }

    // False after the last record, with nothing changed. A record's samples were checked when
    // it was loaded or made.
    public bool PlayNext()
    {
        if (NextReplayIndex >= Records.Count)
            return false;
        BodyStateReplayRecord record = Records[NextReplayIndex];
        string error;
        if (BallRecorder != null)
            BallRecorder.StartReplay(DecodeSamples(record.BallSamples, out error));
        int pins = Math.Min(record.PinSamples.Count, PinRecorders.Length);
        for (int i = 0; i < pins; ++i)
        {
            if (PinRecorders[i] != null)
                PinRecorders[i].StartReplay(DecodeSamples(record.PinSamples[i], out error));
        }
        NextReplayIndex += 1;
        return true;
    }

    public void Clear()
    {
        Records.Clear();
        NextReplayIndex = 0;
    }

    public string ToJson()
    {
        var records = new List<object>(Records.Count);
        foreach (BodyStateReplayRecord record in Records)
        {
            var pins = new List<object>(record.PinSamples.Count);
            foreach (List<string> pin in record.PinSamples)
                pins.Add(new List<object>(pin.ToArray()));
            var entry = new Dictionary<string, object>();
            entry[BallKey] = new List<object>(record.BallSamples.ToArray());
            entry[PinsKey] = pins;
            records.Add(entry);
        }
        var root = new Dictionary<string, object>();
        root[RecordsKey] = records;
        return JsonCodec.Serialize(root);
    }

    // A text of another shape, or a sample that is not one, leaves the store empty and is
    // reported (false); a null or empty text just empties it.
    public bool LoadJson(string text)
    {
        Clear();
        if (string.IsNullOrEmpty(text))
            return true;
        string error;
        List<BodyStateReplayRecord> loaded = ParseRecords(JsonCodec.Parse(text), out error);
        if (loaded == null)
        {
            Debug.LogError("BodyStateReplayStore: the replay text is not loaded: " + error);
            return false;
        }
        Records.AddRange(loaded);
        return true;
    }

    static List<BodyStateReplayRecord> ParseRecords(object tree, out string error)
    {
        var root = tree as Dictionary<string, object>;
        object value;
        if (root == null || !root.TryGetValue(RecordsKey, out value) || !(value is List<object>))
        {
            error = "no object with a \"" + RecordsKey + "\" array";
            return null;
        }
        var records = new List<BodyStateReplayRecord>();
        foreach (object element in (List<object>)value)
        {
            var entry = element as Dictionary<string, object>;
            object ball;
            object pins;
            if (entry == null || !entry.TryGetValue(BallKey, out ball) || !entry.TryGetValue(PinsKey, out pins))
            {
                error = "record " + records.Count + " is not an object with \"" + BallKey + "\" and \"" + PinsKey + "\"";
                return null;
            }
            var record = new BodyStateReplayRecord();
            record.BallSamples = SampleTexts(ball, out error);
            if (record.BallSamples == null)
            {
                error = "record " + records.Count + ", ball: " + error;
                return null;
            }
            var pinLists = pins as List<object>;
            if (pinLists == null)
            {
                error = "record " + records.Count + ": \"" + PinsKey + "\" is not an array";
                return null;
            }
            foreach (object pin in pinLists)
            {
                List<string> texts = SampleTexts(pin, out error);
                if (texts == null)
                {
                    error = "record " + records.Count + ", pin " + record.PinSamples.Count + ": " + error;
                    return null;
                }
                record.PinSamples.Add(texts);
            }
            records.Add(record);
        }
        error = null;
        return records;
    }

    // The texts of an array of sample strings, each checked to decode to one sample.
    static List<string> SampleTexts(object value, out string error)
    {
        var list = value as List<object>;
        if (list == null)
        {
            error = "not an array";
            return null;
        }
        var texts = new List<string>(list.Count);
        foreach (object element in list)
        {
            var text = element as string;
            if (text == null)
            {
                error = "entry " + texts.Count + " is not a text";
                return null;
            }
            texts.Add(text);
        }
        if (DecodeSamples(texts, out error) == null)
            return null;
        return texts;
    }
}
