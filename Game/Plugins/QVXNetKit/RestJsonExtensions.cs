using System.Collections;
using System.Collections.Generic;

namespace QVXNetKit
{
    public static class RestJsonExtensions
    {
        public static string ToJson(this IList list)
        {
            return RestJson.Encode(list);
        }

        public static string ToJson(this IDictionary dictionary)
        {
            return RestJson.Encode(dictionary);
        }

        // Nothing unless the text is a JSON array.
        public static List<object> ListFromJson(this string json)
        {
            return RestJson.Decode(json) as List<object>;
        }

        // Nothing unless the text is a JSON object.
        public static Dictionary<string, object> DictionaryFromJson(this string json)
        {
            return RestJson.Decode(json) as Dictionary<string, object>;
        }
    }
}
