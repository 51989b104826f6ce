using System;
using System.Text;

// The recording client's compact JSON: the payloads of its messages, and the metadata, play
// dictionaries and request bodies it is sent. Objects are string-keyed dictionaries, arrays
// lists, whole numbers 64-bit integers, numbers with a point or an exponent doubles, read and
// written in the invariant culture (doubles so that they read back the same).
public static class ClipcastJson
{
    // Null for a null text; an OverflowException for the empty one, which is no JSON at all and
    // which callers have always had to expect. Every other text gives its first value, or null
    // when that value is malformed or nested too deeply.
    public static object Deserialize(string json)
    {
        if (json == null)
            return null;
        if (json.Length == 0)
            throw new OverflowException("an empty text holds no JSON value");
        return new CompactJson.Reader(json).Read();
    }

    public static string Serialize(object value)
    {
        var builder = new StringBuilder();
        CompactJson.Writer.Write(value, builder);
        return builder.ToString();
    }
}
