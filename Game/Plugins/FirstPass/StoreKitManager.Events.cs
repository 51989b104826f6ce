using System;
using System.Collections.Generic;
using QVXNetKit;

// The store client's answers as typed events. A text is decoded only when its event has a handler.
public partial class StoreKitManager
{
    // Cleared by a purchase manager that finishes each transaction only once it is credited.
    public static bool autoFinishTransactions = true;

    static Action<List<StoreKitProduct>> sProductsReceived;
    static Action<string> sProductsRequestDidFail;
    static Action<StoreKitTransaction> sAwaitingConfirmation;
    static Action<StoreKitTransaction> sPurchased;
    static Action<string> sPurchaseFailed;
    static Action<string> sPurchaseCancelled;
    static Action<string> sRestoreFailed;
    static Action sRestoreFinished;
    static Action<List<StoreKitDownload>> sDownloadsUpdated;

    public static event Action<List<StoreKitProduct>> productsReceivedEvent
    {
        add { lock (typeof(StoreKitManager)) sProductsReceived += value; }
        remove { lock (typeof(StoreKitManager)) sProductsReceived -= value; }
    }

    public static event Action<string> productsRequestDidFailEvent
    {
        add { lock (typeof(StoreKitManager)) sProductsRequestDidFail += value; }
        remove { lock (typeof(StoreKitManager)) sProductsRequestDidFail -= value; }
    }

    public static event Action<StoreKitTransaction> productPurchaseAwaitingConfirmationEvent
    {
        add { lock (typeof(StoreKitManager)) sAwaitingConfirmation += value; }
        remove { lock (typeof(StoreKitManager)) sAwaitingConfirmation -= value; }
    }

    public static event Action<StoreKitTransaction> productPurchasedEvent
    {
        add { lock (typeof(StoreKitManager)) sPurchased += value; }
        remove { lock (typeof(StoreKitManager)) sPurchased -= value; }
    }

    public static event Action<string> productPurchaseFailedEvent
    {
        add { lock (typeof(StoreKitManager)) sPurchaseFailed += value; }
        remove { lock (typeof(StoreKitManager)) sPurchaseFailed -= value; }
    }

    public static event Action<string> productPurchaseCancelledEvent
    {
        add { lock (typeof(StoreKitManager)) sPurchaseCancelled += value; }
        remove { lock (typeof(StoreKitManager)) sPurchaseCancelled -= value; }
    }

    public static event Action<string> restoreCompletedTransactionsFailedEvent
    {
        add { lock (typeof(StoreKitManager)) sRestoreFailed += value; }
        remove { lock (typeof(StoreKitManager)) sRestoreFailed -= value; }
    }

    public static event Action restoreCompletedTransactionsFinishedEvent
    {
        add { lock (typeof(StoreKitManager)) sRestoreFinished += value; }
        remove { lock (typeof(StoreKitManager)) sRestoreFinished -= value; }
    }

    public static event Action<List<StoreKitDownload>> paymentQueueUpdatedDownloadsEvent
    {
        add { lock (typeof(StoreKitManager)) sDownloadsUpdated += value; }
        remove { lock (typeof(StoreKitManager)) sDownloadsUpdated -= value; }
    }

    public void productPurchaseAwaitingConfirmation(string json)
    {
        if (sAwaitingConfirmation != null)
            ActionFiring.Fire(sAwaitingConfirmation, StoreKitTransaction.TransactionFromJson(json));
        if (autoFinishTransactions)
            StoreKitBinding.FinishPendingTransactions();
    }

    public void productPurchased(string json)
    {
        if (sPurchased != null)
            ActionFiring.Fire(sPurchased, StoreKitTransaction.TransactionFromJson(json));
    }

    public void productPurchaseFailed(string error)
    {
        ActionFiring.Fire(sPurchaseFailed, error);
    }

    public void productPurchaseCancelled(string error)
    {
        ActionFiring.Fire(sPurchaseCancelled, error);
    }

    public void productsReceived(string json)
    {
        if (sProductsReceived != null)
            ActionFiring.Fire(sProductsReceived, StoreKitProduct.ProductsFromJson(json));
    }

    public void productsRequestDidFail(string error)
    {
        ActionFiring.Fire(sProductsRequestDidFail, error);
    }

    public void restoreCompletedTransactionsFailed(string error)
    {
        ActionFiring.Fire(sRestoreFailed, error);
    }

    public void restoreCompletedTransactionsFinished(string empty)
    {
        ActionFiring.Fire(sRestoreFinished);
    }

    public void paymentQueueUpdatedDownloads(string json)
    {
        if (sDownloadsUpdated != null)
            ActionFiring.Fire(sDownloadsUpdated, StoreKitDownload.DownloadsFromJson(json));
    }
}
