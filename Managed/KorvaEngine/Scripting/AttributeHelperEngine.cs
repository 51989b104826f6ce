using System;
using System.Collections.Generic;

namespace KorvaEngine
{
    // The engine reads script classes' attributes through this class.
    internal static class AttributeHelperEngine
    {
        // The component types a script class requires (its own and its bases' attributes, up to
        // MonoBehaviour); null when it declares none. Null types are skipped but in the shortcut
        // for a single attribute on a direct MonoBehaviour subclass, which gives all three.
        static Type[] GetRequiredComponents(Type klass)
        {
            List<Type> required = null;
            for (Type current = klass; current != null && current != typeof(MonoBehaviour); current = current.BaseType)
            {
                object[] attributes = current.GetCustomAttributes(typeof(RequiredComponentAttribute), false);
                foreach (object element in attributes)
                {
                    RequiredComponentAttribute attribute = (RequiredComponentAttribute)element;
                    if (required == null && attributes.Length == 1 && current.BaseType == typeof(MonoBehaviour))
                        return new Type[] { attribute.type0, attribute.type1, attribute.type2 };
                    if (required == null)
                        required = new List<Type>();
                    foreach (Type type in new Type[] { attribute.type0, attribute.type1, attribute.type2 })
                    {
                        if (type != null)
                            required.Add(type);
                    }
                }
            }
            return required != null ? required.ToArray() : null;
        }

        // Whether the class or one of its bases below MonoBehaviour carries EditModeScript itself.
        static bool CheckIsEditorScript(Type klass)
        {
            for (Type current = klass; current != null && current != typeof(MonoBehaviour); current = current.BaseType)
            {
                if (current.GetCustomAttributes(typeof(EditModeScriptAttribute), false).Length > 0)
                    return true;
            }
            return false;
        }
    }
}
