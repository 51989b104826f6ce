using System.Collections.Generic;
using KorvaEngine;

// Binds the store plugin's events to the purchase manager while enabled. A purchase is granted
// from the awaiting-confirmation event: the store keeps the transaction open until the grant.
public class StoreEventListener : MonoBehaviour
{
    void OnEnable()
    {
        // Nothing is finished before the purchase server has credited it.
        StoreKitManager.autoFinishTransactions = false;
        StoreKitManager.productsReceivedEvent += OnProductsReceived;
        StoreKitManager.productsRequestDidFailEvent += OnProductsFailed;
        StoreKitManager.productPurchaseAwaitingConfirmationEvent += OnPurchased;
        StoreKitManager.productPurchaseFailedEvent += OnFailed;
        StoreKitManager.productPurchaseCancelledEvent += OnFailed;
    }

    void OnDisable()
    {
        StoreKitManager.productsReceivedEvent -= OnProductsReceived;
        StoreKitManager.productsRequestDidFailEvent -= OnProductsFailed;
        StoreKitManager.productPurchaseAwaitingConfirmationEvent -= OnPurchased;
        StoreKitManager.productPurchaseFailedEvent -= OnFailed;
        StoreKitManager.productPurchaseCancelledEvent -= OnFailed;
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
