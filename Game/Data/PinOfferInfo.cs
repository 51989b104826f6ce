// A pin set bought with game currency.
public class PinOfferInfo
{
    public string name = "";
    public int id;
    public int pinSetId;
    public int currency;
    public int price;
    public bool onSale;
    public int order;
    public int newMarker;
}
