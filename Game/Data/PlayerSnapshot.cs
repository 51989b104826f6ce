// The player record's values before and after a game, to show what the game changed.
public class PlayerSnapshot
{
    static PlayerSnapshot sInstance;

    public int level;
    public int levelExp;
    public long currency0;
    public long money;
    public int currency2;
    public int auxValue;
    public int previousLevel;
    public int previousLevelExp;
    public long previousCurrency0;
    public long previousMoney;
    public int previousCurrency2;
    public int previousAuxValue;

    public static PlayerSnapshot GetInstance()
    {
        if (sInstance == null)
        {
            sInstance = new PlayerSnapshot();
            sInstance.Capture();
        }
        return sInstance;
    }

    // The current values become the previous ones; the record's are the new current.
    public void Capture()
    {
        previousLevel = level;
        previousLevelExp = levelExp;
        previousCurrency0 = currency0;
        previousMoney = money;
        previousCurrency2 = currency2;
        previousAuxValue = auxValue;
        PlayerData player = PlayerData.GetInstance();
        level = player.level;
        levelExp = player.levelExp;
        currency0 = player.currency0;
        money = player.money;
        currency2 = player.currency2;
        auxValue = player.auxValue;
    }

    public int GetLevelGain() { return level - previousLevel; }

    // Across a level-up the rest of the old level counts too (one level-up at most).
    public int GetExpGain()
    {
        if (level > previousLevel)
            return AccountInfoManager.GetInstance().GetLevelValue(previousLevel) - previousLevelExp + levelExp;
        return levelExp - previousLevelExp;
    }

    public long GetCurrency0Gain() { return currency0 - previousCurrency0; }

    public long GetMoneyGain() { return money - previousMoney; }

    public int GetCurrency2Gain() { return currency2 - previousCurrency2; }

    public int GetAuxGain() { return auxValue - previousAuxValue; }
}
