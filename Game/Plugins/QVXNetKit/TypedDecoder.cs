using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;

namespace QVXNetKit
{
    // Decoded JSON as an object or a list of objects of a requested type, members of system types
    // set through converting setters. A mismatched shape is logged and gives the default.
    public class TypedDecoder
    {
        const string SystemPrefix = "System.";
        const string NoDictionaryForKey = "TypedDecoder: no object to take the key ";
        const string NoDictionaryForKeyEnd = " from: ";
        const string NoList = "TypedDecoder: a list was expected: ";
        const string NoObjectInList = "TypedDecoder: an element of the list is no object: ";
        const string NoObject = "TypedDecoder: an object was expected: ";

        // Per decoded type, the setters of its members by name.
        readonly Dictionary<Type, Dictionary<string, Action<object, object>>> m_Setters =
            new Dictionary<Type, Dictionary<string, Action<object, object>>>();

        public static T Decode<T>(string json, string key)
        {
            object value = RestJson.Decode(json);
            if (value == null)
                return default(T);
            return new TypedDecoder().Convert<T>(value, key);
        }

        public T Convert<T>(object value, string key)
        {
            if (key != null)
            {
                var holder = value as IDictionary<string, object>;
                if (holder == null)
                {
                    RestUtils.LogObject(NoDictionaryForKey + key + NoDictionaryForKeyEnd + Describe(value));
                    return default(T);
                }
                holder.TryGetValue(key, out value);
            }
            Type type = typeof(T);
            if (type.IsGenericType && type.GetGenericTypeDefinition() == typeof(List<>))
            {
                var elements = value as IList;
                if (elements == null)
                {
                    RestUtils.LogObject(NoList + Describe(value));
                    return default(T);
                }
                Type elementType = type.GetGenericArguments()[0];
                var list = (IList)Activator.CreateInstance(type);
                foreach (object element in elements)
                {
                    var member = element as IDictionary<string, object>;
                    if (member == null)
                    {
                        RestUtils.LogObject(NoObjectInList + Describe(element));
                        break;
                    }
                    list.Add(ConvertObject(elementType, member));
                }
                return (T)list;
            }
            var dictionary = value as IDictionary<string, object>;
            if (dictionary == null)
            {
                RestUtils.LogObject(NoObject + Describe(value));
                return default(T);
            }
            return (T)ConvertObject(type, dictionary);
        }

        public object ConvertObject(Type type, IDictionary<string, object> dictionary)
        {
            object instance = Activator.CreateInstance(type);
            Dictionary<string, Action<object, object>> setters = SettersOf(type);
            foreach (KeyValuePair<string, object> entry in dictionary)
            {
                Action<object, object> setter;
                if (setters.TryGetValue(entry.Key, out setter))
                    setter(instance, entry.Value);
            }
            return instance;
        }

        Dictionary<string, Action<object, object>> SettersOf(Type type)
        {
            Dictionary<string, Action<object, object>> setters;
            if (m_Setters.TryGetValue(type, out setters))
                return setters;
            setters = new Dictionary<string, Action<object, object>>();
            foreach (FieldInfo field in type.GetFields(BindingFlags.Instance | BindingFlags.Public))
            {
                if (IsSystemType(field.FieldType))
                {
                    FieldInfo target = field;
                    setters[field.Name] = (instance, value) => target.SetValue(instance, DictionaryMapping.ChangeType(value, target.FieldType));
                }
            }
            foreach (PropertyInfo property in type.GetProperties(BindingFlags.Instance | BindingFlags.Public))
            {
                if (IsSystemType(property.PropertyType) && property.CanWrite && property.GetIndexParameters().Length == 0)
                {
                    PropertyInfo target = property;
                    setters[property.Name] = (instance, value) => target.SetValue(instance, DictionaryMapping.ChangeType(value, target.PropertyType), null);
                }
            }
            m_Setters[type] = setters;
            return setters;
        }

        static bool IsSystemType(Type type)
        {
            return type.FullName != null && type.FullName.StartsWith(SystemPrefix, StringComparison.Ordinal);
        }

        static string Describe(object value)
        {
            return value == null ? "null" : PlainJson.Encode(value) ?? value.ToString();
        }
    }
}
