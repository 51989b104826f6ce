using System;
using System.Collections.Generic;
using VMNetworkFrameworkCS;

// The seasonal rankings the game server sends: each ranking type's season, its current and
// previous ranking state, its three lists (pages joined in arrival order) and the player's
// history. Only what the server's messages store and the screens read is here.
public class RankManager
{
    static RankManager sInstance;

    readonly Dictionary<RankingType, RankingSeasonInfo> seasons = new Dictionary<RankingType, RankingSeasonInfo>();
    readonly Dictionary<RankingType, DateTime> seasonEnds = new Dictionary<RankingType, DateTime>();
    readonly Dictionary<RankingType, CRankingInfo> current = new Dictionary<RankingType, CRankingInfo>();
    readonly Dictionary<RankingType, CRankingInfo> previous = new Dictionary<RankingType, CRankingInfo>();
    readonly Dictionary<KeyValuePair<RankingType, RankingListType>, List<CRankingUserData>> lists =
        new Dictionary<KeyValuePair<RankingType, RankingListType>, List<CRankingUserData>>();
    readonly HashSet<KeyValuePair<RankingType, RankingListType>> received = new HashSet<KeyValuePair<RankingType, RankingListType>>();
    readonly Dictionary<KeyValuePair<RankingType, RankingListType>, RankingListResultType> results =
        new Dictionary<KeyValuePair<RankingType, RankingListType>, RankingListResultType>();
    readonly Dictionary<RankingType, CRankingUserHistory> histories = new Dictionary<RankingType, CRankingUserHistory>();

    public static RankManager GetInstance()
    {
        if (sInstance == null)
            sInstance = new RankManager();
        return sInstance;
    }

    public static void Discard()
    {
        sInstance = null;
    }

    // A season of another number than the one held starts afresh: the stages' records for the
    // stage ranking, the type's three lists and its ranking states; the server is then asked for
    // the new state. True when it did so.
    public bool SetSeasonInfo(RankingSeasonInfo season)
    {
        seasonEnds[season.rankingType] = DateTime.Now + season.remaining;
        RankingSeasonInfo held;
        bool newSeason = seasons.TryGetValue(season.rankingType, out held) && held.seasonNumber != season.seasonNumber;
        if (newSeason)
        {
            if ((int)season.rankingType == 0)
                StageSelection.GetInstance().ResetStageRecords();
            for (int listType = 1; listType <= 3; listType++)
            {
                var key = new KeyValuePair<RankingType, RankingListType>(season.rankingType, (RankingListType)listType);
                lists[key] = new List<CRankingUserData>();
                results[key] = (RankingListResultType)0;
            }
            var state = new CRankingInfo();
            state.rankingType = season.rankingType;
            state.state = RankingState.NewSeason;
            current[season.rankingType] = state;
            previous.Remove(season.rankingType);
            ServerConnectionManager manager = ServerConnectionManager.GetInstance();
            if (manager != null)
                manager.Request3042();
        }
        seasons[season.rankingType] = season;
        return newSeason;
    }

    public void SetRankingInfo(CRankingInfo info)
    {
        if (info.rankingType == RankingType.None)
            return;
        CRankingInfo held;
        if (current.TryGetValue(info.rankingType, out held))
            previous[info.rankingType] = held;
        current[info.rankingType] = info;
    }

    public void StoreRankingList(RankingListResultType result, RankingType rankingType, RankingListType listType, List<CRankingUserData> page)
    {
        var key = new KeyValuePair<RankingType, RankingListType>(rankingType, listType);
        List<CRankingUserData> list;
        if (!lists.TryGetValue(key, out list) || list.Count == 0)
            lists[key] = new List<CRankingUserData>(page);
        else
            list.AddRange(page);
        received.Add(key);
        results[key] = result;
    }

    public void SetHistory(CRankingUserHistory history)
    {
        histories[history.rankingType] = history;
    }

    public RankingSeasonInfo GetSeason(RankingType type)
    {
        RankingSeasonInfo season;
        return seasons.TryGetValue(type, out season) ? season : null;
    }

    public DateTime GetSeasonEnd(RankingType type)
    {
        DateTime end;
        return seasonEnds.TryGetValue(type, out end) ? end : DateTime.MinValue;
    }

    public CRankingInfo GetRankingInfo(RankingType type)
    {
        CRankingInfo info;
        return current.TryGetValue(type, out info) ? info : null;
    }

    public CRankingInfo GetPreviousRankingInfo(RankingType type)
    {
        CRankingInfo info;
        return previous.TryGetValue(type, out info) ? info : null;
    }

    // The list held for a ranking and list type; null before any page of it came.
    public List<CRankingUserData> GetRankingList(RankingType rankingType, RankingListType listType)
    {
        List<CRankingUserData> list;
        return lists.TryGetValue(new KeyValuePair<RankingType, RankingListType>(rankingType, listType), out list) ? list : null;
    }

    public bool IsListReceived(RankingType rankingType, RankingListType listType)
    {
        return received.Contains(new KeyValuePair<RankingType, RankingListType>(rankingType, listType));
    }

    public CRankingUserHistory GetHistory(RankingType type)
    {
        CRankingUserHistory history;
        return histories.TryGetValue(type, out history) ? history : null;
    }
}
