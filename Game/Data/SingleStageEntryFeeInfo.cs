// A stage's entry fee at one play count.
public class SingleStageEntryFeeInfo
{
    public int count = 1;
    public long amount;
}
