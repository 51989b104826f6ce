// One step of a periodic reward, claimed after its waiting days.
public class AccountPeriodicRewardInfo
{
    public int periodicType;
    public int waitDays;
    public int step;
    public int goodsKind;
    public int goodsId;
    public int amount;

    public AccountPeriodicRewardInfo(int periodicType, int waitDays, int step, int goodsKind, int goodsId, int amount)
    {
        this.periodicType = periodicType;
        this.waitDays = waitDays;
        this.step = step;
        this.goodsKind = goodsKind;
        this.goodsId = goodsId;
        this.amount = amount;
    }
}
