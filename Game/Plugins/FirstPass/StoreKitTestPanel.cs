using System.Collections.Generic;
using KorvaEngine;

// Drives the store plugin by hand: payments allowed, product data for sample identifiers,
// restoring, a purchase of one received product, the saved transactions, automatic finishing,
// downloads and the store page.
public class StoreKitTestPanel : DemoGUIBase
{
    static readonly string[] SampleProductIdentifiers =
        { "anotherProduct", "tt", "testProduct", "sevenDays", "oneMonthSubsciber" };
    const string StorePageProductIdentifier = "466965151";

    List<StoreKitProduct> products;

    void Start()
    {
        StoreKitManager.productsReceivedEvent += OnProductsReceived;
    }

    protected override void OnDestroy()
    {
        StoreKitManager.productsReceivedEvent -= OnProductsReceived;
        base.OnDestroy();
    }

    void OnProductsReceived(List<StoreKitProduct> received)
    {
        Debug.Log("received total products: " + received.Count);
        products = received;
    }

    void OnGUI()
    {
        BeginButtonColumn();
        if (GUILayoutControls.Button("Can make payments?"))
            Debug.Log("can make payments: " + StoreKitBinding.CanMakePayments());
        if (GUILayoutControls.Button("Request Product Data"))
            StoreKitBinding.RequestProductData(SampleProductIdentifiers);
        if (GUILayoutControls.Button("Restore Completed Transactions"))
            StoreKitBinding.RestoreCompletedTransactions();
        EndButtonColumn(true);

        if (products != null && products.Count > 0)
        {
            if (GUILayoutControls.Button("Purchase Random Product"))
            {
                int index = Random.Range(0, products.Count);
                StoreKitProduct product = products[index];
                Debug.Log("preparing to purchase product: " + product.productIdentifier);
                StoreKitBinding.PurchaseProduct(product.productIdentifier, 1);
            }
        }
        else
            GUILayoutControls.Label("Request product data to enable purchasing");
        if (GUILayoutControls.Button("Get Saved Transactions"))
        {
            List<StoreKitTransaction> transactions = StoreKitBinding.GetAllSavedTransactions();
            Debug.Log("total transaction received: " + transactions.Count);
            foreach (StoreKitTransaction transaction in transactions)
                Debug.Log(transaction.ToString() + "\n");
        }
        if (GUILayoutControls.Button("Turn Off Auto Finish Transactions"))
            StoreKitManager.autoFinishTransactions = false;
        if (GUILayoutControls.Button("Cancel Downloads"))
            StoreKitBinding.CancelDownloads();
        if (GUILayoutControls.Button("Display App Store"))
            StoreKitBinding.DisplayStoreWithProductId(StorePageProductIdentifier);
        EndButtonColumn();
    }
}
