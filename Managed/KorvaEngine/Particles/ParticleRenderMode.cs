namespace KorvaEngine
{
    // How a legacy particle renderer draws its quads.
    public enum ParticleRenderMode
    {
        Billboard = 0,
        Stretch = 1,
        SortedBillboard = 2,
        HorizontalBillboard = 4,
        VerticalBillboard = 5
    }
}
