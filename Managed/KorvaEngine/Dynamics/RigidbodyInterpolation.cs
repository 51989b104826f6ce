namespace KorvaEngine
{
    // Smoothing of a body's rendered pose between fixed steps.
    public enum RigidbodyInterpolation
    {
        None = 0,
        Interpolate = 1,
        Extrapolate = 2
    }
}
