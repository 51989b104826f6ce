using System;

namespace QVXNetKit
{
    // The dictionary key a field maps to; for a nested object its type, for a list of objects
    // its element type with the list flag.
    [AttributeUsage(AttributeTargets.Field, AllowMultiple = true, Inherited = true)]
    public class FieldKeyAttribute : Attribute
    {
        public readonly string key;
        public readonly Type elementType;
        public readonly bool isList;

        public FieldKeyAttribute(string key) : this(key, null, false)
        {
        }

        public FieldKeyAttribute(string key, Type elementType) : this(key, elementType, false)
        {
        }

        public FieldKeyAttribute(string key, Type elementType, bool isList)
        {
            this.key = key;
            this.elementType = elementType;
            this.isList = isList;
        }
    }
}
