// One hot deal: a shop product pushed at the player in a popup when up to two conditions on the
// player's record hold, at one of three moments, with a priority and a daily limit.
public class HotDealInfo
{
    public readonly int Id;
    public readonly int ProductId;
    public readonly int ConditionType;
    public readonly long ConditionMin;
    public readonly long ConditionMax;
    public readonly bool SkipFirstRangeCheck;
    public readonly int SecondConditionType;
    public readonly long SecondConditionMin;
    public readonly long SecondConditionMax;
    public readonly bool SkipSecondRangeCheck;
    // One satisfied condition is enough.
    public readonly bool EitherCondition;
    public readonly int Priority;
    // CommonDefine.HotDealShowLocation: 0 lobby entry, 1 after a result, 2 stage selection.
    public readonly int Location;
    // Showings a day; 0 no limit.
    public readonly int DailyLimit;
    public readonly bool Enabled;

    public HotDealInfo(int id, int productId, int conditionType, long conditionMin, long conditionMax, bool skipFirstRangeCheck,
                       int secondConditionType, long secondConditionMin, long secondConditionMax, bool skipSecondRangeCheck,
                       bool eitherCondition, int priority, int location, int dailyLimit, bool enabled)
    {
        Id = id;
        ProductId = productId;
        ConditionType = conditionType;
        ConditionMin = conditionMin;
        ConditionMax = conditionMax;
        SkipFirstRangeCheck = skipFirstRangeCheck;
        SecondConditionType = secondConditionType;
        SecondConditionMin = secondConditionMin;
        SecondConditionMax = secondConditionMax;
        SkipSecondRangeCheck = skipSecondRangeCheck;
        EitherCondition = eitherCondition;
        Priority = priority;
        Location = location;
        DailyLimit = dailyLimit;
        Enabled = enabled;
    }
}
