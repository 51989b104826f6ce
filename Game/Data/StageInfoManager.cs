using System.Collections.Generic;

// The stages, their entry fees by play count and the modes each allows, from three tables.
public class StageInfoManager
{
    public const string StageTableFile = "stage_table.txt";
    public const string EntryFeeTableFile = "stage_fee_table.txt";
    public const string ModeTableFile = "stage_mode_table.txt";
    // The modes of the mode table's seven flags, in flag order.
    static readonly int[] FlagModes = { 1, 2, 3, 4, 5, 6, 0 };

    static StageInfoManager s_Instance;

    readonly List<StageInfo> m_Stages = new List<StageInfo>();
    readonly Dictionary<int, EntryFeeInfo> m_EntryFees = new Dictionary<int, EntryFeeInfo>();
    readonly Dictionary<int, List<int>> m_Modes = new Dictionary<int, List<int>>();

    public static StageInfoManager GetInstance()
    {
        if (s_Instance == null)
            s_Instance = new StageInfoManager();
        return s_Instance;
    }

    // Rows that do not convert, or repeat a stage id (the first stays), are left out and reported.
    public void LoadTables()
    {
        ReadStages();
        ReadEntryFees();
        ReadModes();
    }

    void ReadStages()
    {
        m_Stages.Clear();
        var seen = new HashSet<int>();
        StageInfo row = null;
        TableRows.ReadSkippingBadRows(StageTableFile,
            () => row = new StageInfo(),
            (tag, value) =>
            {
                switch (tag)
                {
                    case "nameId": row.name = TextTable.GetInstance().GetText(value); break;
                    case "scenery": row.sceneryName = value; break;
                    case "text2": row.text2 = value; break;
                    case "id": row.id = TableRows.Int(value); break;
                    case "kind": row.kind = TableRows.Int(value); break;
                    case "value1": row.value1 = TableRows.Int(value); break;
                    case "requiredBalance": row.requiredBalance = TableRows.Int(value); break;
                    case "amount2": row.amount2 = TableRows.Int(value); break;
                    case "factor":
                        row.commissionPercent = TableRows.Int(value);
                        row.factor = (100 - row.commissionPercent) / 100f;
                        break;
                    case "lowestLevel": row.lowestLevel = TableRows.Int(value); break;
                    case "highestLevel": row.highestLevel = TableRows.Int(value); break;
                    case "duration": row.durationValue = TableRows.Int(value); break;
                    case "value3": row.value3 = TableRows.Int(value); break;
                    case "flag1": row.flag1 = TableRows.Int(value) != 0; break;
                    case "flag2": row.flag2 = TableRows.Int(value) != 0; break;
                    case "flag3": row.flag3 = TableRows.Int(value) != 0; break;
                }
            },
            () =>
            {
                if (!seen.Add(row.id))
                    throw new TableRows.RowException("stage " + row.id + " is listed twice");
                m_Stages.Add(row);
            });
    }

    void ReadEntryFees()
    {
        m_EntryFees.Clear();
        int stageId = 0, playCount = 0, count = 1;
        long amount = 0;
        TableRows.ReadSkippingBadRows(EntryFeeTableFile,
            () => { stageId = 0; playCount = 0; count = 1; amount = 0; },
            (tag, value) =>
            {
                switch (tag)
                {
                    case "stage": stageId = TableRows.Int(value); break;
                    case "playCount": playCount = TableRows.Int(value); break;
                    case "count": count = TableRows.Int(value); break;
                    case "amount": amount = TableRows.Long(value); break;
                }
            },
            () =>
            {
                EntryFeeInfo fees;
                if (!m_EntryFees.TryGetValue(stageId, out fees))
                    m_EntryFees[stageId] = fees = new EntryFeeInfo();
                fees.AddFee(playCount, count, amount);
            });
    }

    void ReadModes()
    {
        m_Modes.Clear();
        int stageId = 0;
        var flags = new bool[FlagModes.Length];
        TableRows.ReadSkippingBadRows(ModeTableFile,
            () => { stageId = 0; System.Array.Clear(flags, 0, flags.Length); },
            (tag, value) =>
            {
                if (tag == "stage")
                {
                    stageId = TableRows.Int(value);
                    return;
                }
                for (int i = 0; i < flags.Length; ++i)
                {
                    if (tag == "mode" + (i + 1))
                        flags[i] = TableRows.Int(value) == 1;
                }
            },
            () =>
            {
                var modes = new List<int>();
                for (int i = 0; i < flags.Length; ++i)
                {
                    if (flags[i])
                        modes.Add(FlagModes[i]);
                }
                m_Modes[stageId] = modes;
            });
    }

    public StageInfo FindStage(int id) { return m_Stages.Find(stage => stage.id == id); }
    public StageInfo[] GetStages() { return m_Stages.ToArray(); }

    // A stage after the table's, as a test level's fixture gives it.
    public void AddStage(StageInfo stage)
    {
        if (stage != null)
            m_Stages.Add(stage);
    }

    public void SetStageServerValue(int stageId, int value)
    {
        StageInfo stage = FindStage(stageId);
        if (stage != null)
            stage.SetServerValue(value);
    }

    public long GetLowestRequiredBalance()
    {
        long lowest = long.MaxValue;
        foreach (StageInfo stage in m_Stages)
        {
            if (stage.kind == 0 && stage.requiredBalance < lowest)
                lowest = stage.requiredBalance;
        }
        return lowest;
    }

    public SingleStageEntryFeeInfo GetEntryFee(int stageId, int playCount)
    {
        EntryFeeInfo fees;
        return m_EntryFees.TryGetValue(stageId, out fees) ? fees.Find(playCount) : null;
    }

    public bool IsModeAllowed(int stageId, int mode)
    {
        List<int> modes;
        return m_Modes.TryGetValue(stageId, out modes) && modes.Contains(mode);
    }

    public List<int> GetModes(int stageId)
    {
        List<int> modes;
        return m_Modes.TryGetValue(stageId, out modes) ? new List<int>(modes) : new List<int>();
    }

    // The kind-1 stages' durations added up.
    public long GetTotalKind1Duration()
    {
        long total = 0;
        foreach (StageInfo stage in m_Stages)
        {
            if (stage.kind == 1)
                total += stage.GetDuration();
        }
        return total;
    }
}
