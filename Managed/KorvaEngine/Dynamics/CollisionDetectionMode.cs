namespace KorvaEngine
{
    // Whether a body's colliders sweep against others between steps.
    public enum CollisionDetectionMode
    {
        Discrete = 0,
        Continuous = 1,
        ContinuousDynamic = 2
    }
}
