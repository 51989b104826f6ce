// The kind of game being prepared or played.
public class GameModeState
{
    static GameModeState s_Instance;

    public int mode;

    public static GameModeState GetInstance()
    {
        if (s_Instance == null)
            s_Instance = new GameModeState();
        return s_Instance;
    }

    public void SetMode(int value) { mode = value; }
    public int GetMode() { return mode; }
}
