using KorvaEngine;

// The reward for inviting friends through the social network.
public class InviteRewardView : RewardKindView
{
    public const CommonDefine.RewardType RewardType = (CommonDefine.RewardType)2;

    void Start()
    {
        ShowReward(RewardType);
    }

    public void Refresh()
    {
        ShowReward(RewardType);
    }
}
