using System.Collections.Generic;

// The achievement table by id, and the kinds by their table keys.
public class AchievementInfoManager
{
    static AchievementInfoManager sInstance;

    public Dictionary<string, CommonDefine.AchievementType> kindByKey = new Dictionary<string, CommonDefine.AchievementType>();
    public Dictionary<string, AchievementInfo> rows = new Dictionary<string, AchievementInfo>();

    public static AchievementInfoManager GetInstance()
    {
        if (sInstance == null)
            sInstance = new AchievementInfoManager();
        return sInstance;
    }

    public void Add(AchievementInfo row)
    {
        rows.Add(row.id, row);
    }

    public AchievementInfo Get(string id)
    {
        AchievementInfo row;
        return id != null && rows.TryGetValue(id, out row) ? row : null;
    }

    public int Count() { return rows.Count; }

    public AchievementInfo[] GetAllSorted()
    {
        var sorted = new List<AchievementInfo>(rows.Values);
        sorted.Sort((a, b) => a.order.CompareTo(b.order));
        return sorted.ToArray();
    }
}
