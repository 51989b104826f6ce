using System.Collections.Generic;

// The stage chosen for the next stage or match game. Only the frame count the play record groups
// games by, and the stages' records the server keeps, are here.
public class StageSelection
{
    static StageSelection sInstance;

    public int selectedStageId;
    // Frames of the selected stage: 5, 7 or 10.
    public int frameCount = 10;
    // The selected stage row's multiplier of a match's start bonus.
    public float multiplier = 1f;

    // Each stage's record of the current ranking season, by stage key.
    readonly Dictionary<int, int> stageRecords = new Dictionary<int, int>();

    public static StageSelection GetInstance()
    {
        if (sInstance == null)
            sInstance = new StageSelection();
        return sInstance;
    }

    public void SetStageRecord(int stageKey, int value)
    {
        stageRecords[stageKey] = value;
    }

    public int GetStageRecord(int stageKey)
    {
        int value;
        return stageRecords.TryGetValue(stageKey, out value) ? value : 0;
    }

    // A new season of the stage ranking: every stage's record back to 0.
    public void ResetStageRecords()
    {
        foreach (int stageKey in new List<int>(stageRecords.Keys))
            SetStageRecord(stageKey, 0);
    }
}
