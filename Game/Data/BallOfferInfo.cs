// A ball bought with game currency; the price changes at a level threshold.
public class BallOfferInfo
{
    public string name = "";
    public int id;
    public int ballId;
    public int levelThreshold;
    // Currency 0 is the first balance, any other the experience total.
    public int currencyBelow;
    public int priceBelow;
    public int currencyFrom;
    public int priceFrom;
    public int order;
    // 1: on sale.
    public int onSale;
    public int newMarker;
}
