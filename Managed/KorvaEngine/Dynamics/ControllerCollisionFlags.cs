namespace KorvaEngine
{
    // The sides of a character controller that touched something during a move.
    [System.Flags]
    public enum ControllerCollisionFlags
    {
        None = 0,
        Sides = 1,
        Above = 2,
        Below = 4
    }
}
