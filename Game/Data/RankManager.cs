using System;
using System.Collections.Generic;
using KorvaEngine;
using VMNetworkFrameworkCS;

// The seasonal rankings as the client knows them: the two reward tables and the grade ladder,
// the season information, states and histories the server sends, and the ranking pages the
// screens ask for. Requests go out through the server connection; answers come in through its
// message handlers. Nothing is saved.
public class RankManager
{
    public const string RewardTableType0 = "rank_reward_table0.txt";
    public const string RewardTableType1 = "rank_reward_table1.txt";
    public const string GradeTable = "rank_grade_table.txt";
    const string NoGradeKey = "Ranking/NoGrade";
    static readonly string[] KindNames = { "currency1", "currency2", "currency3", "ball", "pinset" };
    // A refresh of a page goes out at most once in this many seconds.
    const float RefreshSeconds = 60f;
    const int TypeCount = 2;
    const int PageCount = 3;

    // One ranking page: its entries and whether the last request was answered.
    public class RankingListInfo
    {
        public List<CRankingUserData> entries = new List<CRankingUserData>();
        public bool received;
    }

    // Highest score first.
    class RankingScoreComparer : IComparer<CRankingUserData>
    {
        public int Compare(CRankingUserData a, CRankingUserData b)
        {
            return b.score.CompareTo(a.score);
        }
    }

    static RankManager s_Instance;

    RankingGradeInfo m_NoGrade = new RankingGradeInfo();
    readonly List<RankingGradeInfo> m_Grades = new List<RankingGradeInfo>();
    readonly List<RankingRewardInfo>[] m_RewardRows = new List<RankingRewardInfo>[TypeCount];
    readonly RankingSeasonInfo[] m_SeasonInfo = new RankingSeasonInfo[TypeCount];
    readonly DateTime[] m_SeasonEnd = new DateTime[TypeCount];
    readonly CRankingInfo[] m_Current = new CRankingInfo[TypeCount];
    readonly CRankingInfo[] m_Previous = new CRankingInfo[TypeCount];
    readonly CRankingUserHistory[] m_History = new CRankingUserHistory[TypeCount];
    readonly RankingListInfo[,] m_Pages = new RankingListInfo[TypeCount, PageCount];
    readonly float[,] m_RequestTimes = new float[TypeCount, PageCount];

    RankManager()
    {
        DateTime now = DateTime.Now;
        for (int type = 0; type < TypeCount; ++type)
        {
            m_RewardRows[type] = new List<RankingRewardInfo>();
            m_SeasonEnd[type] = now;
            for (int page = 0; page < PageCount; ++page)
            {
                m_Pages[type, page] = new RankingListInfo();
                m_RequestTimes[type, page] = -1f;
            }
        }
    }

    public static RankManager GetInstance()
    {
        if (s_Instance == null)
            s_Instance = new RankManager();
        return s_Instance;
    }

    // Forgets everything, so the next GetInstance starts afresh (a new login).
    public static void Discard()
    {
        s_Instance = null;
    }

    static bool IsType(RankingType type) { return (int)type >= 0 && (int)type < TypeCount; }
    static bool IsPage(RankingListType page) { return (int)page >= 1 && (int)page <= PageCount; }

    // Rows whose numbers do not convert, and grades listed twice (the first stays), are left out
    // and reported.
    public void LoadTables()
    {
        LoadRewardRows(1, RewardTableType1);
        LoadRewardRows(0, RewardTableType0);
        LoadGrades();
    }

    void LoadRewardRows(int type, string fileName)
    {
        List<RankingRewardInfo> rows = m_RewardRows[type];
        rows.Clear();
        RankingRewardInfo row = null;
        TableRows.ReadSkippingBadRows(fileName,
            () => row = new RankingRewardInfo { grade = 1 },
            (tag, value) =>
            {
                switch (tag)
                {
                    case "grade": if (type == 0) row.grade = TableRows.Short(value); break;
                    case "rankFrom": row.rankFrom = TableRows.Long(value); break;
                    case "rankTo": row.rankTo = TableRows.Long(value); break;
                    case "rewardKind": row.rewardKind = Array.IndexOf(KindNames, value) + 1; break;
                    case "rewardId": row.rewardId = TableRows.Int(value); break;
                    case "rewardAmount": row.rewardAmount = TableRows.Long(value); break;
                }
            },
            () => rows.Add(row));
        // A stable sort, so rows of equal keys keep their table order.
        var ordered = new List<KeyValuePair<int, RankingRewardInfo>>();
        for (int i = 0; i < rows.Count; ++i)
            ordered.Add(new KeyValuePair<int, RankingRewardInfo>(i, rows[i]));
        ordered.Sort((a, b) =>
        {
            int byGrade = type == 0 ? a.Value.grade.CompareTo(b.Value.grade) : 0;
            if (byGrade != 0)
                return byGrade;
            int byRank = a.Value.rankFrom.CompareTo(b.Value.rankFrom);
            return byRank != 0 ? byRank : a.Key.CompareTo(b.Key);
        });
        rows.Clear();
        foreach (KeyValuePair<int, RankingRewardInfo> entry in ordered)
            rows.Add(entry.Value);
    }

