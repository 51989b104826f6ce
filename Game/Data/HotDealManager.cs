using System;
using System.Collections;
using System.Collections.Generic;
using KorvaEngine;

// Shop offers pushed at the player in the hot-deal popup on entering the lobby, after a result
// and on the stage-selection screens: the offers of the moment whose conditions on the player's
// record hold, of the highest priority, queued and shown one after another. Showings of the day
// are counted in the preferences.
public class HotDealManager : MonoBehaviour
{
    public const string TableFile = "hot_deal_table.txt";
    public const string DayPreference = "HotDealDay";
    public const string CountsPreference = "HotDealCounts";
    const string IdKey = "id";
    const string CountKey = "count";
    const int LocationCount = 3;

    // The ranges of an offer when it last qualified.
    public class LastCheckValue
    {
        public readonly int Id;
        public readonly long ConditionMin;
        public readonly long ConditionMax;
        public readonly long SecondConditionMin;
        public readonly long SecondConditionMax;

        public LastCheckValue(int id, long conditionMin, long conditionMax, long secondConditionMin, long secondConditionMax)
        {
            Id = id;
            ConditionMin = conditionMin;
            ConditionMax = conditionMax;
            SecondConditionMin = secondConditionMin;
            SecondConditionMax = secondConditionMax;
        }
    }

    public static HotDealManager Instance;

    // The hot-deal popup; it is handed the offered product by a SetProduct(int) message.
    public PanelBase popup;

    readonly Dictionary<CommonDefine.HotDealShowLocation, List<HotDealInfo>> dealsByLocation = new Dictionary<CommonDefine.HotDealShowLocation, List<HotDealInfo>>();
    readonly List<HotDealInfo> allDeals = new List<HotDealInfo>();
    readonly Dictionary<int, int> showCounts = new Dictionary<int, int>();
    readonly Queue<HotDealInfo> showQueue = new Queue<HotDealInfo>();
    readonly Dictionary<int, LastCheckValue> lastChecks = new Dictionary<int, LastCheckValue>();
    int countsDay;
    int stageValue;

    void Awake()
    {
        Instance = this;
    }

    void OnDestroy()
    {
        if (Instance == this)
            Instance = null;
    }

    void Update()
    {
        if (popup != null && !popup.gameObject.activeSelf && showQueue.Count > 0)
            ShowNextDeal();
    }

    // A row that does not convert, or whose location is none of the three, is left out and reported.
    public void LoadTables()
    {
        dealsByLocation.Clear();
        allDeals.Clear();
        for (int place = 0; place < LocationCount; ++place)
            dealsByLocation[(CommonDefine.HotDealShowLocation)place] = new List<HotDealInfo>();
        int id = 0, productId = 0, type = -1, secondType = -1, priority = 0, location = -1, dailyLimit = 0;
        long min = 0, max = 0, secondMin = 0, secondMax = 0;
        bool skipFirst = false, skipSecond = false, either = false, enabled = false;
        TableRows.ReadSkippingBadRows(TableFile,
            () =>
            {
                id = productId = priority = dailyLimit = 0;
                type = secondType = location = -1;
                min = max = secondMin = secondMax = 0;
                skipFirst = skipSecond = either = enabled = false;
            },
            (tag, value) =>
            {
                switch (tag)
                {
                    case "id": id = TableRows.Int(value); break;
                    case "productId": productId = TableRows.Int(value); break;
                    case "conditionType": type = TableRows.Int(value); break;
                    case "conditionMin": min = TableRows.Long(value); break;
                    case "conditionMax": max = TableRows.Long(value); break;
                    case "skipFirstRangeCheck": skipFirst = TableRows.Bool(value); break;
                    case "secondConditionType": secondType = TableRows.Int(value); break;
                    case "secondConditionMin": secondMin = TableRows.Long(value); break;
                    case "secondConditionMax": secondMax = TableRows.Long(value); break;
                    case "skipSecondRangeCheck": skipSecond = TableRows.Bool(value); break;
                    case "eitherCondition": either = TableRows.Bool(value); break;
                    case "priority": priority = TableRows.Int(value); break;
                    case "location": location = TableRows.Int(value); break;
                    case "dailyLimit": dailyLimit = TableRows.Int(value); break;
                    case "enabled": enabled = TableRows.Bool(value); break;
                }
            },
            () =>
            {
                if (location < 0 || location >= LocationCount)
                    throw new TableRows.RowException("hot deal " + id + " has no showing place (location " + location + ")");
                AddDeal(new HotDealInfo(id, productId, type, min, max, skipFirst, secondType, secondMin, secondMax, skipSecond,
                                        either, priority, location, dailyLimit, enabled));
            });
        Debug.Log("hot deals: " + allDeals.Count + " deals loaded");
        LoadShowCounts();
    }

