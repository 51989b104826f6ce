using System.Collections.Generic;

// A product as the store reports it.
public class StoreKitProduct
{
    public string productIdentifier = "";
    public string title = "";
    public string description = "";
    public string price = "";
    public string currencySymbol = "";
    public string currencyCode = "";
    public string formattedPrice = "";

    // From one object of the store's message; missing members stay empty.
    public static StoreKitProduct FromMap(IDictionary<string, object> map)
    {
        var product = new StoreKitProduct();
        product.productIdentifier = StoreKitManager.TextOf(map, "productIdentifier");
        product.title = StoreKitManager.TextOf(map, "localizedTitle");
        product.description = StoreKitManager.TextOf(map, "localizedDescription");
        product.price = StoreKitManager.TextOf(map, "price");
        product.currencySymbol = StoreKitManager.TextOf(map, "currencySymbol");
        product.currencyCode = StoreKitManager.TextOf(map, "currencyCode");
        product.formattedPrice = StoreKitManager.TextOf(map, "formattedPrice");
        return product;
    }
}
