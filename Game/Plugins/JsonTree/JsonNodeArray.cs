using System.Collections.Generic;

namespace JsonTree
{
    public class JsonNodeArray : JsonNodeCollection
    {
        public JsonNodeArray()
        {
        }

        public JsonNodeArray(IEnumerable<JsonNode> nodes) : base(nodes)
        {
        }

        public JsonNodeArray(string name) : base(name)
        {
        }

        public JsonNodeArray(string name, IEnumerable<JsonNode> nodes) : base(name, nodes)
        {
        }

        protected override char OpeningCharacter
        {
            get { return '['; }
        }

        protected override char ClosingCharacter
        {
            get { return ']'; }
        }
    }
}
