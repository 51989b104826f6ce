using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Text;

namespace QVXNetKit
{
    // A JSON reader into JsonObject and JsonArray that reports failure instead of throwing, and a
    // writer that writes numbers by their exact kind and everything it does not know through the
    // serializer strategy.
    public static class MappedJson
    {
        // The JSON whitespace and two more control characters, backspace and form feed.
        const string Whitespace = " \t\n\r\b\f";
        static ISerializerStrategy sCurrentStrategy;

        public static ISerializerStrategy CurrentStrategy
        {
            get
            {
                if (sCurrentStrategy == null)
                    sCurrentStrategy = new MemberMapStrategy();
                return sCurrentStrategy;
            }
            set { sCurrentStrategy = value; }
        }

        public static string Serialize(object value)
        {
            var builder = new StringBuilder(2000);
            return SerializeValue(CurrentStrategy, value, builder) ? builder.ToString() : null;
        }

        // A null text is a success with no value; text after the first value is ignored.
        public static bool TryDeserialize(string json, out object value)
        {
            value = null;
            if (json == null)
                return true;
            var reader = new Reader(json.ToCharArray());
            object parsed = reader.ParseValue();
            if (reader.Failed)
                return false;
            value = parsed;
            return true;
        }

        public static object Deserialize(string json)
        {
            object value;
            if (TryDeserialize(json, out value))
                return value;
            RestUtils.LogObject(RestJson.DecodeFailureMessage + json);
            return null;
        }

        public static object Deserialize(string json, Type type)
        {
            return Deserialize(json, type, null);
        }

        // Malformed text (logged) or null gives T's default.
        public static T Deserialize<T>(string json)
        {
            return Deserialize<T>(json, null);
        }

        public static T Deserialize<T>(string json, string key)
        {
            object value = Deserialize(json, typeof(T), key);
            return value == null ? default(T) : (T)value;
        }

        // The member under key of the parsed object (when a key is given) as the type.
        public static object Deserialize(string json, Type type, string key)
        {
            object value = Deserialize(json);
            if (type == null || (value != null && value.GetType().IsAssignableFrom(type)))
                return value;
            if (key != null)
            {
                var table = value as JsonObject;
                if (table == null)
                    throw new ArgumentException(string.Format(CultureInfo.InvariantCulture,
                        "Cannot read the member \"{0}\": the JSON value is {1}, not an object", key,
                        value == null ? "null" : value.GetType().Name));
                if (!table.TryGetValue(key, out value))
                    throw new ArgumentException(string.Format(CultureInfo.InvariantCulture, "The JSON object has no member \"{0}\"", key));
            }
            return CurrentStrategy.ConvertToType(value, type);
        }

        public static bool SerializeValue(ISerializerStrategy strategy, object value, StringBuilder builder)
        {
            return SerializeValue(strategy, value, builder, 0);
        }

        static bool SerializeValue(ISerializerStrategy strategy, object value, StringBuilder builder, int depth)
        {
            if (depth > JsonTokens.MaxNesting)
                return false;
            if (value is string)
            {
                JsonTokens.WriteString((string)value, builder, false);
                return true;
            }
            if (value is IDictionary)
            {
                builder.Append('{');
                bool first = true;
                foreach (DictionaryEntry member in (IDictionary)value)
                {
                    if (!first)
                        builder.Append(',');
                    first = false;
                    if (member.Key is string)
                        JsonTokens.WriteString((string)member.Key, builder, false);
                    else if (!SerializeValue(strategy, member.Key, builder, depth + 1))
                        return false;
                    builder.Append(':');
                    if (!SerializeValue(strategy, member.Value, builder, depth + 1))
                        return false;
                }
                builder.Append('}');
                return true;
            }
            if (value is IEnumerable)
            {
                builder.Append('[');
                bool first = true;
                foreach (object element in (IEnumerable)value)
                {
                    if (!first)
                        builder.Append(',');
                    first = false;
                    if (!SerializeValue(strategy, element, builder, depth + 1))
                        return false;
                }
                builder.Append(']');
                return true;
            }
            if (IsNumber(value))
            {
                WriteNumber(value, builder);
                return true;
            }
            if (value is bool)
            {
                builder.Append((bool)value ? "true" : "false");
                return true;
            }
            if (value == null)
            {
                builder.Append("null");
                return true;
            }
            object replacement;
            return strategy.TryReplaceForWriting(value, out replacement) &&
                   SerializeValue(strategy, replacement, builder, depth + 1);
        }

        static bool IsFinite(double value)
        {
            return !double.IsNaN(value) && !double.IsInfinity(value);
        }

        static bool IsNumber(object value)
        {
            return value is sbyte || value is byte || value is short || value is ushort || value is int || value is uint ||
                   value is long || value is ulong || value is float || value is double || value is decimal;
        }

        // NaN and the infinities have no JSON form: they are written as null.
        static void WriteNumber(object value, StringBuilder builder)
        {
            if ((value is double && !IsFinite((double)value)) || (value is float && !IsFinite((float)value)))
                builder.Append("null");
            else if (value is long || value is ulong || value is int || value is uint || value is decimal || value is float)
                builder.Append(((IFormattable)value).ToString(null, CultureInfo.InvariantCulture));
            else
                builder.Append(Convert.ToDouble(value, CultureInfo.InvariantCulture).ToString("R", CultureInfo.InvariantCulture));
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
                return new JsonObject();
            }

            protected override IList NewArray()
            {
                return new JsonArray();
            }

            // A double with a point or an exponent, else a 64-bit integer.
            protected override bool ParseNumberText(string number, out object value)
            {
                long integer;
                double real;
                value = null;
                if (number.IndexOf('.') >= 0 || number.IndexOf("e", StringComparison.OrdinalIgnoreCase) >= 0)
                {
                    if (double.TryParse(number, NumberStyles.Any, CultureInfo.InvariantCulture, out real))
                        value = real;
                }
                else if (long.TryParse(number, NumberStyles.Any, CultureInfo.InvariantCulture, out integer))
                    value = integer;
                return value != null;
            }
        }
    }
}
