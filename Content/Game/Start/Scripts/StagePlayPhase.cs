namespace GameStart
{
    public class StagePlayPhase : PlaceholderPhase { }
}
