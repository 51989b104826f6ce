using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;

namespace QVXNetKit
{
    // Writes dates, GUIDs, URIs and enumerations by value and other objects as JSON objects of
    // their fields and properties; fills new objects from parsed JSON objects.
    public class MemberMapStrategy : ISerializerStrategy
    {
        static readonly string[] DateFormats =
        {
            "yyyy-MM-dd'T'HH:mm:ss.FFFFFFF'Z'",
            "yyyy-MM-dd'T'HH:mm:ss'Z'",
            "yyyy-MM-dd'T'HH:mm:ssK",
        };

        protected readonly CacheResolver cacheResolver;

        public MemberMapStrategy()
        {
            cacheResolver = new CacheResolver(FillMemberMaps);
        }

        // Every instance property, then every instance field, public or not; a field named like a
        // property is left out. Indexers are no members.
        protected virtual void FillMemberMaps(Type type, SafeDictionary<string, MemberMap> maps)
        {
            const BindingFlags Members = BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic;
            foreach (PropertyInfo property in type.GetProperties(Members))
            {
                if (property.GetIndexParameters().Length == 0)
                    maps.Add(property.Name, new MemberMap(property));
            }
            foreach (FieldInfo field in type.GetFields(Members))
                maps.Add(field.Name, new MemberMap(field));
        }

        public virtual bool TryReplaceForWriting(object value, out object replacement)
        {
            return TryWriteKnown(value, out replacement) || TryWriteUnknown(value, out replacement);
        }

        protected virtual bool TryWriteKnown(object value, out object replacement)
        {
            replacement = null;
            if (value is DateTime)
                replacement = ((DateTime)value).ToUniversalTime().ToString(DateFormats[0], CultureInfo.InvariantCulture);
            else if (value is Guid)
                replacement = ((Guid)value).ToString("D");
            else if (value is Uri)
                replacement = value.ToString();
            else if (value is Enum)
                replacement = EnumToNumber((Enum)value);
            else
                return false;
            return true;
        }

        protected virtual object EnumToNumber(Enum value)
        {
            return Convert.ToDouble(value, CultureInfo.InvariantCulture);
        }

        protected virtual bool TryWriteUnknown(object value, out object replacement)
        {
            replacement = null;
            Type type = value.GetType();
            if (type.FullName == null)
                return false;
            var members = new JsonObject();
            foreach (KeyValuePair<string, MemberMap> map in cacheResolver.MapsFor(type))
            {
                if (map.Value.getter != null)
                    members.Add(map.Key, map.Value.getter(value));
            }
            replacement = members;
            return true;
        }

        public virtual object ConvertToType(object value, Type type)
        {
            object result = ConvertValue(value, type);
            return ReflectionUtils.IsNullableType(type) ? ReflectionUtils.ToNullableType(result, type) : result;
        }

        object ConvertValue(object value, Type type)
        {
            if (value is string)
            {
                var text = (string)value;
                if (text.Length > 0 && (type == typeof(DateTime) || type == typeof(DateTime?)))
                    return DateTime.ParseExact(text, DateFormats, CultureInfo.InvariantCulture,
                                               DateTimeStyles.AssumeUniversal | DateTimeStyles.AdjustToUniversal);
                return text;
            }
            if (value is bool)
                return value;
            if (value is long || value is double)
            {
                if (value.GetType() == type || !typeof(IConvertible).IsAssignableFrom(type))
                    return value;
                return Convert.ChangeType(value, type, CultureInfo.InvariantCulture);
            }
            var table = value as IDictionary<string, object>;
            if (table != null)
                return ConvertObject(table, type);
            var list = value as IList<object>;
            if (list != null)
                return ConvertList(list, type) ?? value;
            return value;
        }

        object ConvertObject(IDictionary<string, object> table, Type type)
        {
            if (ReflectionUtils.IsTypeDictionary(type))
            {
                Type[] arguments = type.GetGenericArguments();
                Type keyType = arguments.Length == 2 ? arguments[0] : typeof(string);
                Type valueType = arguments.Length == 2 ? arguments[1] : typeof(object);
                var dictionary = (IDictionary)CacheResolver.NewInstance(typeof(Dictionary<,>).MakeGenericType(keyType, valueType));
                foreach (KeyValuePair<string, object> member in table)
                    dictionary.Add(member.Key, ConvertToType(member.Value, valueType));
                return dictionary;
            }
            object instance = CacheResolver.NewInstance(type);
            SafeDictionary<string, MemberMap> maps = cacheResolver.MapsFor(type);
            if (maps == null)
                return instance;
            foreach (KeyValuePair<string, MemberMap> map in maps)
            {
                object member;
                if (map.Value.setter != null && table.TryGetValue(map.Key, out member))
                    map.Value.setter(instance, ConvertToType(member, map.Value.type));
            }
            return instance;
        }

        // Null when the type takes no list.
        object ConvertList(IList<object> list, Type type)
        {
            if (type.IsArray)
            {
                Type elementType = type.GetElementType();
                Array array = Array.CreateInstance(elementType, list.Count);
                for (int i = 0; i < list.Count; i++)
                    array.SetValue(ConvertToType(list[i], elementType), i);
                return array;
            }
            if (!ReflectionUtils.IsTypeGenericCollectionInterface(type))
                return null;
            Type itemType = type.GetGenericArguments()[0];
            var typed = (IList)CacheResolver.NewInstance(typeof(List<>).MakeGenericType(itemType));
            foreach (object item in list)
                typed.Add(ConvertToType(item, itemType));
            return typed;
        }
    }
}