    void LoadGrades()
    {
        m_Grades.Clear();
        var seen = new HashSet<short>();
        RankingGradeInfo grade = null;
        TableRows.ReadSkippingBadRows(GradeTable,
            () => grade = new RankingGradeInfo(),
            (tag, value) =>
            {
                switch (tag)
                {
                    case "grade": grade.grade = TableRows.Short(value); break;
                    case "nameId": grade.name = TextTable.GetInstance().GetText(value); break;
                    case "icon": grade.icon = value; break;
                    case "low": grade.pointLow = TableRows.Long(value); break;
                    case "high": grade.pointHigh = TableRows.Long(value); break;
                    case "rewardKind": grade.rewardKind = Array.IndexOf(KindNames, value) + 1; break;
                    case "rewardId": grade.rewardId = TableRows.Int(value); break;
                    case "rewardAmount": grade.rewardAmount = TableRows.Long(value); break;
                }
            },
            () =>
            {
                if (!seen.Add(grade.grade))
                    throw new TableRows.RowException("grade " + grade.grade + " is listed twice");
                m_Grades.Add(grade);
            });
        m_NoGrade = new RankingGradeInfo { name = Localization.instance.Get(NoGradeKey) };
    }

    public int GetGradeCount() { return m_Grades.Count; }

    // A grade beside the loaded ladder, in grade order (the screens' test level has no table
    // download); a grade already listed is replaced.
    public void AddGrade(RankingGradeInfo grade)
    {
        if (grade == null)
            return;
        m_Grades.RemoveAll(kept => kept.grade == grade.grade);
        m_Grades.Add(grade);
        m_Grades.Sort((a, b) => a.grade.CompareTo(b.grade));
    }

    // The no-grade entry for 0 and for any number the ladder does not have.
    public RankingGradeInfo GetGrade(int n)
    {
        return n >= 1 && n <= m_Grades.Count ? m_Grades[n - 1] : m_NoGrade;
    }

    public string GetRankName(int n)
    {
        return n >= 1 && n <= RankNames.Names.Length ? RankNames.Names[n - 1] : "";
    }

    public DateTime GetSeasonTime(RankingType type) { return IsType(type) ? m_SeasonEnd[(int)type] : DateTime.Now; }
    public RankingSeasonInfo GetSeasonInfo(RankingType type) { return IsType(type) ? m_SeasonInfo[(int)type] : null; }
    public CRankingInfo GetRankingState(RankingType type) { return IsType(type) ? m_Current[(int)type] : null; }
    public CRankingInfo GetPreviousRankingState(RankingType type) { return IsType(type) ? m_Previous[(int)type] : null; }
    public CRankingUserHistory GetHistory(RankingType type) { return IsType(type) ? m_History[(int)type] : null; }

    // The type-0 season information's grade, -1 without one.
    public int GetCurrentGrade()
    {
        RankingSeasonInfo info = m_SeasonInfo[0];
        return info != null ? info.grade : -1;
    }

    public bool IsStateInactive(RankingType type)
    {
        CRankingInfo state = GetRankingState(type);
        return state == null || state.state != RankingState.Active;
    }

    public bool IsAtTopGrade(RankingType type)
    {
        CRankingInfo state = GetRankingState(type);
        return state != null && state.rank == 1;
    }

    public RankingGradeInfo GetStateGrade(RankingType type)
    {
        CRankingInfo state = GetRankingState(type);
        if (state == null || state.state != RankingState.Active || state.rank == 0)
            return m_NoGrade;
        return GetGrade(state.rank);
    }

    // The next better grade; at the top the ladder's last entry, as the screens expect.
    public RankingGradeInfo GetNextGrade(RankingType type)
    {
        CRankingInfo state = GetRankingState(type);
        int grade = state != null ? state.rank : 0;
        if (grade == 0 || m_Grades.Count == 0)
            return m_NoGrade;
        if (grade == 1)
            return m_Grades[m_Grades.Count - 1];
        return GetGrade(grade - 1);
    }

    public static long SelectScore(CRankingInfo state, int selector)
    {
        if (state == null)
            return 0;
        if (selector == 1)
            return state.score;
        return selector == 2 ? state.score2 : 0;
    }

