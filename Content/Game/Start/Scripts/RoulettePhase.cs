namespace GameStart
{
    public class RoulettePhase : PlaceholderPhase { }
}
