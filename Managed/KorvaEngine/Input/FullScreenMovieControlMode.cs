namespace KorvaEngine
{
    public enum FullScreenMovieControlMode
    {
        Full = 0,
        Minimal = 1,
        // No controls; a touch anywhere stops the movie.
        CancelOnInput = 2,
        Hidden = 3,
    }
}
