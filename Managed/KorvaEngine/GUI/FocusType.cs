namespace KorvaEngine
{
    // What a control asks for with its identifier: Keyboard controls take part in tab navigation.
    public enum FocusType
    {
        Plain = 0,
        Keyboard = 1,
        Passive = 2
    }
}
