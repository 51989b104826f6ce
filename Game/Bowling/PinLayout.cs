// The pins of one rack layout; activating it shows them.
public class PinLayout : GameBehaviour
{
    public Pin[] Pins;
}
