// The store calls the game makes, over the native entry points.
public partial class StoreKitBinding
{
    // Transactions stay open until the game finishes them (after the purchase server credited them).
    public static bool autoFinishTransactions = false;

    public static void RequestProductData(string[] productIdentifiers)
    {
        _storeKitRequestProductData(string.Join(",", productIdentifiers ?? new string[0]));
    }

    public static void PurchaseProduct(string productIdentifier, int quantity)
    {
        _storeKitPurchaseProduct(productIdentifier, quantity);
    }

    public static void FinishPendingTransaction(string transactionIdentifier)
    {
        _storeKitFinishPendingTransaction(transactionIdentifier);
    }
}
