namespace GameStart
{
    public class MatchPlayPhase : PlaceholderPhase { }
}
