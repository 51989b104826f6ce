using System;
using System.Collections.Generic;

namespace JsonTree
{
    // A JSON object: its members are the named items.
    public class JsonMemberSet : JsonNodeCollection
    {
        public JsonMemberSet()
        {
        }

        public JsonMemberSet(IEnumerable<JsonNode> nodes) : base(nodes)
        {
        }

        public JsonMemberSet(string name) : base(name)
        {
        }

        public JsonMemberSet(string name, IEnumerable<JsonNode> nodes) : base(name, nodes)
        {
        }

        protected override char OpeningCharacter
        {
            get { return '{'; }
        }

        protected override char ClosingCharacter
        {
            get { return '}'; }
        }

        // The first member of that name, or null.
        public JsonNode Find(string name)
        {
            foreach (JsonNode node in this)
            {
                if (string.Equals(node.Name, name, StringComparison.Ordinal))
                    return node;
            }
            return null;
        }
    }
}
