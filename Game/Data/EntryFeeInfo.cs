using System;
using System.Collections.Generic;

// One stage's entry fees by play count, and the range of counts the table covers.
public class EntryFeeInfo
{
    public readonly Dictionary<int, SingleStageEntryFeeInfo> fees = new Dictionary<int, SingleStageEntryFeeInfo>();
    public int smallestPlayCount = int.MaxValue;
    public int largestPlayCount;

    public void AddFee(int playCount, int count, long amount)
    {
        fees[playCount] = new SingleStageEntryFeeInfo { count = count, amount = amount };
        smallestPlayCount = Math.Min(smallestPlayCount, playCount);
        largestPlayCount = Math.Max(largestPlayCount, playCount);
    }

    // The fee of the play count held to the table's range; null when the range has a gap there.
    public SingleStageEntryFeeInfo Find(int playCount)
    {
        int clamped = Math.Max(smallestPlayCount, Math.Min(largestPlayCount, playCount));
        SingleStageEntryFeeInfo fee;
        return fees.TryGetValue(clamped, out fee) ? fee : null;
    }
}
