namespace Plaza
{
    // Whether the game is shown; given at initialisation and handed to the implementation.
    public delegate void VisibilityCallback(bool isGameShown);
}
