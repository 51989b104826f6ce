using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;

// The columns of every data table the game reads, each with its kind, and the strict reading of
// a table's text against them. The set's files carry no size or checksum of their own (the
// version reply names URLs only), so a damaged table is told from a good one by its form: the
// outer tag it opens ("<Table>") must close, every record must close, every field must be one of its table's
// columns, closed by its own name, and hold a value of the column's kind. A bit flipped in a tag,
// a bracket or a digit fails that; one flipped inside a text value cannot be seen.
public static class TableColumns
{
    public enum Kind { Text, Int, Long, Short, Number }

    const string RecordTag = TagReader.RecordTag;

    static Dictionary<string, Dictionary<string, Kind>> s_Tables;

    // Columns as "name:kind" words; "name1-N:kind" stands for name1 to nameN.
    static readonly string[,] Definitions =
    {
        { TextTable.TableFile, "id:text" },
        { RandomTextTable.TableFile, "key:text" },
        { RandomTable.TableFile, "kind:text value1:int value2:int" },
        { RankManager.RewardTableType0, "grade:short rankFrom:long rankTo:long rewardKind:text rewardId:int rewardAmount:long" },
        { RankManager.RewardTableType1, "grade:short rankFrom:long rankTo:long rewardKind:text rewardId:int rewardAmount:long" },
        { RankManager.GradeTable, "grade:short nameId:text icon:text low:long high:long rewardKind:text rewardId:int rewardAmount:long" },
        { HotDealManager.TableFile, "id:int productId:int conditionType:int conditionMin:long conditionMax:long " +
                                    "skipFirstRangeCheck:int secondConditionType:int secondConditionMin:long " +
                                    "secondConditionMax:long skipSecondRangeCheck:int eitherCondition:int priority:int " +
                                    "location:int dailyLimit:int enabled:int" },
        { QuestionBoxTable.TableFile, "id:int value1:int value2:int amount:long" },
        { SlotMachineInfoManager.IconTableFile, "id:int ticket:int value1:int value2:int value3:int payout:int" },
        { SlotMachineInfoManager.PayoutTableFile, "ticket:int key:int rate:int rate_factor:int pay1-10:int weight1-10:int" },
        { BallInfoManager.BallTableFile, "id:int image:text name:text model:text substituteKind:int substituteAmount:int " +
                                         "minPower:number maxPower:number leftGain:number rightGain:number mass:number " +
                                         "loft:number description:text" },
        { BallInfoManager.PinTableFile, "id:int image:text name:text model:text description:text" },
        { BundleDownloader.TableFile, "name:text enabled:int location:text version:int" },
        { AchievementInfoManager.KindTableFile, "id:text kind:int" },
        { AchievementInfoManager.AchievementTableFile, "id:text kind:text goal:int rewardKind:int rewardAmount:int " +
                                                       "rewardExtra:int name:text description:text order:int flagA:int " +
                                                       "textKey:text announce:int rewardNotice:text" },
        { ShopInfoManager.ProductTableFile, "text1:text storeId:text text2:text text3:text text4:text id:int type:int " +
                                            "package:int repeatable:int saleKind:int saleHours:number reference:number " +
                                            "price:number number:number flag1:int order:int onSale:int new:int enable:text" },
        { ShopInfoManager.PackageTableFile, "package:int itemType:int itemId:int value:long amount:long last:int" },
        { ShopInfoManager.BallOfferTableFile, "name:text id:int ballId:int level:int currencyBelow:int priceBelow:int " +
                                              "currencyFrom:int priceFrom:int order:int onSale:int new:int" },
        { ShopInfoManager.PinOfferTableFile, "name:text id:int pinSetId:int currency:int price:int onSale:int order:int new:int" },
        { ShopInfoManager.ItemValueTableFile, "id:int itemKey:int value1:int value2:int" },
        { ShopInfoManager.RefillTableFile, "id:int lower:long upper:long offer:int" },
        { MissionManager.MissionTableFile, "id:int param:int target:text marked:int text:text showProgress:int" },
        { MissionManager.RewardTableFile, "id:int goodsKind:int extra:int amount:long" },
        { GameConfig.ConstantsTableFile, "key:text value:text" },
        { GameConfig.AddressTableFile, "language:text address:text" },
        { StageInfoManager.StageTableFile, "nameId:text scenery:text text2:text id:int kind:int value1:int " +
                                           "requiredBalance:int amount2:int factor:int lowestLevel:int highestLevel:int " +
                                           "duration:int value3:int flag1:int flag2:int flag3:int" },
        { StageInfoManager.EntryFeeTableFile, "stage:int playCount:int count:int amount:long" },
        { StageInfoManager.ModeTableFile, "stage:int mode1-7:int" },
        { HurdleInfoManager.TableFile, "id:int type:int rack:int pins:int log:int" },
        { AccountRewardManager.RewardTableFile, "type:int goodsKind:int goodsId:int amount:int limit:int" },
        { AccountRewardManager.PeriodicTableFile, "id:int type:int waitDays:int step:int goodsKind:int goodsId:int amount:int" },
        { AccountInfoManager.LevelTableFile, "id:int level:int exp:int reward1:int reward2:int reward3:int bonus:int" },
        { AccountInfoManager.GradeTableFile, "id:int name:text grade:int min:long max:long value:int" },
    };

