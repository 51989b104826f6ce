using System;
using System.IO;

namespace JsonTree
{
    // true, false, or no value (null).
    public class JsonBoolean : JsonNode
    {
        public JsonBoolean(bool? value)
        {
            State = value;
        }

        // Null or empty text and "null" (any case) give no value, "true" and "false" theirs;
        // any other word is not supported.
        public JsonBoolean(string text)
        {
            if (string.IsNullOrEmpty(text))
                return;
            switch (text.Trim().ToLowerInvariant())
            {
                case "null":
                    return;
                case "true":
                    State = true;
                    return;
                case "false":
                    State = false;
                    return;
            }
            throw new NotSupportedException("JsonTree: \"" + text + "\" is not a boolean");
        }

        public bool? State { get; set; }

        public override object Value
        {
            get { return State; }
        }

        public override bool Equals(object other)
        {
            var boolean = other as JsonBoolean;
            return boolean != null && boolean.State == State;
        }

        public override int GetHashCode()
        {
            return State.HasValue ? (State.Value ? 1 : 2) : 0;
        }

        public override void Write(TextWriter writer)
        {
            WriteNamePrefix(writer);
            writer.Write(State.HasValue ? (State.Value ? "true" : "false") : "null");
        }
    }
}
