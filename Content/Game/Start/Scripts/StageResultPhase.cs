namespace GameStart
{
    public class StageResultPhase : PlaceholderPhase { }
}
