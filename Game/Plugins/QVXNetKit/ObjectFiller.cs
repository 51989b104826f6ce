using System;
using System.Collections.Generic;
using System.Reflection;
using System.Text;

namespace QVXNetKit
{
    // A data object that fills its public members of plain system types from a dictionary or a
    // JSON text, values assigned as they are, and lists its members in its text form.
    public class ObjectFiller
    {
        const string SystemPrefix = "System.";
        const string Header = "ObjectFiller ";
        const string LineFormat = "\n  {0}: {1}";

        public void FillFromJson(string json)
        {
            Fill(json.DictionaryFromJson());
        }

        // A key of no such member is skipped; a value of another type raises the reflection's
        // ArgumentException.
        public void Fill(IDictionary<string, object> dictionary)
        {
            if (dictionary == null)
                return;
            Dictionary<string, Action<object>> setters = BuildSetters();
            foreach (KeyValuePair<string, object> entry in dictionary)
            {
                Action<object> setter;
                if (setters.TryGetValue(entry.Key, out setter))
                    setter(entry.Value);
            }
        }

        // Nothing unless the text is a JSON array; an element that is no object gives an unfilled T.
        public static List<T> ListFromJson<T>(string json) where T : ObjectFiller, new()
        {
            List<object> elements = json.ListFromJson();
            if (elements == null)
                return null;
            var list = new List<T>();
            foreach (object element in elements)
            {
                var filled = new T();
                filled.Fill(element as IDictionary<string, object>);
                list.Add(filled);
            }
            return list;
        }

        public override string ToString()
        {
            var text = new StringBuilder(Header).Append(GetType().Name);
            foreach (FieldInfo field in GetType().GetFields(BindingFlags.Instance | BindingFlags.Public))
                text.AppendFormat(LineFormat, field.Name, field.GetValue(this));
            foreach (PropertyInfo property in GetType().GetProperties(BindingFlags.Instance | BindingFlags.Public))
            {
                if (property.CanRead && property.GetIndexParameters().Length == 0)
                    text.AppendFormat(LineFormat, property.Name, property.GetValue(this, null));
            }
            return text.ToString();
        }

        internal static bool IsPlainSystemType(Type type)
        {
            return !type.IsGenericType && type.FullName != null && type.FullName.StartsWith(SystemPrefix, StringComparison.Ordinal);
        }

        Dictionary<string, Action<object>> BuildSetters()
        {
            var setters = new Dictionary<string, Action<object>>();
            foreach (FieldInfo field in GetType().GetFields(BindingFlags.Instance | BindingFlags.Public))
            {
                if (IsPlainSystemType(field.FieldType))
                {
                    FieldInfo target = field;
                    setters[field.Name] = value => target.SetValue(this, value);
                }
            }
            foreach (PropertyInfo property in GetType().GetProperties(BindingFlags.Instance | BindingFlags.Public))
            {
                if (IsPlainSystemType(property.PropertyType) && property.CanRead && property.CanWrite && property.GetIndexParameters().Length == 0)
                {
                    PropertyInfo target = property;
                    setters[property.Name] = value => target.SetValue(this, value, null);
                }
            }
            return setters;
        }
    }
}
