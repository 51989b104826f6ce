// The scene tags that give lane objects their roles; components compare tags, never names.
public static class LaneTags
{
    public const string Lane = "Lane";
    public const string Gutter = "Gutter";
    public const string Pit = "Pit";
    public const string PinDeck = "PinDeck";
    public const string Pin = "Pin";
    public const string Ball = "Ball";
    public const string Obstacle = "Obstacle";
    public const string Booster = "Booster";
}
