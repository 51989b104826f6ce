using System.Collections.Generic;
using System.Globalization;

// One purchase receipt of another store, from a decoded JSON object: the order, product and
// purchase token are required (a missing one raises KeyNotFoundException), the signature and the
// developer's payload are read only when present (null otherwise).
public class StoreReceiptRecord
{
    public string orderId;
    public string productId;
    public string purchaseToken;
    public string signature;
    public string developerPayload;

    // Each element of the decoded array must be a string-keyed object (an InvalidCastException
    // otherwise).
    public static List<StoreReceiptRecord> FromJsonArray(List<object> array)
    {
        return StoreRecordText.FromArray(array, FromDictionary);
    }

    public static StoreReceiptRecord FromDictionary(Dictionary<string, object> table)
    {
        var receipt = new StoreReceiptRecord();
        receipt.orderId = StoreRecordText.Required(table, "orderId");
        receipt.productId = StoreRecordText.Required(table, "productId");
        receipt.purchaseToken = StoreRecordText.Required(table, "purchaseToken");
        receipt.signature = StoreRecordText.Optional(table, "signature");
        receipt.developerPayload = StoreRecordText.Optional(table, "developerPayload");
        return receipt;
    }

    public override string ToString()
    {
        return string.Format(CultureInfo.InvariantCulture, "<StoreReceiptRecord> order: {0}, product: {1}, token: {2}",
                             orderId, productId, purchaseToken);
    }
}
