using System;
using System.Collections.Generic;

// The game's tunable constants, published by the server as the configuration table, and the
// per-language notice addresses. Until the tables are loaded every constant has its default.
// Readers ask the instance each time rather than keeping copies, so a reload reaches them.
public class GameConfig
{
    public const string ConstantsTableFile = "config_table.txt";
    public const string AddressTableFile = "address_table.txt";

    static GameConfig sInstance;

    // Account rewards can be received, and achievements whose row asks for no notice of its own
    // announced (RewardsEnabled).
    public bool rewardSwitch;
    // Games over which the play record averages a score.
    public int averageWindow = 10;
    public int dailyInviteLimit = 30;
    // currency0 per roulette spin (LotteryDrawCost).
    public int rouletteDivisor = 5;
    // currency2 per slot-machine play.
    public int slotPointsPerPlay = 1;
    // The connection keeper's reconnect time limit (ServerReconnectSeconds). Unlike the other
    // constants it does not start at 0, so that a connection made before the tables can reconnect.
    public int reconnectSeconds = 30;
    // The free-chips timer restarted by the server (EventTimerSeconds).
    public float timerSeconds;

    public float MaxThrowSeconds { get; private set; }
    public float TurnTimeSeconds { get; private set; }
    public float MatchCountdownSeconds { get; private set; }
    public float EventTimerSeconds { get { return timerSeconds; } }
    public long RewardAmountA { get; private set; }
    public int IntSettingA { get; private set; }
    public long RewardAmountB { get; private set; }
    public long RewardAmountC { get; private set; }
    public int SlotGradeLow { get; private set; }
    public int SlotGradeHigh { get; private set; }
    // The slot machine's unit: the multiplier shown before a roll and what a paytable payout counts in.
    public int SlotBaseValue { get; private set; }
    public int IntSettingB { get; private set; }
    public float InviteLifetimeSeconds { get; private set; }
    public int ServerReconnectSeconds { get { return reconnectSeconds; } }
    public int IntSettingC { get; private set; }
    // The stage a direct start selects, and the tutorial stage: the in-game guides and hint lines
    // of a player's first game show on it.
    public int FirstStageId { get; private set; }
    public bool ScreenFlagA { get; private set; }
    public int ItemCountThreshold { get; private set; }
    public bool RewardsEnabled { get { return rewardSwitch; } }
    public bool VideoRewardsEnabled { get; private set; }
    // The rewards of types 11 and 12 show their popup even while RewardsEnabled is off.
    public bool ExtraRewardsEnabled { get; private set; }
    // The offer after a lost match shows while fewer offers of its kind were bought.
    public int LossOfferLimit { get; private set; }
    // Offers the in-game versus panel's second item slot.
    public bool ScreenFlagB { get; private set; }
    public int IntSettingD { get; private set; }
    // The price of in-game item 100, the special item.
    public int Item100Value { get; private set; }
    // The special item is offered while a game has used it fewer times than A, and only once the
    // current thrower's frame number has reached B.
    public int PlayerThresholdA { get; private set; }
    public int PlayerThresholdB { get; private set; }
    public int LotteryDrawCost { get { return rouletteDivisor; } }
    public int IdleFriendDays { get; private set; }
    public int FriendGiftCooldownDays { get; private set; }
    // The restart of the server-side timer bought with currency type 0: its price and the two
    // amounts the timer popup shows.
    public long TimerPrice { get; private set; }
    public long TimerValueA { get; private set; }
    public long TimerValueB { get; private set; }

    // Language name -> notice address.
    readonly Dictionary<string, string> m_Addresses = new Dictionary<string, string>();
    // The table's key names in the order they are tested, with how each stores its value.
    readonly KeyValuePair<string, Action<string>>[] m_Setters;