    static Dictionary<string, Dictionary<string, Kind>> Tables()
    {
        if (s_Tables != null)
            return s_Tables;
        var tables = new Dictionary<string, Dictionary<string, Kind>>();
        for (int i = 0; i < Definitions.GetLength(0); ++i)
        {
            var columns = new Dictionary<string, Kind>();
            foreach (string word in Definitions[i, 1].Split(' '))
                AddColumns(columns, word);
            tables[Definitions[i, 0]] = columns;
        }
        // The two text tables have a column per language.
        foreach (string language in TextTable.LanguageNames)
        {
            tables[TextTable.TableFile][language] = Kind.Text;
            tables[RandomTextTable.TableFile][language] = Kind.Text;
        }
        s_Tables = tables;
        return tables;
    }

    static void AddColumns(Dictionary<string, Kind> columns, string word)
    {
        int colon = word.IndexOf(':');
        string name = word.Substring(0, colon);
        Kind kind = (Kind)Enum.Parse(typeof(Kind), word.Substring(colon + 1), true);
        int dash = name.IndexOf('-');
        if (dash < 0)
        {
            columns[name] = kind;
            return;
        }
        string left = name.Substring(0, dash);
        int first = left.Length;
        while (first > 0 && char.IsDigit(left[first - 1]))
            --first;
        string stem = left.Substring(0, first);
        int from = int.Parse(left.Substring(first), CultureInfo.InvariantCulture);
        int to = int.Parse(name.Substring(dash + 1), CultureInfo.InvariantCulture);
        for (int n = from; n <= to; ++n)
            columns[stem + n.ToString(CultureInfo.InvariantCulture)] = kind;
    }

    // Null when the text reads as a table of the file's columns, else where and why it does not.
    // A file of no known table is not checked.
    public static string Check(string fileName, string text)
    {
        Dictionary<string, Kind> columns;
        if (fileName == null || !Tables().TryGetValue(fileName, out columns))
            return null;
        return new Scanner(text ?? "", columns).Run();
    }

    sealed class Scanner
    {
        readonly string m_Text;
        readonly Dictionary<string, Kind> m_Columns;
        int m_At;
        int m_Record;

        public Scanner(string text, Dictionary<string, Kind> columns)
        {
            m_Text = text;
            m_Columns = columns;
        }

