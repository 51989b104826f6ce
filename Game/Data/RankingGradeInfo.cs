// One grade of the ranking ladder; grade 1 is the best.
public class RankingGradeInfo
{
    public string name = "";
    public string icon = "";
    public short grade;
    public long pointLow;
    public long pointHigh;
    public int rewardKind;
    public int rewardId;
    public long rewardAmount;
}
