using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;
using QVXNetKit;

// The store client's JSON texts as records. Every value is read through its invariant text form
// and numbers are parsed invariantly: the client writes "0.25" whatever the player's culture. A
// field that does not parse keeps its default with a log line, so the record (perhaps a paid
// purchase) still reaches the game.
static class StoreKitFields
{
    public static string Text(Dictionary<string, object> table, string key, string current)
    {
        object value;
        if (!table.TryGetValue(key, out value) || value == null)
            return current;
        return Convert.ToString(value, CultureInfo.InvariantCulture);
    }

    public static int Int(Dictionary<string, object> table, string key, int current)
    {
        string text = Text(table, key, null);
        if (text == null)
            return current;
        int number;
        if (int.TryParse(text, NumberStyles.Integer, CultureInfo.InvariantCulture, out number))
            return number;
        // A whole number written with a fraction or exponent ("1.0", "1e0") is still that number.
        double real;
        if (double.TryParse(text, NumberStyles.Float, CultureInfo.InvariantCulture, out real) &&
            real == Math.Floor(real) && real >= int.MinValue && real <= int.MaxValue)
            return (int)real;
        Unreadable(key, text);
        return current;
    }

    public static double Double(Dictionary<string, object> table, string key, double current)
    {
        string text = Text(table, key, null);
        if (text == null)
            return current;
        double number;
        if (double.TryParse(text, NumberStyles.Float, CultureInfo.InvariantCulture, out number))
            return number;
        Unreadable(key, text);
        return current;
    }

    static void Unreadable(string key, string text)
    {
        Debug.Log("StoreKit: \"" + key + "\" is no number (\"" + text + "\"); its default is kept");
    }

    // Each object of a JSON array as a record; anything but an array is an empty list.
    public static List<T> ListFromJson<T>(string json, Func<Dictionary<string, object>, T> build)
    {
        var records = new List<T>();
        List<object> elements = json.ListFromJson();
        if (elements == null)
            return records;
        // An element that is no object is dropped with a log line rather than losing the list.
        foreach (object element in elements)
        {
            var table = element as Dictionary<string, object>;
            if (table != null)
                records.Add(build(table));
            else
                Debug.Log("StoreKit: a list element is no object and is skipped: " + RestJson.Encode(element));
        }
        return records;
    }
}

public class StoreKitProduct
{
    public string productIdentifier { get; set; }
    public string title { get; set; }
    public string description { get; set; }
    public string price { get; set; }
    public string currencySymbol { get; set; }
    public string currencyCode { get; set; }
    public string formattedPrice { get; set; }

    public static List<StoreKitProduct> ProductsFromJson(string json)
    {
        return StoreKitFields.ListFromJson(json, FromDictionary);
    }

    public static StoreKitProduct FromDictionary(Dictionary<string, object> table)
    {
        var product = new StoreKitProduct();
        product.productIdentifier = StoreKitFields.Text(table, "productIdentifier", product.productIdentifier);
        product.title = StoreKitFields.Text(table, "localizedTitle", product.title);
        product.description = StoreKitFields.Text(table, "localizedDescription", product.description);
        product.price = StoreKitFields.Text(table, "price", product.price);
        product.currencySymbol = StoreKitFields.Text(table, "currencySymbol", product.currencySymbol);
        product.currencyCode = StoreKitFields.Text(table, "currencyCode", product.currencyCode);
        product.formattedPrice = StoreKitFields.Text(table, "formattedPrice", product.formattedPrice);
        return product;
    }

    public override string ToString()
    {
        return string.Format("<StoreKitProduct> id: {0}, title: {1}, description: {2}, price: {3}, symbol: {4}, code: {5}, formatted: {6}",
                             productIdentifier, title, description, price, currencySymbol, currencyCode, formattedPrice);
    }
}

public class StoreKitTransaction
{
    public string productIdentifier;
    public string transactionIdentifier;
    public string base64EncodedReceipt;
    public int quantity;

    public static List<StoreKitTransaction> TransactionsFromJson(string json)
    {
        return StoreKitFields.ListFromJson(json, FromDictionary);
    }

    // Anything but a JSON object is a transaction with every field empty.
    public static StoreKitTransaction TransactionFromJson(string json)
    {
        Dictionary<string, object> table = string.IsNullOrEmpty(json) ? null : json.DictionaryFromJson();
        return table == null ? new StoreKitTransaction() : FromDictionary(table);
    }

    public static StoreKitTransaction FromDictionary(Dictionary<string, object> table)
    {
        var transaction = new StoreKitTransaction();
        transaction.productIdentifier = StoreKitFields.Text(table, "productIdentifier", null);
        transaction.transactionIdentifier = StoreKitFields.Text(table, "transactionIdentifier", null);
        transaction.base64EncodedReceipt = StoreKitFields.Text(table, "base64EncodedReceipt", null);
        transaction.quantity = StoreKitFields.Int(table, "quantity", 0);
        return transaction;
    }

    public override string ToString()
    {
        return string.Format("<StoreKitTransaction> id: {0}, quantity: {1}, transaction id: {2}", productIdentifier, quantity, transactionIdentifier);
    }
}

// The platform store's download-state number; the client gives meaning to these two.
public enum StoreKitDownloadState
{
    Finished = 3,
    Failed = 4,
}

public class StoreKitDownload
{
    public string contentIdentifier;
    public string contentURL;
    public string contentVersion;
    public string error;
    public StoreKitTransaction transaction;
    public StoreKitDownloadState downloadState;
    public double contentLength;
    public float progress;
    public double timeRemaining;

    public static List<StoreKitDownload> DownloadsFromJson(string json)
    {
        return StoreKitFields.ListFromJson(json, FromDictionary);
    }

    public static StoreKitDownload FromDictionary(Dictionary<string, object> table)
    {
        var download = new StoreKitDownload();
        download.contentIdentifier = StoreKitFields.Text(table, "contentIdentifier", null);
        download.contentURL = StoreKitFields.Text(table, "contentURL", null);
        download.contentVersion = StoreKitFields.Text(table, "contentVersion", null);
        download.error = StoreKitFields.Text(table, "error", null);
        object nested;
        if (table.TryGetValue("transaction", out nested) && nested is Dictionary<string, object>)
            download.transaction = StoreKitTransaction.FromDictionary((Dictionary<string, object>)nested);
        download.downloadState = (StoreKitDownloadState)StoreKitFields.Int(table, "downloadState", 0);
        download.contentLength = StoreKitFields.Double(table, "contentLength", 0.0);
        download.progress = (float)StoreKitFields.Double(table, "progress", 0.0);
        download.timeRemaining = StoreKitFields.Double(table, "timeRemaining", 0.0);
        return download;
    }

    public override string ToString()
    {
        return string.Format(CultureInfo.InvariantCulture,
                             "<StoreKitDownload> state: {0}, length: {1}, id: {2}, url: {3}, version: {4}, error: {5}, progress: {6}, transaction: {7}",
                             downloadState, contentLength, contentIdentifier, contentURL, contentVersion, error, progress, transaction);
    }
}
