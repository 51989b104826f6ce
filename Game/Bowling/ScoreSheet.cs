using System.Collections.Generic;
using System.Globalization;
using System.Text;
using KorvaEngine;

// One player's frames of the game being played. A strike scores its pins and the next two rolls',
// a spare its pins and the next roll's, wherever those rolls fall; the last frame scores its own
// pins, with a third roll after a strike or a spare in it. The frame count is the stage's and each
// frame has the pin count of its rack.
public class ScoreSheet
{
    readonly List<FrameRecord> frames = new List<FrameRecord>();

    public int FrameCount { get; private set; }
    // Sum of the scores of the frames started so far.
    public int Total { get; private set; }
    // Number (from 1) of the frame in play; 0 before the first.
    public int FrameNumber { get; private set; }
    // Strikes in a row, over rolls across frames.
    public int StrikeStreak { get; private set; }

    public void Init(int frameCount)
    {
        FrameNumber = 0;
        Total = 0;
        StrikeStreak = 0;
        FrameCount = frameCount;
        frames.Clear();
    }

    public void StartFrame(int pinCount)
    {
        ++FrameNumber;
        frames.Add(new FrameRecord(FrameNumber >= FrameCount, pinCount));
    }

    // False, reported and with nothing changed, for a roll before the first frame, into a complete
    // frame or of more pins than stand.
    public bool AddRoll(int pins, bool gutter, bool flagged)
    {
        if (FrameNumber == 0)
        {
            Debug.LogError("ScoreSheet: a roll of " + pins + " refused: no frame has started");
            return false;
        }
        FrameRecord current = CurrentFrame();
        if (!current.AddRoll(pins, gutter, flagged))
            return false;
        StrikeStreak = current.LastRollStrike ? StrikeStreak + 1 : 0;
        for (int i = 0; i < FrameNumber - 1; ++i)
        {
            if (!frames[i].IsScoreFinal)
                frames[i].AddBonus(pins);
        }
        RecomputeTotal();
        return true;
    }

    // Keeps frames 1 to frameNumber - 1, scored afresh from their stored rolls; the caller starts
    // frame frameNumber again. Nothing changes unless the sheet holds more than frameNumber frames.
    public void RewindTo(int frameNumber)
    {
        if (frames.Count <= frameNumber)
            return;
        var kept = new List<FrameRecord>(frames);
        FrameNumber = 0;
        Total = 0;
        StrikeStreak = 0;
        frames.Clear();
        for (int i = 0; i < frameNumber - 1; ++i)
        {
            StartFrame(kept[i].PinCount);
            foreach (RollRecord roll in kept[i].Rolls)
                AddRoll(roll.Pins, roll.IsGutter, roll.IsFlagged);
        }
    }

    // At the game's end: strike and spare frames whose bonus rolls never came are final too.
    public void FinalizeAll()
    {
        foreach (FrameRecord frame in frames)
            frame.SetScoreFinal();
    }

    public void RecomputeTotal()
    {
        int total = 0;
        for (int i = 0; i < FrameNumber && i < frames.Count; ++i)
            total += frames[i].Score;
        Total = total;
    }

    // Null before the first frame has started.
    public FrameRecord CurrentFrame()
    {
        return FrameNumber == 0 ? null : frames[FrameNumber - 1];
    }

    public FrameRecord PreviousFrame()
    {
        return FrameNumber <= 1 ? null : frames[FrameNumber - 2];
    }

    public FrameRecord[] GetFrames() { return frames.ToArray(); }
    // Before the first frame: no rolls, not complete, two rolls to come.
    public int GetCurrentRollCount() { return FrameNumber == 0 ? 0 : CurrentFrame().GetRollCount(); }
    public bool IsCurrentFrameComplete() { return FrameNumber != 0 && CurrentFrame().IsComplete; }
    public int GetCurrentMaxRolls() { return FrameNumber == 0 ? 2 : CurrentFrame().GetMaxRolls(); }
    public bool IsLastFrameStarted() { return FrameNumber >= FrameCount; }
    // Twelve strikes in a row over ten frames.
    public bool IsPerfectGame() { return StrikeStreak == FrameCount + 2; }

    // The sheet in the game log's form: "total T streak S frames F1 F2 ...", each frame
    // "pins,pins,...:score:F" with F when its score is final and - while it may still change.
    public string Describe()
    {
        var text = new StringBuilder();
        text.Append("total ").Append(Total.ToString(CultureInfo.InvariantCulture));
        text.Append(" streak ").Append(StrikeStreak.ToString(CultureInfo.InvariantCulture));
        text.Append(" frames");
        foreach (FrameRecord frame in frames)
        {
            text.Append(' ');
            for (int r = 0; r < frame.Rolls.Count; ++r)
            {
                if (r > 0)
                    text.Append(',');
                text.Append(frame.Rolls[r].Pins.ToString(CultureInfo.InvariantCulture));
            }
            text.Append(':').Append(frame.Score.ToString(CultureInfo.InvariantCulture));
            text.Append(frame.IsScoreFinal ? ":F" : ":-");
        }
        return text.ToString();
    }
}
