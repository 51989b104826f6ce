namespace KorvaEngine
{
    // How a source or listener measures its velocity.
    public enum AudioVelocityUpdateMode
    {
        Auto = 0,
        Fixed = 1,
        Dynamic = 2,
    }
}
