using System.Collections.Generic;
using KorvaEngine;

// Binds the store plugin's events to the purchase manager while enabled. A purchase is granted
// from the awaiting-confirmation event: the store keeps the transaction open until the grant.
public class StoreEventListener : MonoBehaviour
{
    void OnEnable()
    {
        StoreKitManager.productListReceivedEvent += OnProductsReceived;
        StoreKitManager.productListRequestFailedEvent += OnProductsFailed;
        StoreKitManager.productPurchaseAwaitingConfirmationEvent += OnPurchased;
        StoreKitManager.purchaseFailedEvent += OnFailed;
        StoreKitManager.purchaseCancelledEvent += OnFailed;
    }

    void OnDisable()
    {
        StoreKitManager.productListReceivedEvent -= OnProductsReceived;
        StoreKitManager.productListRequestFailedEvent -= OnProductsFailed;
        StoreKitManager.productPurchaseAwaitingConfirmationEvent -= OnPurchased;
        StoreKitManager.purchaseFailedEvent -= OnFailed;
        StoreKitManager.purchaseCancelledEvent -= OnFailed;
    }

    static void OnProductsReceived(List<StoreKitProduct> products)
    {
        PurchaseManager manager = PurchaseManager.GetInstance();
        foreach (StoreKitProduct product in products)
            manager.SetProductInfo(product.productIdentifier, product.formattedPrice, product.title, product.description,
                                   product.currencySymbol, product.currencyCode);
    }

    static void OnProductsFailed(string error)
    {
        Debug.LogWarning("The store's product list did not arrive: " + error);
    }

    static void OnPurchased(StoreKitTransaction transaction)
    {
        PurchaseManager.GetInstance().OnProductPurchased(transaction);
    }

    static void OnFailed(string error)
    {
        PurchaseManager.GetInstance().OnPurchaseFailed();
    }
}
