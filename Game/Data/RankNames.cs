// The twenty rank texts of the ranking screens, rank 1 first.
public static class RankNames
{
    public static readonly string[] Names =
    {
        "Champion", "Grand Master", "Master", "Diamond I", "Diamond II",
        "Platinum I", "Platinum II", "Platinum III", "Gold I", "Gold II",
        "Gold III", "Silver I", "Silver II", "Silver III", "Bronze I",
        "Bronze II", "Bronze III", "Iron I", "Iron II", "Rookie",
    };
}
