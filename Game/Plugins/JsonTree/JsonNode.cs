using System.IO;

namespace JsonTree
{
    // A named node of a JSON tree; it writes itself as JSON.
    public abstract class JsonNode
    {
        string m_Name = "";

        // Surrounding white space is dropped; a member's name, nothing for an element.
        public string Name
        {
            get { return m_Name; }
            set { m_Name = value == null ? "" : value.Trim(); }
        }

        public override string ToString()
        {
            using (var writer = new StringWriter(JsonFormat.NumberCulture))
            {
                Write(writer);
                return writer.ToString();
            }
        }

        public abstract override int GetHashCode();

        public abstract override bool Equals(object other);

        public abstract void Write(TextWriter writer);

        // The node's plain value: a text, a double, a nullable boolean or the item list.
        public abstract object Value { get; }

        // The member name with its colon, when the node has a name.
        protected void WriteNamePrefix(TextWriter writer)
        {
            if (m_Name.Length == 0)
                return;
            writer.Write(JsonFormat.Escape(m_Name));
            writer.Write(':');
            if (JsonFormat.IndentedOutput)
                writer.Write(' ');
        }
    }
}
