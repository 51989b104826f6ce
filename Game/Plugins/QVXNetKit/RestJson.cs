using KorvaEngine;

namespace QVXNetKit
{
    // The JSON facade the plugin managers (their Vendra.JsonText) and the REST client call:
    // MappedJson while UseMappedJson is on (from the start), else PlainJson.
    public static class RestJson
    {
        internal const string DecodeFailureMessage = "RestJson: the text is not JSON: ";
        const string EncodeFailureMessage = "RestJson: the value cannot be written as JSON";

        public static bool UseMappedJson = true;

        // Nothing for malformed text, with a log line; JSON null is nothing without one.
        public static object Decode(string json)
        {
            if (UseMappedJson)
                return MappedJson.Deserialize(json);
            object value = PlainJson.Decode(json);
            if (value == null)
                RestUtils.LogObject(DecodeFailureMessage + json);
            return value;
        }

        public static string Encode(object value)
        {
            return Logged(UseMappedJson ? MappedJson.Serialize(value) : PlainJson.Encode(value));
        }

        public static string EncodePlain(object value)
        {
            return Logged(PlainJson.Encode(value));
        }

        // The member under key (none: the whole value) as T, by the codec the switch names.
        public static T Decode<T>(string json, string key)
        {
            if (UseMappedJson)
                return MappedJson.Deserialize<T>(json, key);
            return TypedDecoder.Decode<T>(json, key);
        }

        // The member under key (none: the whole value) as T, always through MappedJson.
        public static T DecodeMapped<T>(string json, string key)
        {
            return MappedJson.Deserialize<T>(json, key);
        }

        static string Logged(string json)
        {
            if (json == null)
                Debug.Log(EncodeFailureMessage);
            return json;
        }
    }
}
