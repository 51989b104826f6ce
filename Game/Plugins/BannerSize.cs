// A banner's size as the ad network's native half names it.
public class BannerSize
{
    public static readonly BannerSize Banner = new BannerSize("BANNER");
    public static readonly BannerSize IabMediumRectangle = new BannerSize("IAB_MRECT");
    public static readonly BannerSize IabBanner = new BannerSize("IAB_BANNER");
    public static readonly BannerSize IabLeaderboard = new BannerSize("IAB_LEADERBOARD");
    public static readonly BannerSize SmartBanner = new BannerSize("SMART_BANNER");

    readonly string m_Name;

    BannerSize(string name)
    {
        m_Name = name;
    }

    public override string ToString()
    {
        return m_Name;
    }
}
