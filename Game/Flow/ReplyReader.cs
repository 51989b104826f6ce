using System;
using System.Collections.Generic;
using System.Globalization;

// Typed reads of a parsed JSON reply object: a missing member or one of another kind raises
// FieldException, naming the member, so that a reply is checked whole before anything is taken
// from it. Integer reads take a JSON null as 0.
public class ReplyReader
{
    public class FieldException : Exception
    {
        public FieldException(string message) : base(message) {}
    }

    readonly Dictionary<string, object> m_Values;

    public ReplyReader(Dictionary<string, object> values)
    {
        m_Values = values;
    }

    public static Dictionary<string, object> AsObject(object value, string what)
    {
        var values = value as Dictionary<string, object>;
        if (values == null)
            throw new FieldException(what + ": an entry is not an object");
        return values;
    }

    public bool Has(string key) { return m_Values.ContainsKey(key); }

    object Get(string key)
    {
        object value;
        if (!m_Values.TryGetValue(key, out value))
            throw new FieldException("member \"" + key + "\" is missing");
        return value;
    }

    public long Long(string key)
    {
        object value = Get(key);
        if (value == null)
            return 0;
        long whole;
        switch (JsonCodec.WholeNumberOf(value, out whole))
        {
            case JsonCodec.WholeNumber.Whole:
                return whole;
            case JsonCodec.WholeNumber.OutOfRange:
                // The shortest text that reads back as the value: "1E+22", "9.2233720368547758E+18".
                double real = Convert.ToDouble(value, CultureInfo.InvariantCulture);
                string shown = value is float ? ((float)value).ToString("R", CultureInfo.InvariantCulture)
                                              : real.ToString("R", CultureInfo.InvariantCulture);
                throw new FieldException("member \"" + key + "\" is out of range: " + shown);
            default:
                throw new FieldException("member \"" + key + "\" is not a whole number");
        }
    }

    // A whole number from lowest to highest, both included.
    public long Long(string key, long lowest, long highest)
    {
        long value = Long(key);
        if (value < lowest || value > highest)
            throw new FieldException("member \"" + key + "\" is out of range: " + value.ToString(CultureInfo.InvariantCulture));
        return value;
    }

    public int Int(string key, int lowest, int highest)
    {
        return (int)Long(key, lowest, highest);
    }

    // Amounts and counts: never below zero.
    public long Amount(string key) { return Long(key, 0, long.MaxValue); }
    public int Count(string key) { return Int(key, 0, int.MaxValue); }

    public int Int(string key)
    {
        return Int(key, int.MinValue, int.MaxValue);
    }

    public float Float(string key)
    {
        object value = Get(key);
        if (value == null)
            return 0f;
        if (value is int || value is long || value is float || value is double)
            return (float)Convert.ToDouble(value, CultureInfo.InvariantCulture);
        throw new FieldException("member \"" + key + "\" is not a number");
    }

    public bool Bool(string key)
    {
        object value = Get(key);
        if (!(value is bool))
            throw new FieldException("member \"" + key + "\" is not true or false");
        return (bool)value;
    }

    // A JSON null reads as null; any other kind than text is refused.
    public string TextOrNull(string key)
    {
        object value = Get(key);
        if (value != null && !(value is string))
            throw new FieldException("member \"" + key + "\" is not a text");
        return (string)value;
    }

    public string Text(string key)
    {
        string value = TextOrNull(key);
        if (value == null)
            throw new FieldException("member \"" + key + "\" is null, not a text");
        return value;
    }

    public List<object> List(string key)
    {
        var value = Get(key) as List<object>;
        if (value == null)
            throw new FieldException("member \"" + key + "\" is not a list");
        return value;
    }

    public List<ReplyReader> Objects(string key)
    {
        var entries = new List<ReplyReader>();
        foreach (object entry in List(key))
            entries.Add(new ReplyReader(AsObject(entry, key)));
        return entries;
    }

    public string[] Texts(string key)
    {
        List<object> values = List(key);
        var texts = new string[values.Count];
        for (int i = 0; i < values.Count; ++i)
        {
            texts[i] = values[i] as string;
            if (texts[i] == null)
                throw new FieldException("member \"" + key + "\": entry " + i + " is not a text");
        }
        return texts;
    }
}
