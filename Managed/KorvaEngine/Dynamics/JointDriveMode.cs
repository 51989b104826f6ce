namespace KorvaEngine
{
    // The targets a drive follows (bits: 1 position or rotation, 2 velocity).
    public enum JointDriveMode
    {
        None = 0,
        Position = 1,
        Velocity = 2,
        PositionAndVelocity = 3
    }
}