    // The reward rows around the player's grade: type 1 its first three, type 0 the band of the
    // current grade (the rows from its rank-1 row on). Only rows the table has are given.
    public RankingRewardInfo[] GetGradeRewardRows(RankingType type)
    {
        int first = 0, count = 3;
        List<RankingRewardInfo> rows = m_RewardRows[(int)type == 0 ? 0 : 1];
        if ((int)type == 0)
        {
            RankingSeasonInfo info = m_SeasonInfo[0];
            if (info == null)
            {
                first = 1;
            }
            else
            {
                bool found = false;
                for (int i = 0; i < rows.Count; ++i)
                {
                    if (rows[i].grade == info.grade)
                    {
                        if (rows[i].rankFrom == 1 && !found)
                        {
                            first = i;
                            count = 1;
                            found = true;
                        }
                        else
                        {
                            ++count;
                        }
                    }
                    else if (found)
                    {
                        break;
                    }
                }
                if (!found)
                    count = 0;
            }
        }
        first = Math.Min(first, rows.Count);
        count = Math.Max(0, Math.Min(count, rows.Count - first));
        return rows.GetRange(first, count).ToArray();
    }

    public RankingRewardInfo GetGradeBaseReward()
    {
        RankingSeasonInfo info = m_SeasonInfo[0];
        if (info == null)
            return null;
        return m_RewardRows[0].Find(row => row.grade == info.grade && row.rankFrom == 0);
    }

    static int GetTier(int grade)
    {
        if (grade <= 0)
            return 0;
        if (grade <= 5)
            return 4;
        if (grade <= 10)
            return 3;
        return grade <= 15 ? 2 : 1;
    }

    // How far the points stand up the ladder, 0 (bottom grade, its low bound) to 1 (grade 1). A
    // grade whose bounds are equal counts as passed through.
    public float GetGradeProgress(RankingGradeInfo grade, long points)
    {
        if (grade == null || GetTier(grade.grade) == 0)
            return 0f;
        if (grade.grade == 1)
            return 1f;
        int n = m_Grades.Count;
        if (n <= 1)
            return 1f;
        float within = grade.pointHigh != grade.pointLow ? (float)(points - grade.pointLow) / (float)(grade.pointHigh - grade.pointLow) : 1f;
        return Math.Min(1f, (float)(n - grade.grade) / (n - 1) + within * (1f / (n - 1)));
    }

    // count 1 is a refresh, sent at most once a minute and emptying the page; a larger count asks
    // for more entries while the page holds fewer.
    public void RequestPage(RankingType type, RankingListType page, int count, int extra)
    {
        if (!IsType(type) || !IsPage(page))
        {
            Debug.LogWarning("RankManager: no ranking page " + (int)page + " of type " + (int)type);
            return;
        }
        int t = (int)type, p = (int)page - 1;
        if (count == 1)
        {
            float now = GameBehaviour.GetRealtime();
            if (m_RequestTimes[t, p] >= 0f && now - m_RequestTimes[t, p] < RefreshSeconds)
                return;
            m_RequestTimes[t, p] = now;
            m_Pages[t, p].entries = new List<CRankingUserData>();
        }
        else if (m_Pages[t, p].entries.Count >= count)
        {
            return;
        }
        m_Pages[t, p].received = false;
        ServerConnectionManager connection = ServerConnectionManager.GetInstance();
        if (connection == null)
        {
            Debug.LogWarning("RankManager: no server connection for ranking page " + (int)page);
            return;
        }
        connection.Request3040(type, page, count, extra);
    }

    public void OnPageReceived(RankingListResultType result, RankingType type, RankingListType page, List<CRankingUserData> entries)
    {
        if (!IsType(type) || !IsPage(page))
        {
            Debug.LogWarning("RankManager: ranking page " + (int)page + " of type " + (int)type + " is not kept");
            return;
        }
        RankingListInfo list = m_Pages[(int)type, (int)page - 1];
        if (list.entries.Count > 0)
        {
            if (entries != null)
                list.entries.AddRange(entries);
        }
        else
        {
            list.entries = entries != null ? new List<CRankingUserData>(entries) : new List<CRankingUserData>();
        }
        list.received = true;
        if ((int)result != 1)
            m_RequestTimes[(int)type, (int)page - 1] = -1f;
    }

    // A new season's pages: empty, received, and refreshed at the next request. (Received as an
    // empty answer they would keep the last season's entries.)
    public void ClearPages(RankingType type)
    {
        if (!IsType(type))
            return;
        for (int page = 0; page < PageCount; ++page)
        {
            m_Pages[(int)type, page].entries = new List<CRankingUserData>();
            m_Pages[(int)type, page].received = true;
            m_RequestTimes[(int)type, page] = -1f;
        }
    }

