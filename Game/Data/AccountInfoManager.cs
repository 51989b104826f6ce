using System.Collections.Generic;
using KorvaEngine;

// The account tables: experience and rewards per level, and the seven grades as ranges of the
// player's money. Also the two default profile pictures and the small country flags.
public class AccountInfoManager
{
    public class LevelInfo
    {
        public int rowId;
        public int level;
        public int expNeeded;
        public int levelUpReward1;
        public int levelUpReward2;
        public int levelUpReward3;
        public int bonusMultiplier;

        public LevelInfo(int rowId, int level, int expNeeded, int levelUpReward1, int levelUpReward2,
                         int levelUpReward3, int bonusMultiplier)
        {
            this.rowId = rowId;
            this.level = level;
            this.expNeeded = expNeeded;
            this.levelUpReward1 = levelUpReward1;
            this.levelUpReward2 = levelUpReward2;
            this.levelUpReward3 = levelUpReward3;
            this.bonusMultiplier = bonusMultiplier;
        }
    }

    public class GradeInfo
    {
        public int rowId;
        public string name;
        public int grade;
        public long minBalance;
        public long maxBalance;
        public int gradeValue;

        public GradeInfo(int rowId, string name, int grade, long minBalance, long maxBalance, int gradeValue)
        {
            this.rowId = rowId;
            this.name = name;
            this.grade = grade;
            this.minBalance = minBalance;
            this.maxBalance = maxBalance;
            this.gradeValue = gradeValue;
        }
    }

    public const string DefaultPicturePath = "Pictures/DefaultProfile";
    public const string NoIdPicturePath = "Pictures/NoIdProfile";
    public const string FlagFolder = "Flags/";
    public const string DefaultFlagCode = "us";
    static readonly string[] sGradeIconNames =
    {
        "grade_icon_0", "grade_icon_1", "grade_icon_2", "grade_icon_3", "grade_icon_4", "grade_icon_5", "grade_icon_6",
    };
    const CommonDefine.UserGrade NoGrade = CommonDefine.UserGrade.Grade6;

    static AccountInfoManager sInstance;

    public Texture2D defaultPicture;
    public Texture2D noIdPicture;
    public Dictionary<int, LevelInfo> levels = new Dictionary<int, LevelInfo>();
    public Dictionary<CommonDefine.UserGrade, GradeInfo> grades = new Dictionary<CommonDefine.UserGrade, GradeInfo>();
    // The grade rows in the order they were read: the first whose range holds a balance wins.
    readonly List<GradeInfo> m_GradeOrder = new List<GradeInfo>();

    public static AccountInfoManager GetInstance()
    {
        if (sInstance == null)
            sInstance = new AccountInfoManager();
        return sInstance;
    }

    public const string LevelTableFile = "account_level.txt";
    public const string GradeTableFile = "account_grade.txt";

    public void LoadTables()
    {
        LoadLevelTable();
        LoadGradeTable();
        LoadPictures();
    }

    void LoadLevelTable()
    {
        levels.Clear();
        int rowId = 0, level = 0, exp = 0, reward1 = 0, reward2 = 0, reward3 = 0, bonus = 1;
        TableRows.ReadSkippingBadRows(LevelTableFile,
            () => { rowId = level = exp = reward1 = reward2 = reward3 = 0; bonus = 1; },
            (tag, value) =>
            {
                switch (tag)
                {
                    case "id": rowId = TableRows.Int(value); break;
                    case "level": level = TableRows.Int(value); break;
                    case "exp": exp = TableRows.Int(value); break;
                    case "reward1": reward1 = TableRows.Int(value); break;
                    case "reward2": reward2 = TableRows.Int(value); break;
                    case "reward3": reward3 = TableRows.Int(value); break;
                    case "bonus": bonus = TableRows.Int(value); break;
                }
            },
            () =>
            {
                if (levels.ContainsKey(level))
                    throw new TableRows.RowException("level " + level + " is listed twice");
                AddLevel(new LevelInfo(rowId, level, exp, reward1, reward2, reward3, bonus));
            });
    }