        public string Run()
        {
            SkipSpace();
            // The records may stand inside one outer tag of any name (the server's "Table"), which
            // must then close.
            string wrapper = OuterTag();
            while (true)
            {
                SkipSpace();
                if (m_At == m_Text.Length)
                    return wrapper != null ? "cut short after record " + m_Record + ": the table is not closed" : null;
                if (wrapper != null && Take("</" + wrapper + ">"))
                {
                    SkipSpace();
                    return m_At == m_Text.Length ? null : "text after the table's end at offset " + m_At;
                }
                if (!Take("<" + RecordTag + ">"))
                    return "after record " + m_Record + ": " + Describe() + " where a record starts";
                ++m_Record;
                string problem = Record();
                if (problem != null)
                    return "record " + m_Record + ": " + problem;
            }
        }

        string OuterTag()
        {
            if (m_At >= m_Text.Length || m_Text[m_At] != '<')
                return null;
            int close = m_Text.IndexOf('>', m_At);
            if (close < 0)
                return null;
            string name = m_Text.Substring(m_At + 1, close - m_At - 1);
            if (name == RecordTag || name.Length == 0 || name[0] == '/' || name.IndexOf('<') >= 0)
                return null;
            m_At = close + 1;
            return name;
        }

        string Record()
        {
            while (true)
            {
                SkipSpace();
                if (m_At == m_Text.Length)
                    return "cut short: the record is not closed";
                if (Take("</" + RecordTag + ">"))
                    return null;
                if (m_Text[m_At] != '<')
                    return Describe() + " between fields";
                int close = m_Text.IndexOf('>', m_At);
                if (close < 0)
                    return "cut short in a tag";
                string name = m_Text.Substring(m_At + 1, close - m_At - 1);
                Kind kind;
                if (!m_Columns.TryGetValue(name, out kind))
                    return "field \"" + Printable(name) + "\" is no column of the table";
                int end = m_Text.IndexOf('<', close + 1);
                if (end < 0)
                    return "cut short in field " + name;
                string value = m_Text.Substring(close + 1, end - close - 1).Trim();
                m_At = end;
                if (!Take("</" + name + ">"))
                    return "field " + name + " is not closed by its own name (" + Describe() + ")";
                if (!IsOfKind(value, kind))
                    return "field " + name + " \"" + Printable(value) + "\" is not " + KindName(kind);
            }
        }

        bool Take(string token)
        {
            if (m_At + token.Length > m_Text.Length || string.CompareOrdinal(m_Text, m_At, token, 0, token.Length) != 0)
                return false;
            m_At += token.Length;
            return true;
        }

        void SkipSpace()
        {
            while (m_At < m_Text.Length && char.IsWhiteSpace(m_Text[m_At]))
                ++m_At;
        }

        string Describe()
        {
            int length = Math.Min(12, m_Text.Length - m_At);
            return "\"" + Printable(m_Text.Substring(m_At, length)) + "\" at offset " + m_At;
        }
    }

    static bool IsOfKind(string value, Kind kind)
    {
        CultureInfo invariant = CultureInfo.InvariantCulture;
        switch (kind)
        {
            case Kind.Int: { int v; return int.TryParse(value, NumberStyles.Integer, invariant, out v); }
            case Kind.Long: { long v; return long.TryParse(value, NumberStyles.Integer, invariant, out v); }
            case Kind.Short: { short v; return short.TryParse(value, NumberStyles.Integer, invariant, out v); }
            case Kind.Number:
            {
                double v;
                return double.TryParse(value, NumberStyles.Float, invariant, out v) && !double.IsNaN(v) && !double.IsInfinity(v);
            }
            default: return true;
        }
    }

    static string KindName(Kind kind)
    {
        switch (kind)
        {
            case Kind.Int: return "a 32-bit whole number";
            case Kind.Long: return "a 64-bit whole number";
            case Kind.Short: return "a 16-bit whole number";
            case Kind.Number: return "a number";
            default: return "a text";
        }
    }

    // Control characters of a damaged text shown as escapes, so that the log line stays one line.
    static string Printable(string text)
    {
        var builder = new StringBuilder(text.Length);
        foreach (char c in text)
        {
            if (c < ' ' || c == 0x7f)
                builder.Append("\\x").Append(((int)c).ToString("x2", CultureInfo.InvariantCulture));
            else
                builder.Append(c);
        }
        return builder.ToString();
    }
}