    public bool IsPageReceived(RankingType type, RankingListType page)
    {
        return IsType(type) && IsPage(page) && m_Pages[(int)type, (int)page - 1].received;
    }

    // The page's entries once received; page 3 is ranked here, by score.
    public List<CRankingUserData> GetPage(RankingType type, RankingListType page)
    {
        if (!IsPageReceived(type, page))
            return null;
        List<CRankingUserData> entries = m_Pages[(int)type, (int)page - 1].entries;
        if ((int)page == 3)
        {
            var ordered = new List<KeyValuePair<int, CRankingUserData>>();
            for (int i = 0; i < entries.Count; ++i)
                ordered.Add(new KeyValuePair<int, CRankingUserData>(i, entries[i]));
            var byScore = new RankingScoreComparer();
            ordered.Sort((a, b) =>
            {
                int order = byScore.Compare(a.Value, b.Value);
                return order != 0 ? order : a.Key.CompareTo(b.Key);
            });
            entries.Clear();
            for (int i = 0; i < ordered.Count; ++i)
            {
                ordered[i].Value.position = i + 1;
                entries.Add(ordered[i].Value);
            }
        }
        return entries;
    }

    // True when the information began a new season.
    public bool OnSeasonInfo(RankingSeasonInfo info)
    {
        if (info == null || !IsType(info.rankingType))
        {
            Debug.LogWarning("RankManager: season information of no ranking type is not kept");
            return false;
        }
        int type = (int)info.rankingType;
        m_SeasonEnd[type] = LaterBy(DateTime.Now, info.remaining);
        RankingSeasonInfo held = m_SeasonInfo[type];
        if (held != null && held.seasonNumber != info.seasonNumber)
        {
            if (type == 0)
                StageSelection.ResetPlayCounts();
            ClearPages(info.rankingType);
            var fresh = new CRankingInfo();
            fresh.rankingType = info.rankingType;
            fresh.state = RankingState.NewSeason;
            SetRankingState(fresh);
            m_Previous[type] = null;
            ServerConnectionManager connection = ServerConnectionManager.GetInstance();
            if (connection != null)
                connection.Request3042();
            else
                Debug.LogWarning("RankManager: no server connection to ask for the new season's state");
        }
        m_SeasonInfo[type] = info;
        return held != null && held.seasonNumber != info.seasonNumber;
    }

    // The time plus a span from the server, held to the calendar's ends.
    static DateTime LaterBy(DateTime now, TimeSpan span)
    {
        if (span > DateTime.MaxValue - now)
            return DateTime.MaxValue;
        if (span < DateTime.MinValue - now)
            return DateTime.MinValue;
        return now + span;
    }

    public void SetRankingState(CRankingInfo state)
    {
        if (state == null || !IsType(state.rankingType))
            return;
        m_Previous[(int)state.rankingType] = m_Current[(int)state.rankingType];
        m_Current[(int)state.rankingType] = state;
    }

    public void SetHistory(CRankingUserHistory history)
    {
        if (history != null && IsType(history.rankingType))
            m_History[(int)history.rankingType] = history;
    }

    public void ClearHistories()
    {
        m_History[0] = m_History[1] = null;
    }

    // The server message handlers' names.
    public bool SetSeasonInfo(RankingSeasonInfo info) { return OnSeasonInfo(info); }
    public void SetRankingInfo(CRankingInfo state) { SetRankingState(state); }
    public void StoreRankingList(RankingListResultType result, RankingType type, RankingListType page, List<CRankingUserData> entries)
    {
        OnPageReceived(result, type, page, entries);
    }
    public RankingSeasonInfo GetSeason(RankingType type) { return GetSeasonInfo(type); }
    public DateTime GetSeasonEnd(RankingType type) { return GetSeasonTime(type); }
    public CRankingInfo GetRankingInfo(RankingType type) { return GetRankingState(type); }
    public CRankingInfo GetPreviousRankingInfo(RankingType type) { return GetPreviousRankingState(type); }
    public bool IsListReceived(RankingType type, RankingListType page) { return IsPageReceived(type, page); }

    // The entries held for a page as they came (page 3 not ranked); null before any answer.
    public List<CRankingUserData> GetRankingList(RankingType type, RankingListType page)
    {
        if (!IsType(type) || !IsPage(page))
            return null;
        RankingListInfo list = m_Pages[(int)type, (int)page - 1];
        return list.received || list.entries.Count > 0 ? list.entries : null;
    }
}
