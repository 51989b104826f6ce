namespace KorvaEngine
{
    // The asset a lens flare draws: sprites placed on the line from a bright point through the
    // centre of the view.
    public sealed class Flare : Object
    {
        public Flare()
        {
        }
    }
}
