using System;
using System.Collections.Generic;
using KorvaEngine;

// The mission and mission reward tables, the mission of the game being played with the progress
// the game server reports, and the missions completed in the current day-long period.
public class MissionManager : MonoBehaviour
{
    public const string MissionTableFile = "mission.txt";
    public const string RewardTableFile = "mission_reward.txt";
    const double PeriodSeconds = 86400.0;

    public static MissionManager Instance;

    public Dictionary<int, MissionInfo> missions = new Dictionary<int, MissionInfo>();
    public Dictionary<int, MissionRewardInfo> rewards = new Dictionary<int, MissionRewardInfo>();
    public MissionInfo current;
    public Action progressCallback;
    public float periodEnd;
    public int step;
    public bool justCompleted;

    public static MissionManager GetInstance() { return Instance; }

    void Awake() { Instance = this; }

    public void LoadTables()
    {
        missions.Clear();
        int id = 0, param = 0;
        string target = "", textId = "";
        bool marked = false, showProgress = false;
        TableRows.ReadSkippingBadRows(MissionTableFile,
            () => { id = param = 0; target = textId = ""; marked = showProgress = false; },
            (tag, value) =>
            {
                switch (tag)
                {
                    case "id": id = TableRows.Int(value); break;
                    case "param": param = TableRows.Int(value); break;
                    case "target": target = value; break;
                    case "marked": marked = TableRows.Bool(value); break;
                    case "text": textId = value; break;
                    case "showProgress": showProgress = TableRows.Bool(value); break;
                }
            },
            () =>
            {
                if (missions.ContainsKey(id))
                    throw new TableRows.RowException("mission " + id + " is listed twice");
                missions.Add(id, new MissionInfo(id, param, target, marked, textId, showProgress));
            });
        rewards.Clear();
        int rewardId = 0, kind = -1, extra = 0;
        long amount = 0;
        TableRows.ReadSkippingBadRows(RewardTableFile,
            () => { rewardId = extra = 0; kind = -1; amount = 0; },
            (tag, value) =>
            {
                switch (tag)
                {
                    case "id": rewardId = TableRows.Int(value); break;
                    case "goodsKind": kind = TableRows.Int(value); break;
                    case "extra": extra = TableRows.Int(value); break;
                    case "amount": amount = TableRows.Long(value); break;
                }
            },
            () =>
            {
                if (rewards.ContainsKey(rewardId))
                    throw new TableRows.RowException("mission reward " + rewardId + " is listed twice");
                rewards.Add(rewardId, new MissionRewardInfo(rewardId, kind, extra, amount));
            });
    }

    // An unknown id leaves no mission current.
    public void SetCurrentMission(int id)
    {
        missions.TryGetValue(id, out current);
        if (current != null)
            current.Reset();
    }

    // The device never counts a completion by itself: only the server's word raises the step.
    public void OnProgress(int value, bool completedNow)
    {
        if (current == null)
            return;
        current.SetProgress(value);
        if (progressCallback != null)
            progressCallback();
        if (completedNow)
        {
            ++step;
            justCompleted = true;
        }
    }

    public void ClearCompleted()
    {
        justCompleted = false;
        current = null;
    }

    public void SetStep(int value) { step = value; }

    public void SetTimer(float seconds)
    {
        periodEnd = (float)((double)GameBehaviour.GetRealtime() + seconds);
    }

    public MissionRewardInfo[] GetRewards()
    {
        return new List<MissionRewardInfo>(rewards.Values).ToArray();
    }

    public MissionRewardInfo GetCurrentReward()
    {
        MissionRewardInfo row;
        return rewards.TryGetValue(step, out row) ? row : null;
    }

    public MissionRewardInfo GetNextReward()
    {
        MissionRewardInfo row;
        return rewards.TryGetValue(step + 1, out row) ? row : null;
    }

    public MissionInfo GetCurrentMission() { return current; }

    public int GetStep() { return step; }

    public bool IsJustCompleted() { return justCompleted; }

    public void SetProgressCallback(Action handler) { progressCallback = handler; }

    // A NaN end is never due.
    void Update()
    {
        if (GameBehaviour.GetRealtime() >= periodEnd)
        {
            step = 0;
            SetTimer((float)PeriodSeconds);
        }
    }
}
