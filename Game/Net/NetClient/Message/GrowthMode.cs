namespace KorvaNet
{
    // How much headroom a GrowableArray adds when it reallocates.
    public enum GrowthMode
    {
        Proportional = 0,   // count / 8, clamped to 4..1024
        Spacious = 1,       // the larger of count / 8 and 64
        Exact = 2,          // none
    }
}
