// The offer wall's views, numbered as its native half numbers them.
public enum OfferlyViewType
{
    Offers = 0,
    FullScreenAd = 1,
    DailyRewardAd = 2,
    DisplayAd = 3,
    VideoAd = 4,
}
