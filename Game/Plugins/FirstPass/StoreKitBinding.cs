using System.Runtime.InteropServices;

// The store's native entry points; their answers go to "StoreKitManager".
public partial class StoreKitBinding
{
    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    public static extern bool _storeKitCanMakePayments();

    [DllImport("__Internal")]
    public static extern string _storeKitGetAppStoreReceiptUrl();

    [DllImport("__Internal")]
    public static extern void _storeKitRequestProductData(string productIdentifiers);

    [DllImport("__Internal")]
    public static extern void _storeKitPurchaseProduct(string productIdentifier, int quantity);

    [DllImport("__Internal")]
    public static extern void _storeKitFinishPendingTransactions();

    [DllImport("__Internal")]
    public static extern void _storeKitFinishPendingTransaction(string transactionIdentifier);

    [DllImport("__Internal")]
    public static extern void _storeKitPauseDownloads();

    [DllImport("__Internal")]
    public static extern void _storeKitResumeDownloads();

    [DllImport("__Internal")]
    public static extern void _storeKitCancelDownloads();

    [DllImport("__Internal")]
    public static extern void _storeKitRestoreCompletedTransactions();

    [DllImport("__Internal")]
    public static extern string _storeKitGetAllSavedTransactions();

    [DllImport("__Internal")]
    public static extern void _storeKitDisplayStoreWithProductId(string productIdentifier);
}
