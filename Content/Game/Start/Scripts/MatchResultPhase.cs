namespace GameStart
{
    public class MatchResultPhase : PlaceholderPhase { }
}
