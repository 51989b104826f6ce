using System;
using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;
using QVXNetKit;

// The store plugin's messages as events: products received or not, and a purchase awaiting the
// game's confirmation, bought (when transactions finish by themselves), failed or cancelled.
public partial class StoreKitManager
{
    public static event Action<List<StoreKitProduct>> productListReceivedEvent;
    public static event Action<string> productListRequestFailedEvent;
    public static event Action<StoreKitTransaction> productPurchaseAwaitingConfirmationEvent;
    public static event Action<StoreKitTransaction> purchaseSuccessfulEvent;
    public static event Action<string> purchaseFailedEvent;
    public static event Action<string> purchaseCancelledEvent;

    public static string TextOf(IDictionary<string, object> map, string key)
    {
        object value;
        if (map == null || !map.TryGetValue(key, out value) || value == null)
            return "";
        return Convert.ToString(value, CultureInfo.InvariantCulture);
    }

    static IDictionary<string, object> ObjectOf(string json, string message)
    {
        var map = PlainJson.Decode(json) as IDictionary<string, object>;
        if (map == null)
            Debug.LogError("The store's " + message + " message is no JSON object: " + json);
        return map;
    }

    public void productsReceived(string json)
    {
        var list = PlainJson.Decode(json) as IList<object>;
        if (list == null)
        {
            Debug.LogError("The store's product list is no JSON array: " + json);
            return;
        }
        var products = new List<StoreKitProduct>();
        foreach (object entry in list)
        {
            var map = entry as IDictionary<string, object>;
            if (map != null)
                products.Add(StoreKitProduct.FromMap(map));
        }
        if (productListReceivedEvent != null)
            productListReceivedEvent(products);
    }

    public void productsRequestDidFail(string error)
    {
        if (productListRequestFailedEvent != null)
            productListRequestFailedEvent(error);
    }

    public void productPurchaseAwaitingConfirmation(string json)
    {
        IDictionary<string, object> map = ObjectOf(json, "awaiting-confirmation");
        if (map == null)
            return;
        StoreKitTransaction transaction = StoreKitTransaction.FromMap(map);
        if (StoreKitBinding.autoFinishTransactions)
        {
            if (purchaseSuccessfulEvent != null)
                purchaseSuccessfulEvent(transaction);
        }
        else if (productPurchaseAwaitingConfirmationEvent != null)
        {
            productPurchaseAwaitingConfirmationEvent(transaction);
        }
    }

    public void productPurchased(string json)
    {
        IDictionary<string, object> map = ObjectOf(json, "purchased");
        if (map != null && purchaseSuccessfulEvent != null)
            purchaseSuccessfulEvent(StoreKitTransaction.FromMap(map));
    }

    public void productPurchaseFailed(string error)
    {
        if (purchaseFailedEvent != null)
            purchaseFailedEvent(error);
    }

    public void productPurchaseCancelled(string error)
    {
        if (purchaseCancelledEvent != null)
            purchaseCancelledEvent(error);
    }
}
