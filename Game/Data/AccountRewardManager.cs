using System.Collections.Generic;
using KorvaEngine;

// The account reward tables and the player's reward state: receipts per reward type (the types 4
// to 9 are the invitation milestones) and the step and timer of each periodic reward.
public class AccountRewardManager
{
    static readonly CommonDefine.RewardType[] sInviteTypes =
    {
        CommonDefine.RewardType.Invited3, CommonDefine.RewardType.Invited5, CommonDefine.RewardType.Invited10,
        CommonDefine.RewardType.Invited20, CommonDefine.RewardType.Invited30, CommonDefine.RewardType.Invited40,
    };

    static AccountRewardManager sInstance;

    public Dictionary<CommonDefine.RewardType, AccountRewardInfo> rewards = new Dictionary<CommonDefine.RewardType, AccountRewardInfo>();
    public Dictionary<CommonDefine.RewardType, int> receivedCounts = new Dictionary<CommonDefine.RewardType, int>();
    public Dictionary<int, AccountPeriodicRewardInfo> periodicRows = new Dictionary<int, AccountPeriodicRewardInfo>();
    public Dictionary<CommonDefine.PeriodicRewardType, int> firstStepRow = new Dictionary<CommonDefine.PeriodicRewardType, int>();
    public Dictionary<CommonDefine.PeriodicRewardType, int> currentStep = new Dictionary<CommonDefine.PeriodicRewardType, int>();
    public Dictionary<CommonDefine.PeriodicRewardType, int> timer = new Dictionary<CommonDefine.PeriodicRewardType, int>();
    public List<LoginRewardNote> notes = new List<LoginRewardNote>();

    public static AccountRewardManager GetInstance()
    {
        if (sInstance == null)
            sInstance = new AccountRewardManager();
        return sInstance;
    }

    public const string RewardTableFile = "account_reward.txt";
    public const string PeriodicTableFile = "periodic_reward.txt";

    public void LoadTables()
    {
        receivedCounts.Clear();
        firstStepRow.Clear();
        currentStep.Clear();
        timer.Clear();
        LoadRewardTable();
        LoadPeriodicTable();
    }

    void LoadRewardTable()
    {
        rewards.Clear();
        int type = -1, goodsKind = -1, goodsId = 0, amount = 0, limit = 0;
        TableRows.ReadSkippingBadRows(RewardTableFile,
            () => { type = goodsKind = -1; goodsId = amount = limit = 0; },
            (tag, value) =>
            {
                switch (tag)
                {
                    case "type": type = TableRows.Int(value); break;
                    case "goodsKind": goodsKind = TableRows.Int(value); break;
                    case "goodsId": goodsId = TableRows.Int(value); break;
                    case "amount": amount = TableRows.Int(value); break;
                    case "limit": limit = TableRows.Int(value); break;
                }
            },
            () =>
            {
                if (rewards.ContainsKey((CommonDefine.RewardType)type))
                    throw new TableRows.RowException("reward type " + type + " is listed twice");
                rewards.Add((CommonDefine.RewardType)type, new AccountRewardInfo(type, goodsKind, goodsId, amount, limit));
            });
    }

    void LoadPeriodicTable()
    {
        periodicRows.Clear();
        int rowId = 0, type = -1, waitDays = 0, step = 0, goodsKind = -1, goodsId = 0, amount = 0;
        TableRows.ReadSkippingBadRows(PeriodicTableFile,
            () => { rowId = waitDays = step = goodsId = amount = 0; type = goodsKind = -1; },
            (tag, value) =>
            {
                switch (tag)
                {
                    case "id": rowId = TableRows.Int(value); break;
                    case "type": type = TableRows.Int(value); break;
                    case "waitDays": waitDays = TableRows.Int(value); break;
                    case "step": step = TableRows.Int(value); break;
                    case "goodsKind": goodsKind = TableRows.Int(value); break;
                    case "goodsId": goodsId = TableRows.Int(value); break;
                    case "amount": amount = TableRows.Int(value); break;
                }
            },
            () =>
            {
                if (periodicRows.ContainsKey(rowId))
                    throw new TableRows.RowException("periodic reward row " + rowId + " is listed twice");
                periodicRows.Add(rowId, new AccountPeriodicRewardInfo(type, waitDays, step, goodsKind, goodsId, amount));
            });
        foreach (KeyValuePair<int, AccountPeriodicRewardInfo> row in periodicRows)
        {
            if (row.Value.step == 1)
                firstStepRow[(CommonDefine.PeriodicRewardType)row.Value.periodicType] = row.Key;
        }
    }

    public void ResetForLogout()
    {
        receivedCounts.Clear();
        firstStepRow.Clear();
        currentStep.Clear();
        timer.Clear();
        notes.Clear();
    }

    public void CountReceived(CommonDefine.RewardType type)
    {
        int count;
        receivedCounts.TryGetValue(type, out count);
        receivedCounts[type] = count + 1;
    }

    public void SetReceived(CommonDefine.RewardType type, int count)
    {
        receivedCounts[type] = count;
    }

