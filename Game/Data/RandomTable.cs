using System.Collections.Generic;
using KorvaEngine;
using VMNetworkFrameworkCS;

// The lottery's reward list, read from its table, and the lottery's random pick.
public class RandomTable
{
    public const string TableFile = "lottery_table.txt";
    // The kind names of the table and the reward kinds they stand for, in the order they are tested.
    static readonly string[] KindNames = { "currency1", "currency2", "item", "ball" };
    static readonly int[] Kinds = { 1, 2, 5, 4 };

    static RandomTable s_Instance;

    readonly List<CReward> m_Entries = new List<CReward>();

    public static RandomTable GetInstance()
    {
        if (s_Instance == null)
            s_Instance = new RandomTable();
        return s_Instance;
    }

    // A row whose numbers do not convert is reported and left out; an unknown kind is kind 0.
    public void Load()
    {
        m_Entries.Clear();
        CReward entry = null;
        TableRows.ReadSkippingBadRows(TableFile,
            () => entry = new CReward(),
            (tag, value) =>
            {
                switch (tag)
                {
                    case "kind":
                        int index = System.Array.IndexOf(KindNames, value);
                        entry.rewardType = (RewardType)(index >= 0 ? Kinds[index] : 0);
                        break;
                    case "value1": entry.itemId = TableRows.Int(value); break;
                    case "value2": entry.amount = TableRows.Int(value); break;
                }
            },
            () => m_Entries.Add(entry));
    }

    // An entry beside the loaded ones (the screens' test level has no table download).
    public void Add(CReward entry)
    {
        if (entry != null)
            m_Entries.Add(entry);
    }

    public CReward[] GetAll()
    {
        return m_Entries.ToArray();
    }

    // One entry drawn uniformly; null from an empty list.
    public CReward PickRandom()
    {
        if (m_Entries.Count == 0)
            return null;
        return m_Entries[Random.Range(0, m_Entries.Count)];
    }

    public List<CReward> GetKind4Entries()
    {
        return m_Entries.FindAll(entry => (int)entry.rewardType == 4);
    }

    public static int GetDrawCost()
    {
        return GameConfig.GetInstance().LotteryDrawCost;
    }
}
