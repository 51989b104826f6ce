using System;
using System.Collections.Generic;

// The slot machine's icon and payout tables, the grading of a payout by its place in the
// machine's payout list, and the last result's win and grade. The outcome itself is the server's.
public class SlotMachineInfoManager
{
    public const string IconTableFile = "slot_icon_table.txt";
    public const string PayoutTableFile = "slot_payout_table.txt";
    const int Positions = 10;
    // The pictures of icon indices 1 to 6 (index 0 has its own).
    public static readonly string[] IconNames = { "slot_cherry", "slot_bell", "slot_bar", "slot_seven", "slot_pin", "slot_ball" };

    public class IconInfo
    {
        public int value1;
        public int value2;
        public int value3;
        public CommonDefine.SlotMachineTicketType ticketType;
        public int payout;
    }

    public class BonusInfo
    {
        // Payout values of the positions with a positive weight, in position order.
        public List<int> values = new List<int>();
        public int keyValue;
    }

    static SlotMachineInfoManager s_Instance;

    // Ticket types in the order their rows came, for the lookup by key value.
    readonly List<BonusInfo> m_PayoutOrder = new List<BonusInfo>();
    readonly Dictionary<int, BonusInfo> m_Payouts = new Dictionary<int, BonusInfo>();
    readonly Dictionary<int, IconInfo> m_Icons = new Dictionary<int, IconInfo>();
    readonly List<int> m_IconOrder = new List<int>();
    readonly Dictionary<int, int> m_LargestPayoutByTicket = new Dictionary<int, int>();
    readonly Dictionary<int, int> m_LargestIconPayoutByTicket = new Dictionary<int, int>();
    // Ticket type -> its rate (the two rate fields of its payout row multiplied).
    readonly Dictionary<int, long> m_Rates = new Dictionary<int, long>();
    int m_SmallestKeyValue = 10000;
    int m_LargestPayoutValue = 1;
    int m_LargestIconPayout;
    int m_LastWin;
    int m_LastKind;
    int m_LastGrade;

    // The chips refill the refill popup offers for an invitation: its amount and its kind (1 or 2,
    // which choose the invitation's texts). No table or message of the game gives them yet.
    public int RefillAmount { get; set; }
    public int RefillKind { get; set; }

    public static SlotMachineInfoManager GetInstance()
    {
        if (s_Instance == null)
            s_Instance = new SlotMachineInfoManager();
        return s_Instance;
    }

    // A row that does not convert, or repeats an icon id or ticket type (the first stays), is
    // left out and reported.
    public void LoadTables()
    {
        m_Payouts.Clear();
        m_PayoutOrder.Clear();
        m_Icons.Clear();
        m_IconOrder.Clear();
        m_LargestPayoutByTicket.Clear();
        m_LargestIconPayoutByTicket.Clear();
        m_Rates.Clear();
        m_SmallestKeyValue = 10000;
        m_LargestPayoutValue = 1;
        m_LargestIconPayout = 0;
        ReadIconTable();
        ReadPayoutTable();
    }

    void ReadIconTable()
    {
        int id = 0;
        IconInfo row = null;
        TableRows.ReadSkippingBadRows(IconTableFile,
            () => { id = 0; row = new IconInfo(); },
            (tag, value) =>
            {
                switch (tag)
                {
                    case "id": id = TableRows.Int(value); break;
                    case "ticket": row.ticketType = (CommonDefine.SlotMachineTicketType)TableRows.Int(value); break;
                    case "value1": row.value1 = TableRows.Int(value); break;
                    case "value2": row.value2 = TableRows.Int(value); break;
                    case "value3": row.value3 = TableRows.Int(value); break;
                    case "payout": row.payout = TableRows.Int(value); break;
                }
            },
            () =>
            {
                if (m_Icons.ContainsKey(id))
                    throw new TableRows.RowException("icon " + id + " is listed twice");
                m_LargestIconPayout = Math.Max(m_LargestIconPayout, row.payout);
                int ticket = (int)row.ticketType, largest;
                m_LargestIconPayoutByTicket[ticket] = m_LargestIconPayoutByTicket.TryGetValue(ticket, out largest) ? Math.Max(largest, row.payout) : row.payout;
                m_Icons.Add(id, row);
                m_IconOrder.Add(id);
            });
    }

