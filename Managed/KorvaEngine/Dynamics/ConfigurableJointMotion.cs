namespace KorvaEngine
{
    // How a degree of freedom of a configurable joint moves.
    public enum ConfigurableJointMotion
    {
        Locked = 0,
        Limited = 1,
        Free = 2
    }
}
