using System.Collections.Generic;
using System.Globalization;

// The player's achievements: completed ids (newest first), the rows in progress with their
// counts, and a featured list. The server decides completion; progress counts between its lists.
public class AchievementProgress
{
    const int ListedCount = 5;
    static readonly int[] sStageKinds = { 14, 15, 16, 17, 18, 19, 20, 38, 40, 41 };

    static AchievementProgress sInstance;

    public List<string> completedIds = new List<string>();
    public Dictionary<string, AchievementInfo> inProgress = new Dictionary<string, AchievementInfo>();
    public List<string> featuredIds = new List<string>();
    public bool completedLoaded;
    public bool progressLoaded;
    public int score;

    public static AchievementProgress GetInstance()
    {
        if (sInstance == null)
            sInstance = new AchievementProgress();
        return sInstance;
    }

    static string Text(int id)
    {
        return id.ToString(CultureInfo.InvariantCulture);
    }

    public void Reset()
    {
        completedLoaded = false;
        progressLoaded = false;
        completedIds.Clear();
        inProgress.Clear();
    }

    public void SetCompleted(int[] ids)
    {
        completedIds.Clear();
        if (ids != null)
        {
            foreach (int id in ids)
                completedIds.Add(Text(id));
        }
        completedLoaded = true;
    }

    // Unequal lists leave nothing in progress, but the list counts as arrived.
    public void SetInProgress(int[] ids, int[] counts)
    {
        inProgress.Clear();
        if (ids != null && counts != null && ids.Length == counts.Length)
        {
            AchievementInfoManager table = AchievementInfoManager.GetInstance();
            for (int i = 0; i < ids.Length; ++i)
            {
                AchievementInfo row = table.Get(Text(ids[i]));
                if (row == null)
                    continue;
                row.progress = counts[i];
                inProgress[Text(ids[i])] = row;
            }
        }
        progressLoaded = true;
    }

    public void RefreshTexts()
    {
        AchievementInfoManager table = AchievementInfoManager.GetInstance();
        foreach (AchievementInfo row in inProgress.Values)
        {
            AchievementInfo fresh = table.Get(row.id);
            if (fresh != null)
            {
                row.name = fresh.name;
                row.description = fresh.description;
            }
        }
    }

    public bool IsReady() { return completedLoaded && progressLoaded; }

    public void AddProgress(CommonDefine.AchievementType kind, int delta)
    {
        foreach (AchievementInfo row in inProgress.Values)
        {
            if (row.kind == kind)
                row.progress = System.Math.Min(row.progress + delta, row.goal);
        }
    }

    public void Increment(CommonDefine.AchievementType kind) { AddProgress(kind, 1); }

    public void SetProgress(CommonDefine.AchievementType kind, int value)
    {
        foreach (AchievementInfo row in inProgress.Values)
        {
            if (row.kind == kind && row.progress != value)
                row.progress = System.Math.Min(value, row.goal);
        }
    }

    public bool NoneInProgress(CommonDefine.AchievementType kind)
    {
        foreach (AchievementInfo row in inProgress.Values)
        {
            if (row.kind == kind)
                return false;
        }
        return true;
    }

    public void ReportIfTracked(CommonDefine.AchievementType kind)
    {
        if (NoneInProgress(kind))
            return;
        ServerConnectionManager.GetInstance().Request3024((int)kind);
        Increment(kind);
    }

    // The server's word that an achievement in progress is done; nothing before both lists came.
    public void Complete(int id)
    {
        string key = Text(id);
        AchievementInfo row;
        if (completedIds.Contains(key) || !IsReady() || !inProgress.TryGetValue(key, out row))
            return;
        AchievementNotifier notifier = AchievementNotifier.GetInstance();
        if (notifier != null)
            notifier.Enqueue(row);
        row.progress = row.goal;
        completedIds.Insert(0, key);
        inProgress.Remove(key);
        if (row.rewardKind == (int)CommonDefine.GoodsKind.Ball)
            PlayerEquipment.GetInstance().AddBall(row.rewardAmount);
    }

    public bool IsCompleted(string id) { return completedIds.Contains(id); }

    public int GetProgress(string id)
    {
        if (completedIds.Contains(id))
        {
            AchievementInfo row = AchievementInfoManager.GetInstance().Get(id);
            return row != null ? row.goal : 0;
        }
        AchievementInfo current;
        return inProgress.TryGetValue(id, out current) ? current.progress : 0;
    }

    public void SetFeatured(int score, List<int> ids)
    {
        this.score = score;
        featuredIds.Clear();
        if (ids == null)
            return;
        for (int i = 0; i < ids.Count && i < ListedCount; ++i)
            featuredIds.Add(Text(ids[i]));
    }

    static AchievementInfo[] RowsOf(List<string> ids)
    {
        var found = new List<AchievementInfo>();
        AchievementInfoManager table = AchievementInfoManager.GetInstance();
        for (int i = 0; i < ids.Count && i < ListedCount; ++i)
        {
            AchievementInfo row = table.Get(ids[i]);
            if (row != null)
                found.Add(row);
        }
        return found.ToArray();
    }

    public AchievementInfo[] GetRecentCompleted() { return RowsOf(completedIds); }

    public AchievementInfo[] GetFeatured() { return RowsOf(featuredIds); }

    public int GetCompletedCount() { return completedIds.Count; }

    public int GetScore() { return score; }

    // Game events.
    public void ReportRollStat0(int value) { SetProgress((CommonDefine.AchievementType)0, value); }
    public void ReportRollStat1(int value) { SetProgress((CommonDefine.AchievementType)1, value); }
    public void ReportRollStat2(int value) { SetProgress((CommonDefine.AchievementType)2, value); }
    public void ReportRollStat3(int value) { SetProgress((CommonDefine.AchievementType)3, value); }

    public void ReportMatchEnd(bool won, int winTotal, int streak)
    {
        if (won)
        {
            SetProgress(CommonDefine.AchievementType.Wins, winTotal);
            SetProgress(CommonDefine.AchievementType.WinStreak, streak);
        }
        else
        {
            Increment(CommonDefine.AchievementType.MatchLost);
        }
    }

    public void ReportKind6() { Increment((CommonDefine.AchievementType)6); }
    public void ReportTotalWon(int value) { SetProgress(CommonDefine.AchievementType.TotalWinnings, value); }
    public void ReportKind11(int delta) { AddProgress((CommonDefine.AchievementType)11, delta); }
    public void ReportKind12(int delta) { AddProgress(CommonDefine.AchievementType.Shop, delta); }
    public void ReportKind13() { Increment(CommonDefine.AchievementType.BigBallUsed); }

    // Stages 1 to 10 have kinds of their own; any other counts for the first.
    public void ReportStage(int n)
    {
        int kind = n >= 1 && n <= sStageKinds.Length ? sStageKinds[n - 1] : sStageKinds[0];
        Increment((CommonDefine.AchievementType)kind);
    }

    public void ReportKind21(int value) { SetProgress(CommonDefine.AchievementType.ResultValue, value); }
    public void ReportKind23(int value) { SetProgress((CommonDefine.AchievementType)23, value); }
    public void ReportKind24() { Increment((CommonDefine.AchievementType)24); }
    public void ReportKind25() { Increment((CommonDefine.AchievementType)25); }
    public void ReportKind35() { Increment((CommonDefine.AchievementType)35); }
    public void ReportKind36() { Increment((CommonDefine.AchievementType)36); }
    public void ReportKind37() { Increment(CommonDefine.AchievementType.FriendMatchWon); }
}
