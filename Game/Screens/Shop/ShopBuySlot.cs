using System.Globalization;
using KorvaEngine;

// What the shop's product and package slots share: the product a slot shows and its buy button,
// whose click buys that product through the shop manager.
public abstract class ShopBuySlot : GameBehaviour
{
    public GameObject buyButton;

    CashShopInfo product;
    bool bound;

    public CashShopInfo Product { get { return product; } }

    // "product" or "package", for the buy log line.
    protected abstract string Kind { get; }

    void Start()
    {
        Bind();
    }

    void Bind()
    {
        if (bound || buyButton == null)
            return;
        bound = true;
        UIEventListener.Get(buyButton).onClick = OnClick;
    }

    // Shows the product; none is allowed and shows nothing new.
    public abstract void Set(CashShopInfo info);

    // Takes the product and binds the buy button (once); false when there is no product to show.
    protected bool BindProduct(CashShopInfo info)
    {
        product = info;
        Bind();
        return info != null;
    }

    void OnClick(GameObject clicked)
    {
        if (product == null)
            return;
        Debug.Log("shop: buy " + Kind + " " + product.id.ToString(CultureInfo.InvariantCulture));
        ShopManager.GetInstance().Buy(product.id);
    }
}
