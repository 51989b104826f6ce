using KorvaEngine;

// The reward for linking the social account, with the record's linked flag shown by one of two
// objects.
public class SocialRewardView : RewardKindView
{
    public GameObject flagSetObject;
    public GameObject flagClearObject;

    public const CommonDefine.RewardType RewardType = (CommonDefine.RewardType)1;

    void Start()
    {
        bool flag = PlayerData.GetInstance().socialLinked;
        if (flagSetObject != null)
            flagSetObject.SetActive(flag);
        if (flagClearObject != null)
            flagClearObject.SetActive(!flag);
        ShowReward(RewardType);
    }
}