    void LoadGradeTable()
    {
        grades.Clear();
        m_GradeOrder.Clear();
        int rowId = 0, grade = -1, gradeValue = 0;
        long min = 0, max = 0;
        string name = "";
        TableRows.ReadSkippingBadRows(GradeTableFile,
            () => { rowId = 0; grade = -1; gradeValue = 0; min = max = 0; name = ""; },
            (tag, value) =>
            {
                switch (tag)
                {
                    case "id": rowId = TableRows.Int(value); break;
                    case "name": name = TextTable.GetInstance().GetText(value); break;
                    case "grade": grade = TableRows.Int(value); break;
                    case "min": min = TableRows.Long(value); break;
                    case "max": max = TableRows.Long(value); break;
                    case "value": gradeValue = TableRows.Int(value); break;
                }
            },
            () =>
            {
                // The grade names one of the seven icons and grade pictures the screens index by it.
                if (grade != -1 && (grade < 0 || grade > (int)NoGrade))
                    throw new TableRows.RowException("grade " + grade + " is not one of the grades 0 to 6");
                if (grade != -1 && grades.ContainsKey((CommonDefine.UserGrade)grade))
                    throw new TableRows.RowException("grade " + grade + " is listed twice");
                AddGrade(new GradeInfo(rowId, name, grade, min, max, gradeValue));
            });
    }

    public void AddLevel(LevelInfo row)
    {
        levels.Add(row.level, row);
    }

    // A row without a grade is not kept.
    public void AddGrade(GradeInfo row)
    {
        if (row.grade == -1)
            return;
        grades[(CommonDefine.UserGrade)row.grade] = row;
        m_GradeOrder.RemoveAll(kept => kept.grade == row.grade);
        m_GradeOrder.Add(row);
    }

    public void LoadPictures()
    {
        defaultPicture = Resources.Load(DefaultPicturePath) as Texture2D;
        noIdPicture = Resources.Load(NoIdPicturePath) as Texture2D;
        if (defaultPicture == null)
            Debug.LogWarning("No default profile picture at " + DefaultPicturePath);
    }

    // A picture of the resources by name (grade pictures, flags); the default profile picture when
    // the resources have none.
    public Texture LoadGradeAsset(string name)
    {
        Texture found = string.IsNullOrEmpty(name) ? null : Resources.Load(name, typeof(Texture)) as Texture;
        return found != null ? found : defaultPicture;
    }

    public CommonDefine.UserGrade GetGradeForMoney(long balance)
    {
        foreach (GradeInfo row in m_GradeOrder)
        {
            if (row.minBalance <= balance && balance <= row.maxBalance)
                return (CommonDefine.UserGrade)row.grade;
        }
        return NoGrade;
    }

    public string GetGradeName(CommonDefine.UserGrade grade)
    {
        GradeInfo row;
        return grades.TryGetValue(grade, out row) ? row.name : "";
    }

    public int GetGradeValue(CommonDefine.UserGrade grade)
    {
        GradeInfo row;
        return grades.TryGetValue(grade, out row) ? row.gradeValue : -1;
    }

    // The stage a grade opens: the grade row's value names it; 0 when the grade has no row.
    public int GetUnlockedStageId(int grade)
    {
        GradeInfo row;
        return grades.TryGetValue((CommonDefine.UserGrade)grade, out row) ? row.gradeValue : 0;
    }

    public long GetGradeMin(CommonDefine.UserGrade grade)
    {
        GradeInfo row;
        return grades.TryGetValue(grade, out row) ? row.minBalance : 0;
    }

    public long GetGradeMax(CommonDefine.UserGrade grade)
    {
        GradeInfo row;
        return grades.TryGetValue(grade, out row) ? row.maxBalance : 0;
    }

