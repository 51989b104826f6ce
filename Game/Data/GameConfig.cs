// The game's constants. Only the values the player's records read are here, at their defaults
// until the configuration table's reader fills them.
public class GameConfig
{
    static GameConfig sInstance;

    // Account rewards can be received and achievements announced.
    public bool rewardSwitch = true;
    // Achievements are announced even when their row does not ask for a notice.
    public bool noticeSwitch = true;
    // Games over which the play record averages a score.
    public int averageWindow = 10;
    public int dailyInviteLimit = 30;
    // currency0 per roulette spin.
    public int rouletteDivisor = 5;
    // currency2 per slot-machine play.
    public int slotPointsPerPlay = 1;
    // The connection keeper's reconnect time limit.
    public int reconnectSeconds = 30;
    // The free-chips timer restarted by the server.
    public float timerSeconds = 3600f;

    public static GameConfig GetInstance()
    {
        if (sInstance == null)
            sInstance = new GameConfig();
        return sInstance;
    }
}
