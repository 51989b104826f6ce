namespace GameStart
{
    public class StageReadyPhase : PlaceholderPhase { }
}
