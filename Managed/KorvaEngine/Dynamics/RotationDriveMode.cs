namespace KorvaEngine
{
    // Whether rotation is driven by the twist and swing drives or by the slerp drive (the engine
    // takes every nonzero value as slerp).
    public enum RotationDriveMode
    {
        XAndYZ = 0,
        Slerp = 1
    }
}
