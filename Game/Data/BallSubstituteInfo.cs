// What a reward gives instead of a ball when it names the ball with amount 0.
public class BallSubstituteInfo
{
    public int ballId;
    public int goodsKind;
    public int amount;

    public BallSubstituteInfo(int ballId, int goodsKind, int amount)
    {
        this.ballId = ballId;
        this.goodsKind = goodsKind;
        this.amount = amount;
    }
}
