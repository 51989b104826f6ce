using KorvaEngine;

// Constants of the lane and the rules that turn table names into asset names.
public static class BowlingRules
{
    public static readonly float DefaultBallSize = 1.0f;
    public static readonly float EnlargedBallSize = 1.5f;
    // Where the lane's question box stands when the hurdle offers no place of its own.
    public static readonly Vector3 DefaultQuestionBoxPosition = new Vector3(0f, 0f, -15f);
    // Ids a screen tests for membership.
    // The emoticons of the in-game list offered in its restricted mode.
    public static readonly int[] AllowedEmoticons = { 0, 1, 2, 5, 8, 13, 21, 34 };
    public static readonly int[] ListedIds = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 };

    const string VariantTableSuffix = "_variants";
    const string ModelSeparator = "_";
    const string ResourceSuffix = "_res";
    const string ModelSuffix = "_model";

    public static string VariantTableName(string modelName)
    {
        return modelName + VariantTableSuffix;
    }

    public static string PinModelName(string modelName, int variant)
    {
        return modelName + ModelSeparator + variant.ToString(System.Globalization.CultureInfo.InvariantCulture);
    }

    public static string MakeResourceName(string name)
    {
        return name + ResourceSuffix;
    }

    public static string MakeIconName(string name)
    {
        return name + ResourceSuffix;
    }

    public static string MakeModelName(string name)
    {
        return name + ModelSuffix;
    }
}
