using System;

namespace QVXNetKit
{
    // What MappedJson asks of the values it does not know itself, and of typed reading.
    public interface ISerializerStrategy
    {
        // A value MappedJson can write in place of this one; false when there is none.
        bool TryReplaceForWriting(object value, out object replacement);
        // A parsed value (text, bool, long, double, JsonObject, JsonArray, null) as the type.
        object ConvertToType(object value, Type type);
    }
}
