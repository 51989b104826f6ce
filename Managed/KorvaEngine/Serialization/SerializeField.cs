using System;

namespace KorvaEngine
{
    // Stores a private, protected or internal field of a script with the script's data.
    [AttributeUsage(AttributeTargets.Field)]
    public sealed class SerializeField : Attribute
    {
    }
}
