using System.Collections.Generic;
using System.Globalization;

// One item of another store's catalogue, from a decoded JSON object. Every key is required: a
// missing one raises the dictionary's KeyNotFoundException, so an incomplete item never passes
// for a whole one.
public class StoreItemRecord
{
    public string productId;
    public string type;
    public string price;
    public string title;
    public string description;
    public string priceCurrencyCode;

    // Each element of the decoded array must be a string-keyed object (an InvalidCastException
    // otherwise).
    public static List<StoreItemRecord> FromJsonArray(List<object> array)
    {
        return StoreRecordText.FromArray(array, FromDictionary);
    }

    public static StoreItemRecord FromDictionary(Dictionary<string, object> table)
    {
        var item = new StoreItemRecord();
        item.productId = StoreRecordText.Required(table, "productId");
        item.type = StoreRecordText.Required(table, "type");
        item.price = StoreRecordText.Required(table, "price");
        item.title = StoreRecordText.Required(table, "title");
        item.description = StoreRecordText.Required(table, "description");
        item.priceCurrencyCode = StoreRecordText.Required(table, "price_currency_code");
        return item;
    }

    public override string ToString()
    {
        return string.Format(CultureInfo.InvariantCulture, "<StoreItemRecord> id: {0}, type: {1}, price: {2} {3}, title: {4}",
                             productId, type, price, priceCurrencyCode, title);
    }
}

// A decoded JSON value's text as the store records keep it.
static class StoreRecordText
{
    public static List<T> FromArray<T>(List<object> array, System.Func<Dictionary<string, object>, T> build)
    {
        var records = new List<T>();
        foreach (object element in array)
            records.Add(build((Dictionary<string, object>)element));
        return records;
    }

    public static string Required(Dictionary<string, object> table, string key)
    {
        return Text(table[key]);
    }

    // Null when the key is absent.
    public static string Optional(Dictionary<string, object> table, string key)
    {
        object value;
        return table.TryGetValue(key, out value) ? Text(value) : null;
    }

    static string Text(object value)
    {
        return value == null ? null : System.Convert.ToString(value, CultureInfo.InvariantCulture);
    }
}
