namespace GameStart
{
    public class MatchReadyPhase : PlaceholderPhase { }
}