    public bool CanReceive(CommonDefine.RewardType type)
    {
        if (!GameConfig.GetInstance().rewardSwitch)
            return false;
        AccountRewardInfo row;
        if (!rewards.TryGetValue(type, out row))
            return false;
        int count;
        if (!receivedCounts.TryGetValue(type, out count))
            return true;
        return row.limit == 0 || row.limit > count;
    }

    public AccountRewardInfo GetRewardInfo(CommonDefine.RewardType type)
    {
        AccountRewardInfo row;
        return rewards.TryGetValue(type, out row) ? row : null;
    }

    // The row a screen offers as its reward: none while rewards are switched off.
    public AccountRewardInfo GetOfferedRewardInfo(CommonDefine.RewardType type)
    {
        return GameConfig.GetInstance().RewardsEnabled ? GetRewardInfo(type) : null;
    }

    public static int InviteThreshold(CommonDefine.RewardType type)
    {
        switch ((int)type)
        {
            case 4: return 3;
            case 5: return 5;
            case 6: return 10;
            case 7: return 20;
            case 8: return 30;
            case 9: return 40;
            default: return 0;
        }
    }

    public bool NextInviteReward(int count, out AccountRewardInfo row)
    {
        row = null;
        foreach (CommonDefine.RewardType type in sInviteTypes)
        {
            if (InviteThreshold(type) > count)
            {
                row = GetRewardInfo(type);
                break;
            }
        }
        return row != null;
    }

    public AccountRewardInfo FindInviteReward(int goodsKind, int count)
    {
        foreach (CommonDefine.RewardType type in sInviteTypes)
        {
            if (InviteThreshold(type) <= count)
                continue;
            AccountRewardInfo row = GetRewardInfo(type);
            if (row != null && row.goodsKind == goodsKind)
                return row;
        }
        return null;
    }

    public int FindInviteRewardId(int goodsKind, int count)
    {
        AccountRewardInfo row = FindInviteReward(goodsKind, count);
        return row != null ? row.goodsId : 0;
    }

    public void SetState(CommonDefine.PeriodicRewardType type, int step, int timerValue)
    {
        currentStep[type] = step;
        timer[type] = timerValue;
    }

    public void AdvanceState(CommonDefine.PeriodicRewardType type, int timerValue)
    {
        int step;
        currentStep[type] = currentStep.TryGetValue(type, out step) ? step + 1 : 2;
        timer[type] = timerValue;
    }

    // Puts the timed reward back to its first step once its timer has passed.
    public void UpdateTimers()
    {
        var type = CommonDefine.PeriodicRewardType.Timed;
        int firstRow;
        AccountPeriodicRewardInfo first;
        if (!firstStepRow.TryGetValue(type, out firstRow) || !periodicRows.TryGetValue(firstRow, out first))
        {
            Debug.LogWarning("The timed reward has no first step in the table; its timer is not updated");
            return;
        }
        int wait = (int)(first.waitDays * 60f * 60f * 24f);
        if (currentStep.ContainsKey(type))
        {
            int due;
            if (timer.TryGetValue(type, out due))
            {
                if (GameBehaviour.GetRealtime() - due >= 0f)
                {
                    currentStep[type] = 1;
                    timer[type] = wait;
                }
            }
            else
            {
                timer[type] = wait;
            }
        }
        else
        {
            currentStep[type] = 1;
            timer[type] = wait;
        }
    }

    public AccountPeriodicRewardInfo FindEntry(CommonDefine.PeriodicRewardType type)
    {
        int step;
        if (!currentStep.TryGetValue(type, out step))
            return null;
        foreach (AccountPeriodicRewardInfo row in periodicRows.Values)
        {
            if (row.periodicType == (int)type && row.step == step)
                return row;
        }
        return null;
    }

    // A periodic reward can be claimed when it has a current step and that step's timer (a
    // real-time second) has passed; the screens show the reward switch beside it.
    public bool CanReceivePeriodic(CommonDefine.PeriodicRewardType type)
    {
        if (FindEntry(type) == null)
            return false;
        int due;
        return !timer.TryGetValue(type, out due) || GameBehaviour.GetRealtime() - due >= 0f;
    }

    // The step after the progress: the row of the type with the smallest step above it, or null.
    public AccountPeriodicRewardInfo FindNextStep(CommonDefine.PeriodicRewardType type, int progress)
    {
        AccountPeriodicRewardInfo next = null;
        foreach (AccountPeriodicRewardInfo row in periodicRows.Values)
        {
            if (row.periodicType == (int)type && row.step > progress && (next == null || row.step < next.step))
                next = row;
        }
        return next;
    }

    // The current step of the type, 0 before the server has set one.
    public int GetStep(CommonDefine.PeriodicRewardType type)
    {
        int step;
        return currentStep.TryGetValue(type, out step) ? step : 0;
    }

    public void ClearNotes() { notes.Clear(); }

    public void AddNote(int a, int b, long c, string text) { notes.Add(new LoginRewardNote(a, b, c, text)); }

    public List<LoginRewardNote> GetNotes() { return notes; }
}
