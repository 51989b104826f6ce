namespace GameStart
{
    public class LobbyPhase : PlaceholderPhase { }
}
