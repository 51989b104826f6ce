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

    // The fee of the play count held to the table's range. A count the table skips takes the
    // row of the nearest smaller count, so a gap never makes a stage free or unpayable.
    public SingleStageEntryFeeInfo Find(int playCount)
    {
        if (fees.Count == 0)
            return null;
        int clamped = Math.Max(smallestPlayCount, Math.Min(largestPlayCount, playCount));
        SingleStageEntryFeeInfo fee;
        if (fees.TryGetValue(clamped, out fee))
            return fee;
        int nearest = smallestPlayCount;
        foreach (int count in fees.Keys)
        {
            if (count < clamped && count > nearest)
                nearest = count;
        }
        return fees[nearest];
    }
}
