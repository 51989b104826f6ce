namespace KorvaEngine
{
    // The activity indicator's style codes; stored unchanged.
    public enum iOSActivityIndicatorStyle
    {
        DontShow = -1,
        WhiteLarge = 0,
        White = 1,
        Gray = 2,
    }
}
