using System;
using System.Reflection;

namespace QVXNetKit
{
    // One field or property of a type, with its accessors (none where the member has none).
    public class MemberMap
    {
        public readonly MemberInfo member;
        public readonly Type type;
        public readonly MemberGetter getter;
        public readonly MemberSetter setter;

        public MemberMap(PropertyInfo property)
        {
            member = property;
            type = property.PropertyType;
            getter = CacheResolver.MakePropertyGetter(property);
            setter = CacheResolver.MakePropertySetter(property);
        }

        public MemberMap(FieldInfo field)
        {
            member = field;
            type = field.FieldType;
            getter = CacheResolver.MakeFieldGetter(field);
            setter = CacheResolver.MakeFieldSetter(field);
        }
    }
}
