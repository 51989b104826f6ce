namespace KorvaEngine
{
    // How two touching materials combine a coefficient (the greater mode of the two wins).
    public enum PhysicMaterialCombine
    {
        Average = 0,
        Minimum = 1,
        Multiply = 2,
        Maximum = 3
    }
}
