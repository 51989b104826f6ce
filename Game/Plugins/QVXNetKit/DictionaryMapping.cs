using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using KorvaEngine;

namespace QVXNetKit
{
    // Objects built from decoded dictionaries and turned back into them, by the FieldKeyAttribute
    // of their fields, recursively for nested objects and lists of objects.
    public static class DictionaryMapping
    {
        const BindingFlags InstanceFields = BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic;
        const string ListWithoutFlagMessage = "DictionaryMapping: a list for a field without the list flag, key ";

        static readonly MethodInfo ToObjectMethod = typeof(DictionaryMapping).GetMethod("ToObject");
        static readonly MethodInfo ToListMethod = typeof(DictionaryMapping).GetMethod("ToList");

        // Consumes the dictionary: every key mapped to a field is removed from it.
        public static T ToObject<T>(IDictionary<string, object> dictionary) where T : new()
        {
            var result = new T();
            object boxed = result;
            foreach (FieldInfo field in typeof(T).GetFields(InstanceFields))
            {
                foreach (FieldKeyAttribute attribute in field.GetCustomAttributes(typeof(FieldKeyAttribute), true))
                {
                    object value;
                    if (attribute.key == null || !dictionary.TryGetValue(attribute.key, out value))
                        continue;
                    if (value is IDictionary)
                    {
                        Type elementType = attribute.elementType ?? field.FieldType;
                        field.SetValue(boxed, ToObjectMethod.MakeGenericMethod(elementType).Invoke(null, new[] { value }));
                    }
                    else if (value is IList)
                    {
                        Type elementType = attribute.elementType ?? ElementTypeOf(field.FieldType);
                        if (!attribute.isList || elementType == null)
                        {
                            Debug.LogError(ListWithoutFlagMessage + attribute.key);
                            continue;
                        }
                        field.SetValue(boxed, ToListMethod.MakeGenericMethod(elementType).Invoke(null, new[] { value }));
                    }
                    else
                        field.SetValue(boxed, ChangeType(value, field.FieldType));
                    dictionary.Remove(attribute.key);
                }
            }
            return (T)boxed;
        }

        // Every element must be a dictionary from text to object (else an InvalidCastException).
        public static List<T> ToList<T>(IEnumerable sequence) where T : new()
        {
            var list = new List<T>();
            foreach (object element in sequence)
                list.Add(ToObject<T>((IDictionary<string, object>)element));
            return list;
        }

        public static Dictionary<string, object> ToDictionary(object value)
        {
            var result = new Dictionary<string, object>();
            Collect(value, (key, member) => result[key] = member, element => ToDictionary(element), () => new List<object>());
            return result;
        }

        public static Hashtable ToHashtable(object value)
        {
            var result = new Hashtable();
            Collect(value, (key, member) => result[key] = member, element => ToHashtable(element), () => new ArrayList());
            return result;
        }

        // The attributed fields' values under their keys: lists element by element and nested
        // objects through convert, the rest as they are.
        static void Collect(object value, Action<string, object> store, Func<object, object> convert, Func<IList> newList)
        {
            if (value == null)
                return;
            foreach (FieldInfo field in value.GetType().GetFields(InstanceFields))
            {
                foreach (FieldKeyAttribute attribute in field.GetCustomAttributes(typeof(FieldKeyAttribute), true))
                {
                    if (attribute.key == null)
                        continue;
                    object member = field.GetValue(value);
                    if (attribute.isList)
                    {
                        var elements = member as IEnumerable;
                        if (elements != null)
                        {
                            IList list = newList();
                            foreach (object element in elements)
                                list.Add(convert(element));
                            member = list;
                        }
                    }
                    else if (attribute.elementType != null && member != null)
                        member = convert(member);
                    store(attribute.key, member);
                }
            }
        }

        static Type ElementTypeOf(Type listType)
        {
            return listType.IsGenericType ? listType.GetGenericArguments()[0] : null;
        }

        internal static object ChangeType(object value, Type type)
        {
            if (ReflectionUtils.IsNullableType(type))
                return ReflectionUtils.ToNullableType(value, type);
            return System.Convert.ChangeType(value, type, CultureInfo.InvariantCulture);
        }
    }
}
