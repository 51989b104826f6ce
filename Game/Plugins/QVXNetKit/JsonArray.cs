using System.Collections.Generic;

namespace QVXNetKit
{
    // A JSON array as MappedJson reads it; its text is its JSON, pretty-printed.
    public class JsonArray : List<object>
    {
        public override string ToString()
        {
            return JsonFormatter.FormatText(MappedJson.Serialize(this)) ?? "";
        }
    }
}
