using System.Collections.Generic;

// One frame the local player played, keyed by its hurdle.
public class FrameLogRecord
{
    public List<ThrowLogRecord> Throws = new List<ThrowLogRecord>();
    public int HurdleId;

    // Every throw ended, none flagged, none of no duration.
    public bool IsComplete()
    {
        if (Throws.Count == 0)
            return false;
        foreach (ThrowLogRecord record in Throws)
        {
            if (!record.Complete || record.Flagged || record.Duration == 0f)
                return false;
        }
        return true;
    }

    public bool HasOverlongThrow()
    {
        float limit = GameConfig.GetInstance().MaxThrowSeconds;
        foreach (ThrowLogRecord record in Throws)
        {
            if (record.Duration > limit)
                return true;
        }
        return false;
    }
}
