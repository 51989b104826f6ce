using System;
using System.Text;

namespace Promoboard
{
    public enum PBJsonToken
    {
        NONE = 0,
        CURLY_OPEN = 1,
        CURLY_CLOSE = 2,
        SQUARED_OPEN = 3,
        SQUARED_CLOSE = 4,
        COLON = 5,
        COMMA = 6,
        STRING = 7,
        NUMBER = 8,
        TRUE = 9,
        FALSE = 10,
        NULL = 11,
    }

    // The advertising client's small JSON: objects are string-keyed dictionaries, arrays lists,
    // integers 64-bit, numbers with a point or an exponent doubles. Lenient as the client's texts need: a stray
    // colon in an array is a null element, malformed containers read as null.
    public static class PBJson
    {
        public static object Deserialize(string json)
        {
            return json == null ? null : new global::CompactJson.Reader(json).Read();
        }

        public static string Serialize(object value)
        {
            var builder = new StringBuilder();
            global::CompactJson.Writer.Write(value, builder);
            return builder.ToString();
        }
    }
}
