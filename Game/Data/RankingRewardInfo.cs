// One row of a ranking reward table: the reward of a band of ranks within a grade (rank from 1
// opens a grade's band, 0 is the grade's base reward).
public class RankingRewardInfo
{
    public int grade;
    public long rankFrom;
    public long rankTo;
    // 1 to 5 by the kind's name, 0 for another name.
    public int rewardKind;
    public int rewardId;
    public long rewardAmount;
}
