namespace KorvaGame.Tests
{
    // A widget of its own size and nothing to draw, whose pixel-perfect step only rounds (a
    // texture widget's takes its texture's size).
    public class PlainWidget : UIWidget
    {
    }
}
