using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using System.Text;

namespace QVXNetKit
{
    // A token-based JSON reader and writer over plain dictionaries (text to object) and lists of
    // objects; numbers read as 64-bit integers or doubles. Malformed input gives nothing.
    public static class PlainJson
    {
        const string Whitespace = " \t\n\r";
        const string Separator = ", ";
        static readonly long EpochTicks = new DateTime(1970, 1, 1, 0, 0, 0).Ticks;

        // Text after the first value is ignored.
        public static object Decode(string json)
        {
            if (json == null)
                return null;
            var reader = new Reader(json.ToCharArray());
            object value = reader.ParseValue();
            return reader.Failed ? null : value;
        }

        // Nothing for a value nested deeper than the readers accept (or a cycle). Characters are
        // written as texts and NaN and the infinities as null, so that the text stays JSON.
        public static string Encode(object value)
        {
            var builder = new StringBuilder();
            return WriteValue(value, builder, 0) ? builder.ToString() : null;
        }

        sealed class Reader : JsonTreeReader
        {
            public Reader(char[] json) : base(json, Whitespace)
            {
            }

            protected override bool StrictValues
            {
                get { return false; }
            }

            protected override IDictionary NewObject()
            {
                return new Dictionary<string, object>();
            }

            protected override IList NewArray()
            {
                return new List<object>();
            }

            // An integer when it has no point and fits 64 bits, else a double.
            protected override bool ParseNumberText(string number, out object value)
            {
                long integer;
                double real;
                value = null;
                if (number.IndexOf('.') < 0 && long.TryParse(number, NumberStyles.Integer, CultureInfo.InvariantCulture, out integer))
                    value = integer;
                else if (double.TryParse(number, NumberStyles.Float | NumberStyles.AllowThousands, CultureInfo.InvariantCulture, out real))
                    value = real;
                return value != null;
            }
        }

        static bool WriteValue(object value, StringBuilder builder, int depth)
        {
            if (depth > JsonTokens.MaxNesting)
                return false;
            if (value == null)
                builder.Append("null");
            else if (value is string)
                JsonTokens.WriteString((string)value, builder, true);
            else if (value is IList)
            {
                builder.Append('[');
                bool first = true;
                foreach (object element in (IList)value)
                {
                    if (!first)
                        builder.Append(Separator);
                    first = false;
                    if (!WriteValue(element, builder, depth + 1))
                        return false;
                }
                builder.Append(']');
            }
            else if (value is IDictionary<string, object>)
            {
                var members = new List<KeyValuePair<object, object>>();
                foreach (KeyValuePair<string, object> member in (IDictionary<string, object>)value)
                    members.Add(new KeyValuePair<object, object>(member.Key, member.Value));
                return WriteObject(members, builder, depth);
            }
            else if (value is IDictionary)
            {
                var members = new List<KeyValuePair<object, object>>();
                foreach (DictionaryEntry member in (IDictionary)value)
                    members.Add(new KeyValuePair<object, object>(member.Key, member.Value));
                return WriteObject(members, builder, depth);
            }
            else if (value is bool)
                builder.Append((bool)value ? "true" : "false");
            else if (value is char)
                JsonTokens.WriteString(value.ToString(), builder, true);
            else if ((value is double && (double.IsNaN((double)value) || double.IsInfinity((double)value))) ||
                     (value is float && (float.IsNaN((float)value) || float.IsInfinity((float)value))))
                builder.Append("null");
            else if (value.GetType().IsPrimitive)
                builder.Append(Convert.ToString(value, CultureInfo.InvariantCulture));
            else if (value is DateTime)
                JsonTokens.WriteString(((((DateTime)value).Ticks - EpochTicks) / 10000.0).ToString(CultureInfo.InvariantCulture), builder, true);
            else
                return WriteReflected(value, builder, depth);
            return true;
        }

        static bool WriteObject(List<KeyValuePair<object, object>> members, StringBuilder builder, int depth)
        {
            builder.Append('{');
            for (int i = 0; i < members.Count; i++)
            {
                if (i > 0)
                    builder.Append(Separator);
                JsonTokens.WriteString(Convert.ToString(members[i].Key, CultureInfo.InvariantCulture), builder, true);
                builder.Append(':');
                if (!WriteValue(members[i].Value, builder, depth + 1))
                    return false;
            }
            builder.Append('}');
            return true;
        }

        // Fields, then properties, public and not; automatic properties' storage fields are left
        // to their properties, and indexers and properties without a getter are skipped.
        static bool WriteReflected(object value, StringBuilder builder, int depth)
        {
            const BindingFlags Members = BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic;
            var members = new List<KeyValuePair<object, object>>();
            Type type = value.GetType();
            foreach (FieldInfo field in type.GetFields(Members))
            {
                if (field.IsPrivate && field.Name.Contains("k__BackingField"))
                    continue;
                members.Add(new KeyValuePair<object, object>(field.Name, field.GetValue(value)));
            }
            foreach (PropertyInfo property in type.GetProperties(Members))
            {
                if (property.GetIndexParameters().Length > 0 || property.GetGetMethod(true) == null)
                    continue;
                members.Add(new KeyValuePair<object, object>(property.Name, property.GetValue(value, null)));
            }
            return WriteObject(members, builder, depth);
        }
    }
}
