// What the store reports of one product: its formatted price first (the shop's price label),
// then the title, description, currency symbol and code.
public class StoreProductInfo
{
    public string text1;
    public string text2;
    public string text3;
    public string text4;
    public string text5;

    public StoreProductInfo(string text1, string text2, string text3, string text4, string text5)
    {
        Set(text1, text2, text3, text4, text5);
    }

    public void Set(string text1, string text2, string text3, string text4, string text5)
    {
        this.text1 = text1 ?? "";
        this.text2 = text2 ?? "";
        this.text3 = text3 ?? "";
        this.text4 = text4 ?? "";
        this.text5 = text5 ?? "";
    }
}
