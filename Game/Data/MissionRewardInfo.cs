// The reward of a mission step (the step number is the id; the first completion is 1).
public class MissionRewardInfo
{
    public int Id;
    public int RewardKind;
    public int RewardExtra;
    public long Amount;

    public MissionRewardInfo(int id, int rewardKind, int rewardExtra, long amount)
    {
        Id = id;
        RewardKind = rewardKind;
        RewardExtra = rewardExtra;
        Amount = amount;
    }
}
