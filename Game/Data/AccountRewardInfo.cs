// An account reward of a reward type: what it gives and how often (limit 0: without limit).
public class AccountRewardInfo
{
    public int rewardType;
    public int goodsKind;
    public int goodsId;
    public int amount;
    public int limit;

    public AccountRewardInfo(int rewardType, int goodsKind, int goodsId, int amount, int limit)
    {
        this.rewardType = rewardType;
        this.goodsKind = goodsKind;
        this.goodsId = goodsId;
        this.amount = amount;
        this.limit = limit;
    }
}
