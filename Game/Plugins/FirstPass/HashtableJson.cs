using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using QVXNetKit;

// A JSON codec over hash tables and array lists that remembers where the last decode failed.
// Numbers read as doubles and are written in the invariant culture; nesting is limited.
public static class HashtableJson
{
    const string Whitespace = " \t\n\r";
    const string Separator = ", ";
    const int InitialCapacity = 2000;

    static string sLastDecoded = "";
    static int sLastErrorIndex = -1;

    // Null for a null text or malformed JSON (the error index then tells where); a malformed
    // number raises a FormatException. Text after the first value is ignored.
    public static object Decode(string json)
    {
        sLastDecoded = json;
        if (json == null)
            return null;
        var reader = new Reader(json.ToCharArray());
        object value;
        try
        {
            value = reader.ParseValue();
        }
        catch (FormatException)
        {
            sLastErrorIndex = reader.Index;
            throw;
        }
        if (reader.Failed)
        {
            sLastErrorIndex = reader.Index;
            return null;
        }
        sLastErrorIndex = -1;
        return value;
    }

    public static bool LastDecodeSucceeded()
    {
        return sLastErrorIndex == -1;
    }

    public static int LastErrorIndex()
    {
        return sLastErrorIndex;
    }

    // The last decoded text from five characters before the error to fifteen after it.
    public static string LastErrorSnippet()
    {
        if (sLastErrorIndex == -1 || string.IsNullOrEmpty(sLastDecoded))
            return "";
        int start = Math.Max(0, sLastErrorIndex - 5);
        int end = Math.Min(sLastErrorIndex + 15, sLastDecoded.Length - 1);
        return end < start ? "" : sLastDecoded.Substring(start, end - start + 1);
    }

    // Null when a value of the tree has no JSON form here (a plain object, a cycle, nesting past
    // the reader's limit).
    public static string Encode(object value)
    {
        var builder = new StringBuilder(InitialCapacity);
        return WriteValue(value, builder, 0) ? builder.ToString() : null;
    }

    sealed class Reader : JsonTreeReader
    {
        public Reader(char[] json) : base(json, Whitespace)
        {
        }

        protected override bool StrictValues
        {
            get { return true; }
        }

        protected override IDictionary NewObject()
        {
            return new Hashtable();
        }

        protected override IList NewArray()
        {
            return new ArrayList();
        }

        // A run of number characters that is no number raises the parse's FormatException; one
        // beyond the double's range fails the decode.
        protected override bool ParseNumberText(string number, out object value)
        {
            value = null;
            double parsed;
            try
            {
                parsed = double.Parse(number, NumberStyles.Float | NumberStyles.AllowThousands, CultureInfo.InvariantCulture);
            }
            catch (OverflowException)
            {
                return false;
            }
            if (double.IsInfinity(parsed))
                return false;
            // The runtime's parse loses the sign of a negative zero.
            if (parsed == 0 && number.StartsWith("-", StringComparison.Ordinal))
                parsed = -parsed;
            value = parsed;
            return true;
        }
    }

    static bool WriteValue(object value, StringBuilder builder, int depth)
    {
        if (depth > JsonTokens.MaxNesting)
            return false;
        if (value == null)
        {
            builder.Append("null");
            return true;
        }
        if (value is Array)
            return WriteList(new ArrayList((Array)value), builder, depth);
        if (value is string)
        {
            JsonTokens.WriteString((string)value, builder, true);
            return true;
        }
        if (value is char || value is decimal)
        {
            JsonTokens.WriteString(Convert.ToString(value, CultureInfo.InvariantCulture), builder, true);
            return true;
        }
        var table = value as Hashtable;
        if (table != null)
        {
            var members = new List<KeyValuePair<string, object>>();
            foreach (DictionaryEntry entry in table)
                members.Add(new KeyValuePair<string, object>(Convert.ToString(entry.Key, CultureInfo.InvariantCulture), entry.Value));
            return WriteObject(members, builder, depth);
        }
        var texts = value as IDictionary<string, string>;
        if (texts != null)
        {
            var members = new List<KeyValuePair<string, object>>();
            foreach (KeyValuePair<string, string> entry in texts)
                members.Add(new KeyValuePair<string, object>(entry.Key, entry.Value ?? ""));
            return WriteObject(members, builder, depth);
        }
        var numbers = value as IDictionary<string, double>;
        if (numbers != null)
        {
            var members = new List<KeyValuePair<string, object>>();
            foreach (KeyValuePair<string, double> entry in numbers)
                members.Add(new KeyValuePair<string, object>(entry.Key, entry.Value.ToString("R", CultureInfo.InvariantCulture)));
            return WriteObject(members, builder, depth);
        }
        var list = value as ArrayList;
        if (list != null)
            return WriteList(list, builder, depth);
        if (value is bool)
        {
            builder.Append((bool)value ? "true" : "false");
            return true;
        }
        if (value.GetType().IsPrimitive)
        {
            double number = Convert.ToDouble(value, CultureInfo.InvariantCulture);
            // NaN and the infinities have no JSON form.
            builder.Append(double.IsNaN(number) || double.IsInfinity(number) ? "null" : number.ToString("R", CultureInfo.InvariantCulture));
            return true;
        }
        return false;
    }

    static bool WriteObject(List<KeyValuePair<string, object>> members, StringBuilder builder, int depth)
    {
        builder.Append('{');
        for (int i = 0; i < members.Count; i++)
        {
            if (i > 0)
                builder.Append(Separator);
            JsonTokens.WriteString(members[i].Key, builder, true);
            builder.Append(':');
            if (!WriteValue(members[i].Value, builder, depth + 1))
                return false;
        }
        builder.Append('}');
        return true;
    }

    static bool WriteList(ArrayList list, StringBuilder builder, int depth)
    {
        builder.Append('[');
        for (int i = 0; i < list.Count; i++)
        {
            if (i > 0)
                builder.Append(Separator);
            if (!WriteValue(list[i], builder, depth + 1))
                return false;
        }
        builder.Append(']');
        return true;
    }
}
