using System.Collections.Generic;
using KorvaEngine;

// The store's operations: each calls its entry point on the device only and gives a neutral
// default elsewhere.
public partial class StoreKitBinding
{
    static bool OnDevice
    {
        get { return Application.platform == RuntimePlatform.IPhonePlayer; }
    }

    public static bool CanMakePayments()
    {
        return OnDevice && _storeKitCanMakePayments();
    }

    public static string GetAppStoreReceiptUrl()
    {
        return OnDevice ? _storeKitGetAppStoreReceiptUrl() : null;
    }

    // The client splits at "," and trims, so an identifier holding a comma would arrive as two
    // wrong ones: it is left out of the request with a warning.
    public static void RequestProductData(string[] productIdentifiers)
    {
        if (!OnDevice)
            return;
        var sound = new List<string>();
        foreach (string identifier in productIdentifiers ?? new string[0])
        {
            if (identifier != null && identifier.IndexOf(',') >= 0)
                Debug.LogWarning("store: product identifier \"" + identifier + "\" holds a comma and is not requested");
            else
                sound.Add(identifier);
        }
        _storeKitRequestProductData(string.Join(",", sound.ToArray()));
    }

    public static void PurchaseProduct(string productIdentifier, int quantity)
    {
        if (OnDevice)
            _storeKitPurchaseProduct(productIdentifier, quantity);
    }

    public static void FinishPendingTransactions()
    {
        if (OnDevice)
            _storeKitFinishPendingTransactions();
    }

    public static void FinishPendingTransaction(string transactionIdentifier)
    {
        if (OnDevice)
            _storeKitFinishPendingTransaction(transactionIdentifier);
    }

    public static void PauseDownloads()
    {
        if (OnDevice)
            _storeKitPauseDownloads();
    }

    public static void ResumeDownloads()
    {
        if (OnDevice)
            _storeKitResumeDownloads();
    }

    public static void CancelDownloads()
    {
        if (OnDevice)
            _storeKitCancelDownloads();
    }

    public static void RestoreCompletedTransactions()
    {
        if (OnDevice)
            _storeKitRestoreCompletedTransactions();
    }

    public static List<StoreKitTransaction> GetAllSavedTransactions()
    {
        if (!OnDevice)
            return new List<StoreKitTransaction>();
        return StoreKitTransaction.TransactionsFromJson(_storeKitGetAllSavedTransactions());
    }

    public static void DisplayStoreWithProductId(string productIdentifier)
    {
        if (OnDevice)
            _storeKitDisplayStoreWithProductId(productIdentifier);
    }
}
