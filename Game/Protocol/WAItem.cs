using System.Collections.Generic;
using System.Globalization;

// A purchased item of the analytics.
public class WAItem
{
    const string OrderId = "korvaitem";

    string m_Sku;
    string m_Name;
    string m_Variation;
    decimal m_Price;
    int m_Quantity;

    public WAItem(string sku, string name, decimal price) : this(sku, name, null, price, 1) { }
    public WAItem(string sku, string name, string variation, decimal price) : this(sku, name, variation, price, 1) { }
    public WAItem(string sku, string name, decimal price, int quantity) : this(sku, name, null, price, quantity) { }

    public WAItem(string sku, string name, string variation, decimal price, int quantity)
    {
        m_Sku = sku;
        m_Name = name;
        m_Variation = variation;
        m_Price = price;
        m_Quantity = quantity;
    }

    public string GetSku() { return m_Sku; }
    public string GetName() { return m_Name; }
    public string GetVariation() { return m_Variation; }
    public decimal GetPrice() { return m_Price; }
    public int GetQuantity() { return m_Quantity; }

    // The item hit's own parameters, texts escaped.
    public Dictionary<string, string> GetParameters()
    {
        var parameters = new Dictionary<string, string>();
        parameters["utmtid"] = UriText.EscapeData(OrderId);
        parameters["utmipc"] = UriText.EscapeData(m_Sku);
        parameters["utmipn"] = UriText.EscapeData(m_Name);
        parameters["utmipr"] = m_Price.ToString(CultureInfo.InvariantCulture);
        parameters["utmiqt"] = m_Quantity.ToString(CultureInfo.InvariantCulture);
        if (!string.IsNullOrEmpty(m_Variation))
            parameters["utmiva"] = UriText.EscapeData(m_Variation);
        return parameters;
    }
}