    GameConfig()
    {
        IntSettingC = 1;
        SlotBaseValue = 1;
        FirstStageId = 1;
        Item100Value = 5;
        PlayerThresholdA = 1;
        PlayerThresholdB = 2;
        IdleFriendDays = 15;
        FriendGiftCooldownDays = 30;
        m_Setters = new[]
        {
            Setter("MaxThrowSeconds", v => MaxThrowSeconds = Milliseconds(v)),
            Setter("TurnTimeSeconds", v => TurnTimeSeconds = Milliseconds(v)),
            Setter("MatchCountdownSeconds", v => MatchCountdownSeconds = Milliseconds(v)),
            Setter("EventTimerSeconds", v => timerSeconds = Milliseconds(v)),
            Setter("RewardAmountA", v => RewardAmountA = TableRows.Int(v)),
            Setter("IntSettingA", v => IntSettingA = TableRows.Int(v)),
            Setter("RewardAmountB", v => RewardAmountB = TableRows.Int(v)),
            Setter("RewardAmountC", v => RewardAmountC = TableRows.Int(v)),
            Setter("SlotGradeLow", v => SlotGradeLow = TableRows.Int(v)),
            Setter("SlotGradeHigh", v => SlotGradeHigh = TableRows.Int(v)),
            Setter("SlotBaseValue", v => SlotBaseValue = TableRows.Int(v)),
            Setter("IntSettingB", v => IntSettingB = TableRows.Int(v)),
            Setter("InviteLifetimeSeconds", v => InviteLifetimeSeconds = TableRows.Int(v)),
            Setter("ServerReconnectSeconds", v => reconnectSeconds = TableRows.Int(v)),
            Setter("IntSettingC", v => IntSettingC = TableRows.Int(v)),
            Setter("FirstStageId", v => FirstStageId = TableRows.Int(v)),
            Setter("ScreenFlagA", v => ScreenFlagA = TableRows.Bool(v)),
            Setter("ItemCountThreshold", v => ItemCountThreshold = TableRows.Int(v)),
            Setter("RewardsEnabled", v => rewardSwitch = DisplayUtil.ListHasOne(v)),
            Setter("VideoRewardsEnabled", v => VideoRewardsEnabled = DisplayUtil.ListHasOne(v)),
            Setter("ExtraRewardsEnabled", v => ExtraRewardsEnabled = DisplayUtil.ListHasOne(v)),
            Setter("LossOfferLimit", v => LossOfferLimit = TableRows.Int(v)),
            Setter("ScreenFlagB", v => ScreenFlagB = TableRows.Bool(v)),
            Setter("IntSettingD", v => IntSettingD = TableRows.Int(v)),
            Setter("Item100Value", v => Item100Value = TableRows.Int(v)),
            Setter("PlayerThresholdA", v => PlayerThresholdA = TableRows.Int(v)),
            Setter("PlayerThresholdB", v => PlayerThresholdB = TableRows.Int(v)),
            Setter("LotteryDrawCost", v => rouletteDivisor = TableRows.Int(v)),
            Setter("IdleFriendDays", v => IdleFriendDays = TableRows.Int(v)),
            Setter("FriendGiftCooldownDays", v => FriendGiftCooldownDays = TableRows.Int(v)),
            Setter("TimerPrice", v => TimerPrice = TableRows.Long(v)),
            Setter("TimerValueA", v => TimerValueA = TableRows.Long(v)),
            Setter("TimerValueB", v => TimerValueB = TableRows.Long(v)),
        };
    }

    static KeyValuePair<string, Action<string>> Setter(string key, Action<string> store)
    {
        return new KeyValuePair<string, Action<string>>(key, store);
    }

    static float Milliseconds(string value)
    {
        return (float)TableRows.Double(value) / 1000f;
    }

    public static GameConfig GetInstance()
    {
        if (sInstance == null)
            sInstance = new GameConfig();
        return sInstance;
    }

    // The constants, then the addresses, from the cached tables. A row whose value does not
    // convert is reported and left out; its setting keeps its earlier value.
    public void LoadAll()
    {
        LoadConstants();
        LoadAddresses();
    }

    public void LoadConstants()
    {
        string key = "", value = "";
        TableRows.ReadSkippingBadRows(ConstantsTableFile,
            () => { key = value = ""; },
            (tag, text) =>
            {
                if (tag == "key")
                    key = text;
                else if (tag == "value")
                    value = text;
            },
            () =>
            {
                try
                {
                    Set(key, value);
                }
                catch (FormatException failure)
                {
                    throw new TableRows.RowException("value \"" + value + "\" of " + key + ": " + failure.Message);
                }
                catch (OverflowException failure)
                {
                    throw new TableRows.RowException("value \"" + value + "\" of " + key + ": " + failure.Message);
                }
            });
    }

    // Stores the value under the first setting of that key name; an unknown key is ignored.
    public void Set(string key, string value)
    {
        foreach (KeyValuePair<string, Action<string>> setter in m_Setters)
        {
            if (setter.Key == key)
            {
                setter.Value(value ?? "");
                return;
            }
        }
    }

    public void LoadAddresses()
    {
        m_Addresses.Clear();
        string language = "", address = "";
        TableRows.ReadSkippingBadRows(AddressTableFile,
            () => { language = address = ""; },
            (tag, text) =>
            {
                if (tag == "language")
                    language = text;
                else if (tag == "address")
                    address = text;
            },
            () => m_Addresses[language] = address);
    }

    // The address of the localization's current language, else the default language's, else "".
    public string GetLocalizedAddress()
    {
        return GetAddressFor(Localization.instance.currentLanguage);
    }

    public string GetAddressFor(string language)
    {
        string address;
        if (language != null && m_Addresses.TryGetValue(language, out address))
            return address;
        if (m_Addresses.TryGetValue(UILiterals.DefaultLanguage, out address))
            return address;
        return "";
    }

    // The title's name for GetLocalizedAddress.
    public string GetNoticeListAddress()
    {
        return GetLocalizedAddress();
    }

}
