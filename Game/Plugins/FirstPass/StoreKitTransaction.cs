using System.Collections.Generic;

// A store transaction: the product bought, the store's id of the payment and its receipt.
public class StoreKitTransaction
{
    public string productIdentifier = "";
    public string transactionIdentifier = "";
    public string base64EncodedTransactionReceipt = "";
    public int quantity;

    public static StoreKitTransaction FromMap(IDictionary<string, object> map)
    {
        var transaction = new StoreKitTransaction();
        transaction.productIdentifier = StoreKitManager.TextOf(map, "productIdentifier");
        transaction.transactionIdentifier = StoreKitManager.TextOf(map, "transactionIdentifier");
        transaction.base64EncodedTransactionReceipt = StoreKitManager.TextOf(map, "base64EncodedReceipt");
        int quantity;
        int.TryParse(StoreKitManager.TextOf(map, "quantity"), out quantity);
        transaction.quantity = quantity;
        return transaction;
    }
}