    void AddDeal(HotDealInfo deal)
    {
        dealsByLocation[(CommonDefine.HotDealShowLocation)deal.Location].Add(deal);
        allDeals.Add(deal);
    }

    public int QueueDeals(int location)
    {
        List<HotDealInfo> deals;
        if (!dealsByLocation.TryGetValue((CommonDefine.HotDealShowLocation)location, out deals))
            return 0;
        var candidates = new List<HotDealInfo>();
        foreach (HotDealInfo deal in deals)
        {
            if (IsAvailable(deal))
            {
                candidates.Add(deal);
                RememberDeal(deal);
            }
        }
        candidates.Sort(ComparePriority);
        int last = -1, queued = 0;
        foreach (HotDealInfo deal in candidates)
        {
            if (deal.Priority < last)
                break;
            showQueue.Enqueue(deal);
            last = deal.Priority;
            ++queued;
        }
        Debug.Log("hot deals: " + queued + " of " + deals.Count + " queued at location " + location);
        return queued;
    }

    public int QueueLobbyDeals() { return QueueDeals(0); }

    public int QueueStageDeals(int value)
    {
        stageValue = value;
        return QueueDeals(2);
    }

    public int GetQueuedCount() { return showQueue.Count; }
    public int GetShowCount(int id) { int count; return showCounts.TryGetValue(id, out count) ? count : 0; }

    static int ComparePriority(HotDealInfo a, HotDealInfo b)
    {
        return -a.Priority.CompareTo(b.Priority);
    }

    bool IsAvailable(HotDealInfo deal)
    {
        if (!deal.Enabled || !IsNew(deal) || !IsUnderDailyLimit(deal) || !IsProductOnSale(deal.ProductId))
            return false;
        bool first = CheckCondition(deal.ConditionType, deal.ConditionMin, deal.ConditionMax);
        bool second = CheckCondition(deal.SecondConditionType, deal.SecondConditionMin, deal.SecondConditionMax);
        if (deal.SecondConditionType == -1)
            return first;
        return deal.EitherCondition ? first || second : first && second;
    }

    bool IsNew(HotDealInfo deal)
    {
        LastCheckValue last;
        if (!lastChecks.TryGetValue(deal.Id, out last))
            return true;
        if (!deal.SkipFirstRangeCheck && last.ConditionMin == deal.ConditionMin && last.ConditionMax == deal.ConditionMax)
            return false;
        if (deal.SkipSecondRangeCheck)
            return true;
        return last.SecondConditionMin != deal.SecondConditionMin || last.SecondConditionMax != deal.SecondConditionMax;
    }

    void RememberDeal(HotDealInfo deal)
    {
        lastChecks[deal.Id] = new LastCheckValue(deal.Id, deal.ConditionMin, deal.ConditionMax, deal.SecondConditionMin, deal.SecondConditionMax);
    }

    bool IsUnderDailyLimit(HotDealInfo deal)
    {
        RefreshDay();
        return deal.DailyLimit == 0 || deal.DailyLimit > GetShowCount(deal.Id);
    }

    // A product the player already bought (as the login reply and the purchase flow record it)
    // is offered no more.
    static bool IsProductOnSale(int productId)
    {
        CashShopInfo product = ShopInfoManager.GetInstance().FindCashShopInfoById(productId);
        return product != null && ShopInfoManager.GetInstance().IsOnSale(product.id) && !ShopManager.GetInstance().WasBoughtOnce(product.id);
    }

