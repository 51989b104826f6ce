using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;

namespace QVXNetKit
{
    public static class ReflectionUtils
    {
        public static Attribute GetAttribute(MemberInfo member, Type attributeType)
        {
            if (member == null || attributeType == null || !Attribute.IsDefined(member, attributeType))
                return null;
            return Attribute.GetCustomAttribute(member, attributeType);
        }

        public static Attribute GetAttribute(Type type, Type attributeType)
        {
            if (type == null || attributeType == null || !Attribute.IsDefined(type, attributeType))
                return null;
            return Attribute.GetCustomAttribute(type, attributeType);
        }

        // IList<T>, ICollection<T>, IEnumerable<T>, or List<T>.
        public static bool IsTypeGenericCollectionInterface(Type type)
        {
            if (!type.IsGenericType)
                return false;
            Type definition = type.GetGenericTypeDefinition();
            return definition == typeof(IList<>) || definition == typeof(ICollection<>) || definition == typeof(IEnumerable<>) ||
                   definition == typeof(List<>);
        }

        public static bool IsTypeDictionary(Type type)
        {
            if (typeof(IDictionary).IsAssignableFrom(type))
                return true;
            return type.IsGenericType && type.GetGenericTypeDefinition() == typeof(IDictionary<,>);
        }

        public static bool IsNullableType(Type type)
        {
            return type.IsGenericType && type.GetGenericTypeDefinition() == typeof(Nullable<>);
        }

        public static object ToNullableType(object value, Type nullableType)
        {
            return value == null ? null : Convert.ChangeType(value, Nullable.GetUnderlyingType(nullableType), CultureInfo.InvariantCulture);
        }
    }
}
