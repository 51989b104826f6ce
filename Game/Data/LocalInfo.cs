// The settings of one kit font in each of the eleven font groups.
public struct LocalInfo
{
    public const int GroupCount = 11;

    public string targetFontName;
    public LocalData[] data;
}