    bool CheckCondition(int type, long min, long max)
    {
        PlayerData player = PlayerData.GetInstance();
        long value;
        switch (type)
        {
            case 0: value = player.gamesStarted; break;
            case 1: value = player.level; break;
            case 2: value = (long)PlayRecord.GetInstance().GetPlayTime(); break;
            case 3: value = player.GetTimeSinceAccountTime().Ticks / 10000000; break;
            case 4: value = PlayRecord.GetInstance().dailyZeroCount; break;
            case 5: return !player.adsRemoved;
            case 6: return player.adsRemoved;
            case 7: value = stageValue; break;
            case 8: value = player.money; break;
            default: return false;
        }
        return InRange(value, ScaleBound(type, min), ScaleBound(type, max));
    }

    // Hours and days to seconds, held to the 64-bit range.
    static long ScaleBound(int type, long bound)
    {
        long scale = type == 2 ? 3600 : type == 3 ? 86400 : 1;
        if (bound > long.MaxValue / scale)
            return long.MaxValue;
        if (bound < long.MinValue / scale)
            return long.MinValue;
        return bound * scale;
    }

    static bool InRange(long value, long low, long high)
    {
        return low <= value && value <= high;
    }

    void ShowNextDeal()
    {
        if (showQueue.Count == 0 || popup == null || popup.gameObject.activeSelf)
            return;
        HotDealInfo deal = showQueue.Dequeue();
        Debug.Log("hot deals: deal " + deal.Id + " offers product " + deal.ProductId + " (location " + deal.Location + ")");
        PanelManager.ShowPanel(popup);
        // Once open: an inactive object hears no message.
        popup.gameObject.SendMessage("SetProduct", deal.ProductId, SendMessageOptions.DontRequireReceiver);
        // The day first, so that the first showing of a new day is counted in that day.
        RefreshDay();
        showCounts[deal.Id] = GetShowCount(deal.Id) + 1;
        SaveShowCounts();
    }

    void RefreshDay()
    {
        int today = GameUtil.GetDayNumber();
        if (countsDay != today)
        {
            showCounts.Clear();
            countsDay = today;
        }
    }

    void SaveShowCounts()
    {
        RefreshDay();
        var list = new ArrayList();
        foreach (KeyValuePair<int, int> count in showCounts)
        {
            var entry = new Dictionary<string, object>();
            entry[IdKey] = count.Key;
            entry[CountKey] = count.Value;
            list.Add(entry);
        }
        PlayerPrefs.SetInt(DayPreference, countsDay);
        PlayerPrefs.SetString(CountsPreference, JsonCodec.Serialize(list));
    }

    // Counts saved on another day are dropped; a damaged text keeps the entries read before it.
    void LoadShowCounts()
    {
        showCounts.Clear();
        countsDay = PlayerPrefs.GetInt(DayPreference, 0);
        if (countsDay != GameUtil.GetDayNumber())
        {
            PlayerPrefs.SetString(CountsPreference, "");
            return;
        }
        string text = PlayerPrefs.GetString(CountsPreference, "");
        if (text.Length == 0)
            return;
        var list = JsonCodec.Parse(text) as IList;
        if (list == null)
        {
            Debug.LogError("HotDealManager: the saved show counts are no list: " + text);
            return;
        }
        foreach (object item in list)
        {
            var entry = item as IDictionary;
            if (entry == null || !(entry[IdKey] is IConvertible) || !(entry[CountKey] is IConvertible))
            {
                Debug.LogError("HotDealManager: a saved show count is no object of id and count: " + text);
                return;
            }
            try
            {
                showCounts[Convert.ToInt32(entry[IdKey])] = Convert.ToInt32(entry[CountKey]);
            }
            catch (Exception failure)
            {
                if (!(failure is FormatException || failure is OverflowException || failure is InvalidCastException))
                    throw;
                Debug.LogError("HotDealManager: a saved show count does not convert: " + text);
                return;
            }
        }
    }
}
