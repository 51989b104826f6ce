using System;
using System.Reflection;

namespace QVXNetKit
{
    // The member maps of each type, found by reflection once and cached, and the makers of new
    // instances.
    public class CacheResolver
    {
        static readonly SafeDictionary<Type, InstanceMaker> sConstructorCache = new SafeDictionary<Type, InstanceMaker>();

        readonly MapFiller m_Filler;
        readonly SafeDictionary<Type, SafeDictionary<string, MemberMap>> m_MapsCache = new SafeDictionary<Type, SafeDictionary<string, MemberMap>>();

        public CacheResolver(MapFiller filler)
        {
            m_Filler = filler;
        }

        // Nothing for no type and for object itself.
        public SafeDictionary<string, MemberMap> MapsFor(Type type)
        {
            if (type == null || type == typeof(object))
                return null;
            SafeDictionary<string, MemberMap> maps;
            if (m_MapsCache.TryGetValue(type, out maps))
                return maps;
            maps = new SafeDictionary<string, MemberMap>();
            m_Filler(type, maps);
            m_MapsCache.Add(type, maps);
            return maps;
        }

        // By the type's public constructor without parameters; a type without one raises the
        // runtime's missing-method error.
        public static object NewInstance(Type type)
        {
            InstanceMaker maker;
            if (!sConstructorCache.TryGetValue(type, out maker))
            {
                ConstructorInfo constructor = type.GetConstructor(Type.EmptyTypes);
                if (constructor == null)
                    throw new MissingMethodException(type.FullName, ".ctor");
                maker = () => constructor.Invoke(null);
                sConstructorCache.Add(type, maker);
            }
            return maker();
        }

        public static MemberGetter MakeFieldGetter(FieldInfo field)
        {
            return source => field.GetValue(source);
        }

        // Nothing for constants and read-only fields.
        public static MemberSetter MakeFieldSetter(FieldInfo field)
        {
            if (field.IsLiteral || field.IsInitOnly)
                return null;
            return (target, value) => field.SetValue(target, value);
        }

        public static MemberGetter MakePropertyGetter(PropertyInfo property)
        {
            MethodInfo accessor = property.GetGetMethod(true);
            if (accessor == null)
                return null;
            return source => accessor.Invoke(source, new object[0]);
        }

        public static MemberSetter MakePropertySetter(PropertyInfo property)
        {
            MethodInfo accessor = property.GetSetMethod(true);
            if (accessor == null)
                return null;
            return (target, value) => accessor.Invoke(target, new[] { value });
        }
    }
}
