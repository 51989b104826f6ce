using System;

namespace KorvaEngine
{
    // Stores every non-public field that the class itself declares (base classes decide for
    // their own fields).
    [AttributeUsage(AttributeTargets.Class, Inherited = false)]
    public sealed class SerializePrivateVariables : Attribute
    {
    }
}
