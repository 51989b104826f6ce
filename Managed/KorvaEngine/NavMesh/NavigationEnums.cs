namespace KorvaEngine
{
    // 0: no obstacle avoidance; 1 to 4: the crowd's avoidance preset of that number.
    public enum ObstacleAvoidanceType
    {
        None = 0,
        LowQuality = 1,
        MediumQuality = 2,
        GoodQuality = 3,
        HighQuality = 4,
    }

    public enum NavMeshPathStatus
    {
        Complete = 0,
        Partial = 1,
        Invalid = 2,
    }

    // The link type stored with a baked off-mesh connection, passed through as it is.
    public enum OffMeshLinkType
    {
        Manual = 0,
        DropDown = 1,
        JumpAcross = 2,
    }
}