    // The bar position from 0 to 1 over the grades low..high, one even segment per grade. Two
    // grades with one minimum give the segment's start rather than a division by zero. A grade
    // with no grade above it in the table (its top one) has its segment end past its own maximum:
    // the missing grade's minimum of 0 ran the bar backwards as the balance grew.
    public float GetGradeProgress(long balance, CommonDefine.UserGrade lowGrade, CommonDefine.UserGrade highGrade)
    {
        int g = (int)GetGradeForMoney(balance);
        int next = System.Math.Min(g + 1, (int)NoGrade);
        if (g == (int)highGrade)
            return 1f;
        if (g < (int)lowGrade)
            return 0f;
        int n = (int)highGrade - (int)lowGrade;
        if (n <= 0)
            return 0f;
        long lo = GetGradeMin((CommonDefine.UserGrade)g);
        bool top = grades.ContainsKey((CommonDefine.UserGrade)g) && !grades.ContainsKey((CommonDefine.UserGrade)next);
        long hi = top ? GetGradeMax((CommonDefine.UserGrade)g) + 1 : GetGradeMin((CommonDefine.UserGrade)next);
        float f = hi == lo ? 0f : (float)(balance - lo) / (float)(hi - lo);
        return (1f / n) * f + (float)(g - (int)lowGrade) / n;
    }

    // Grades come from table rows and other players' records: one without an icon shows none.
    public static string GetGradeIconName(int index)
    {
        if (index >= 0 && index < sGradeIconNames.Length)
            return sGradeIconNames[index];
        Debug.LogWarning("grade " + index + " has no icon");
        return "";
    }

    public int GetLevelValue(int level)
    {
        LevelInfo row;
        return levels.TryGetValue(level, out row) ? row.expNeeded : 1;
    }

    // The experience at which a level begins: what the levels below it need, summed (a row's
    // own expNeeded is what that level needs to be done). 0 for a level the table lacks.
    public long GetLevelExperience(int level)
    {
        if (!levels.ContainsKey(level))
            return 0;
        long total = 0;
        foreach (KeyValuePair<int, LevelInfo> row in levels)
        {
            if (row.Key < level)
                total += row.Value.expNeeded;
        }
        return total;
    }

    public int GetLevelMultiplier(int level)
    {
        LevelInfo row;
        return levels.TryGetValue(level, out row) ? row.bonusMultiplier : 1;
    }

    public void GetLevelRewards(int level, out int a, out int b, out int c)
    {
        LevelInfo row;
        if (levels.TryGetValue(level, out row))
        {
            a = row.levelUpReward1;
            b = row.levelUpReward2;
            c = row.levelUpReward3;
        }
        else
        {
            a = b = c = 0;
        }
    }

    // The nearest level above this one whose row pays a level-up reward: its level, the kind of
    // the first amount it pays (0, 1 or 2 for the row's three amounts) and that amount. False when
    // no level above pays one.
    public bool FindLevelReward(int level, out int rewardLevel, out int kind, out long amount)
    {
        rewardLevel = 0;
        kind = -1;
        amount = 0;
        foreach (KeyValuePair<int, LevelInfo> row in levels)
        {
            if (row.Key <= level || (rewardLevel != 0 && row.Key >= rewardLevel))
                continue;
            int[] amounts = { row.Value.levelUpReward1, row.Value.levelUpReward2, row.Value.levelUpReward3 };
            for (int k = 0; k < amounts.Length; ++k)
            {
                if (amounts[k] > 0)
                {
                    rewardLevel = row.Key;
                    kind = k;
                    amount = amounts[k];
                    break;
                }
            }
        }
        return rewardLevel != 0;
    }

    // The first level above this one with a doubled bonus; 0 when a gap or the table's end comes first.
    public int FindNextBonusLevel(int level)
    {
        LevelInfo row;
        for (int next = level + 1; levels.TryGetValue(next, out row); ++next)
        {
            if ((float)row.bonusMultiplier > 1.999f)
                return next;
        }
        return 0;
    }

    // Whether a bonus level lies at most reach levels above this one. With none above (0 from
    // FindNextBonusLevel) the distance would come out negative and count as near: the result
    // screens would announce a bonus level that does not exist after every level-up.
    public bool IsBonusLevelNear(int level, int reach)
    {
        int next = FindNextBonusLevel(level);
        return next > 0 && next - level <= reach;
    }

    public static string MakeFlagPath(string code)
    {
        return FlagFolder + (code ?? "").ToLowerInvariant();
    }

    public static Texture2D LoadFlagTexture(string code)
    {
        Texture2D flag = Resources.Load(MakeFlagPath(code)) as Texture2D;
        if (flag == null)
            flag = Resources.Load(MakeFlagPath(DefaultFlagCode)) as Texture2D;
        return flag;
    }
}
