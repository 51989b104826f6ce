namespace KorvaEngine
{
    // How a configurable joint pulls a body back that strayed too far from its frame.
    public enum JointProjectionMode
    {
        None = 0,
        PositionAndRotation = 1,
        PositionOnly = 2
    }
}
