namespace KorvaEngine
{
    // How a force reaches a body's velocity.
    public enum ForceMode
    {
        Force = 0,
        Acceleration = 5,
        Impulse = 1,
        VelocityChange = 2
    }
}
