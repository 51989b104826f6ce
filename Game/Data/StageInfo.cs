// One stage: a lane with its scenery, level range, balance requirement and entry fee.
public class StageInfo
{
    public string name = "";
    // The prefab the stage scenery loader shows for the stage.
    public string sceneryName = "";
    public string text2 = "";
    public int id;
    public int kind = -1;
    public int value1;
    public long requiredBalance;
    public long amount2;
    // The payout ratio: 1 - commissionPercent / 100, the share of the pot the winner gets.
    public float factor = 1f;
    // The table's commission in percent, kept so the prize is computed exactly.
    public int commissionPercent;
    // Set by the server, not the table.
    public int serverValue;
    public int lowestLevel = -1;
    public int highestLevel = -1;
    public int durationValue;
    public int value3;
    public bool flag1;
    public bool flag2;
    public bool flag3;

    public bool HasRequiredBalance(long amount) { return amount >= requiredBalance; }
    public bool IsLevelInRange(int level) { return lowestLevel <= level && level <= highestLevel; }
    public long GetDuration() { return (long)durationValue * 30; }
    public void SetServerValue(int value) { serverValue = value; }
}
