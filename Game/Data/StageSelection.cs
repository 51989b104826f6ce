using System.Collections.Generic;
using KorvaEngine;

// The stage chosen for the next stage or match game, and how often each stage was played (the
// server's counts and the client's own plays), on which a stage's entry fee grows.
public class StageSelection
{
    static StageSelection sInstance;
    static readonly Dictionary<int, int> s_PlayCounts = new Dictionary<int, int>();
    // By stage id: the row's player count and the count the stage screens show for it.
    readonly Dictionary<int, KeyValuePair<int, int>> shownPlayerCounts = new Dictionary<int, KeyValuePair<int, int>>();

    public int selectedStageId;
    public StageInfo selectedStage;
    // Frames of the selected stage: 5, 7 or 10.
    public int frameCount = 10;
    // The selected stage row's multiplier of a match's start bonus.
    public float multiplier = 1f;

    public static StageSelection GetInstance()
    {
        if (sInstance == null)
            sInstance = new StageSelection();
        return sInstance;
    }

    // Keeps the stage and its frame count and asks the scenery loader for its scenery.
    public void SelectStage(int stageId)
    {
        selectedStageId = stageId;
        selectedStage = StageInfoManager.GetInstance().FindStage(stageId);
        multiplier = 1f;
        if (selectedStage == null)
            return;
        // The winner's share of the pot; a commission outside 0 to 100 % would pay more than the
        // pot or take from the winner.
        multiplier = Mathf.Clamp01(selectedStage.factor);
        if (multiplier != selectedStage.factor)
            Debug.LogWarning("StageSelection: stage " + stageId + " has a payout factor of " + selectedStage.factor + "; " + multiplier + " is used");
        // The row's duration is its frames per game.
        if (selectedStage.durationValue > 0)
            frameCount = selectedStage.durationValue;
        else
            Debug.LogWarning("StageSelection: stage " + stageId + " gives no frame count; " + frameCount + " frames are played");
        StageSceneLoader.GetInstance().SetRequestedScenery(selectedStage.sceneryName);
    }

    public int GetSelectedStageId() { return selectedStageId; }
    public StageInfo GetSelectedStage() { return selectedStage; }
    public int GetSelectedDuration() { return selectedStage != null ? selectedStage.durationValue : 0; }

    // The count shown for the stage while its row's count is still the one it was shown for.
    public bool TryGetShownPlayerCount(int stageId, int rowCount, out int shown)
    {
        KeyValuePair<int, int> kept;
        shown = 0;
        if (!shownPlayerCounts.TryGetValue(stageId, out kept) || kept.Key != rowCount)
            return false;
        shown = kept.Value;
        return true;
    }

    public void KeepShownPlayerCount(int stageId, int rowCount, int shown)
    {
        shownPlayerCounts[stageId] = new KeyValuePair<int, int>(rowCount, shown);
    }

    public static void SetPlayCount(int stageId, int count)
    {
        s_PlayCounts[stageId] = count;
    }

    // A new ranking season: every stage unplayed, the table's and those the server counted.
    public static void ResetPlayCounts()
    {
        foreach (int stageId in new List<int>(s_PlayCounts.Keys))
            s_PlayCounts[stageId] = 0;
        foreach (StageInfo stage in StageInfoManager.GetInstance().GetStages())
            s_PlayCounts[stage.id] = 0;
    }

    // The server's names for the play counts of the season (message 4059).
    public void SetStageRecord(int stageId, int count) { SetPlayCount(stageId, count); }
    public int GetStageRecord(int stageId) { return GetPlayCount(stageId); }
    public void ResetStageRecords() { ResetPlayCounts(); }

    // A match on the selected stage starts.
    public void CountPlay()
    {
        int count;
        s_PlayCounts.TryGetValue(selectedStageId, out count);
        s_PlayCounts[selectedStageId] = count + 1;
    }

    public static int GetPlayCount(int stageId)
    {
        int count;
        return s_PlayCounts.TryGetValue(stageId, out count) ? count : 0;
    }
}
