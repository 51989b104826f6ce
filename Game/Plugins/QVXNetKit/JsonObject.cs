using System.Collections.Generic;

namespace QVXNetKit
{
    // A JSON object as MappedJson reads it; its text is its JSON, pretty-printed.
    public class JsonObject : Dictionary<string, object>
    {
        public override string ToString()
        {
            return JsonFormatter.FormatText(MappedJson.Serialize(this)) ?? "";
        }
    }
}