    void ReadPayoutTable()
    {
        int ticket = 0;
        BonusInfo row = null;
        var pays = new int[Positions];
        var weights = new int[Positions];
        long rate = 0, rateFactor = 0;
        TableRows.ReadSkippingBadRows(PayoutTableFile,
            () =>
            {
                ticket = 0;
                rate = 0;
                rateFactor = 0;
                row = new BonusInfo();
                Array.Clear(pays, 0, Positions);
                Array.Clear(weights, 0, Positions);
            },
            (tag, value) =>
            {
                if (tag == "ticket")
                    ticket = TableRows.Int(value);
                else if (tag == "key")
                    row.keyValue = TableRows.Int(value);
                else if (tag == "rate")
                    rate = TableRows.Int(value);
                else if (tag == "rate_factor")
                    rateFactor = TableRows.Int(value);
                else if (PositionOf(tag, "pay") > 0)
                    pays[PositionOf(tag, "pay") - 1] = TableRows.Int(value);
                else if (PositionOf(tag, "weight") > 0)
                    weights[PositionOf(tag, "weight") - 1] = TableRows.Int(value);
            },
            () =>
            {
                if (m_Payouts.ContainsKey(ticket))
                    throw new TableRows.RowException("ticket type " + ticket + " is listed twice");
                if (row.keyValue > 0)
                    m_SmallestKeyValue = Math.Min(m_SmallestKeyValue, row.keyValue);
                int rowLargest = 0;
                for (int i = 0; i < Positions; ++i)
                {
                    if (weights[i] > 0)
                    {
                        row.values.Add(pays[i]);
                        rowLargest = Math.Max(rowLargest, pays[i]);
                    }
                }
                m_LargestPayoutValue = Math.Max(m_LargestPayoutValue, rowLargest);
                // The running largest over all rows so far, as the screens show it.
                int largest;
                m_LargestPayoutByTicket[ticket] = m_LargestPayoutByTicket.TryGetValue(ticket, out largest) ? Math.Max(largest, m_LargestPayoutValue) : m_LargestPayoutValue;
                m_Payouts.Add(ticket, row);
                m_PayoutOrder.Add(row);
                m_Rates.Add(ticket, rate * rateFactor);
            });
    }

    // 1 to 10 for "pay1" .. "pay10" (with that prefix), else 0.
    static int PositionOf(string tag, string prefix)
    {
        if (!tag.StartsWith(prefix, StringComparison.Ordinal))
            return 0;
        int position;
        if (!int.TryParse(tag.Substring(prefix.Length), System.Globalization.NumberStyles.None, System.Globalization.CultureInfo.InvariantCulture, out position))
            return 0;
        return position >= 1 && position <= Positions ? position : 0;
    }

    public int GetTicketValue(CommonDefine.SlotMachineTicketType ticket)
    {
        BonusInfo row;
        return m_Payouts.TryGetValue((int)ticket, out row) ? row.keyValue : 0;
    }

    // The ticket type's rate in millionths; 0 for a type without a row.
    public long GetRate(CommonDefine.SlotMachineTicketType ticket)
    {
        long rate;
        return m_Rates.TryGetValue((int)ticket, out rate) ? rate : 0;
    }

    // The machine's unit (the config table's), shown by the roller before it rolls and multiplying
    // the paytable's payouts.
    public int GetBaseValue() { return GameConfig.GetInstance().SlotBaseValue; }

    public BonusInfo FindBonusByKey(int keyValue)
    {
        return m_PayoutOrder.Find(row => row.keyValue == keyValue);
    }

    public int[] GetPayoutValues(int keyValue)
    {
        BonusInfo row = FindBonusByKey(keyValue);
        return row != null ? row.values.ToArray() : new[] { 1 };
    }

    // 2 from SlotGradeHigh's place in the payout list, 1 from SlotGradeLow's, else 0.
    public int Evaluate(int keyValue, int payout)
    {
        BonusInfo row = FindBonusByKey(keyValue);
        int position = row != null ? Math.Max(0, row.values.IndexOf(payout)) : 0;
        GameConfig config = GameConfig.GetInstance();
        if (position >= config.SlotGradeHigh)
            return 2;
        return position >= config.SlotGradeLow ? 1 : 0;
    }

    public int[] GetIconIds() { return m_IconOrder.ToArray(); }

    public int GetIconTicketType(int id)
    {
        IconInfo icon;
        return m_Icons.TryGetValue(id, out icon) ? (int)icon.ticketType : -1;
    }

    public int[] GetIconValues(int id)
    {
        IconInfo icon;
        return m_Icons.TryGetValue(id, out icon) ? new[] { icon.value1, icon.value2, icon.value3 } : new int[3];
    }

    public int GetIconPayout(int id)
    {
        IconInfo icon;
        return m_Icons.TryGetValue(id, out icon) ? icon.payout : 0;
    }

    public int GetMaxWin(CommonDefine.SlotMachineTicketType ticket)
    {
        int payout, icon;
        if (!m_LargestPayoutByTicket.TryGetValue((int)ticket, out payout) || !m_LargestIconPayoutByTicket.TryGetValue((int)ticket, out icon))
            return 0;
        return payout * icon;
    }

    public int GetSmallestKeyValue() { return m_SmallestKeyValue; }
    public int GetLargestPayoutValue() { return m_LargestPayoutValue; }
    public int GetLargestIconPayout() { return m_LargestIconPayout; }
    public int GetLargestWin() { return m_LargestIconPayout * m_LargestPayoutValue; }
    public int GetLastWin() { return m_LastWin; }
    public void SetLastWin(int win) { m_LastWin = win; }
    // The kind (Evaluate) and the prize of the last spin the slot machine showed.
    public int GetLastKind() { return m_LastKind; }
    public void SetLastResult(int kind, int prize)
    {
        m_LastKind = kind;
        m_LastWin = prize;
    }
    public int GetLastGrade() { return m_LastGrade; }
    public void SetLastGrade(int grade) { m_LastGrade = grade; }
}
