using System.Collections.Generic;
using KorvaEngine;

// Writes each of the store plugin's events to the log while enabled.
public class StoreKitEventLogger : MonoBehaviour
{
    void OnEnable()
    {
        StoreKitManager.productsReceivedEvent += ProductsReceived;
        StoreKitManager.productsRequestDidFailEvent += ProductsFailed;
        StoreKitManager.productPurchaseAwaitingConfirmationEvent += AwaitingConfirmation;
        StoreKitManager.productPurchasedEvent += Purchased;
        StoreKitManager.productPurchaseFailedEvent += PurchaseFailed;
        StoreKitManager.productPurchaseCancelledEvent += PurchaseCancelled;
        StoreKitManager.restoreCompletedTransactionsFailedEvent += RestoreFailed;
        StoreKitManager.restoreCompletedTransactionsFinishedEvent += RestoreFinished;
        StoreKitManager.paymentQueueUpdatedDownloadsEvent += DownloadsUpdated;
    }

    void OnDisable()
    {
        StoreKitManager.productsReceivedEvent -= ProductsReceived;
        StoreKitManager.productsRequestDidFailEvent -= ProductsFailed;
        StoreKitManager.productPurchaseAwaitingConfirmationEvent -= AwaitingConfirmation;
        StoreKitManager.productPurchasedEvent -= Purchased;
        StoreKitManager.productPurchaseFailedEvent -= PurchaseFailed;
        StoreKitManager.productPurchaseCancelledEvent -= PurchaseCancelled;
        StoreKitManager.restoreCompletedTransactionsFailedEvent -= RestoreFailed;
        StoreKitManager.restoreCompletedTransactionsFinishedEvent -= RestoreFinished;
        StoreKitManager.paymentQueueUpdatedDownloadsEvent -= DownloadsUpdated;
    }

    void ProductsReceived(List<StoreKitProduct> products)
    {
        Debug.Log("store: " + products.Count + " products received");
        foreach (StoreKitProduct product in products)
            Debug.Log(product.ToString());
    }

    void ProductsFailed(string error) { Debug.Log("store: the products request failed: " + error); }
    void AwaitingConfirmation(StoreKitTransaction transaction) { Debug.Log("store: awaiting confirmation: " + transaction); }
    void Purchased(StoreKitTransaction transaction) { Debug.Log("store: purchased: " + transaction); }
    void PurchaseFailed(string error) { Debug.Log("store: purchase failed: " + error); }
    void PurchaseCancelled(string error) { Debug.Log("store: purchase cancelled: " + error); }
    void RestoreFailed(string error) { Debug.Log("store: restore failed: " + error); }
    void RestoreFinished() { Debug.Log("store: restore finished"); }

    void DownloadsUpdated(List<StoreKitDownload> downloads)
    {
        Debug.Log("store: " + downloads.Count + " downloads updated");
        foreach (StoreKitDownload download in downloads)
            Debug.Log(download.ToString());
    }
}
