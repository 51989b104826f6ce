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

    public const string KindTableFile = "achievement_kind.txt";
    public const string AchievementTableFile = "achievement.txt";

    // The kind table, then the achievements; an achievement of a kind key the kind table lacks is
    // left out like any bad row.
    public void LoadTables()
    {
        kindByKey.Clear();
        string key = "";
        int kindValue = -1;
        TableRows.ReadSkippingBadRows(KindTableFile,
            () => { key = ""; kindValue = -1; },
            (tag, value) =>
            {
                switch (tag)
                {
                    case "id": key = value; break;
                    case "kind": kindValue = TableRows.Int(value); break;
                }
            },
            () =>
            {
                if (kindByKey.ContainsKey(key))
                    throw new TableRows.RowException("achievement kind " + key + " is listed twice");
                kindByKey.Add(key, (CommonDefine.AchievementType)kindValue);
            });

        rows.Clear();
        string id = "", textKey = "", name = "", description = "";
        CommonDefine.AchievementType kind = (CommonDefine.AchievementType)(-1);
        int goal = 0, rewardKind = -1, rewardAmount = 0, rewardExtra = 0, order = 0;
        bool flagA = false, announce = true, rewardNotice = true;
        TableRows.ReadSkippingBadRows(AchievementTableFile,
            () =>
            {
                id = textKey = name = description = "";
                kind = (CommonDefine.AchievementType)(-1);
                goal = rewardAmount = rewardExtra = order = 0;
                rewardKind = -1;
                flagA = false;
                announce = rewardNotice = true;
            },
            (tag, value) =>
            {
                switch (tag)
                {
                    case "id": id = value; textKey = string.Format(AchievementInfo.TextKeyFormat, value); break;
                    case "kind":
                        CommonDefine.AchievementType found;
                        if (!kindByKey.TryGetValue(value, out found))
                            throw new TableRows.RowException("achievement kind \"" + value + "\" is not in the kind table");
                        kind = found;
                        break;
                    case "goal": goal = TableRows.Int(value); break;
                    case "rewardKind": rewardKind = TableRows.Int(value); break;
                    case "rewardAmount": rewardAmount = TableRows.Int(value); break;
                    case "rewardExtra": rewardExtra = TableRows.Int(value); break;
                    case "name": name = TextTable.GetInstance().GetText(value); break;
                    case "description": description = TextTable.GetInstance().GetText(value); break;
                    case "order": order = TableRows.Int(value); break;
                    case "flagA": flagA = TableRows.Bool(value); break;
                    case "textKey": textKey = value; break;
                    case "announce": announce = TableRows.Bool(value); break;
                    case "rewardNotice": rewardNotice = DisplayUtil.ListHasOne(value); break;
                }
            },
            () =>
            {
                if (rows.ContainsKey(id))
                    throw new TableRows.RowException("achievement " + id + " is listed twice");
                rows.Add(id, new AchievementInfo(id, kind, textKey, goal, rewardKind, rewardAmount, rewardExtra, name, description,
                                                 order, flagA, announce, rewardNotice));
            });
        AchievementProgress.GetInstance().RefreshTexts();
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
