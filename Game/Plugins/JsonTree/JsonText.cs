using System.IO;

namespace JsonTree
{
    public class JsonText : JsonNode
    {
        string m_Text = "";

        public JsonText()
        {
        }

        public JsonText(string text)
        {
            Text = text;
        }

        public JsonText(string name, string text)
        {
            Name = name;
            Text = text;
        }

        public string Text
        {
            get { return m_Text; }
            set { m_Text = value ?? ""; }
        }

        public override object Value
        {
            get { return m_Text; }
        }

        public override bool Equals(object other)
        {
            var text = other as JsonText;
            return text != null && string.Equals(text.m_Text, m_Text, System.StringComparison.Ordinal);
        }

        public override int GetHashCode()
        {
            return m_Text.GetHashCode();
        }

        public override void Write(TextWriter writer)
        {
            WriteNamePrefix(writer);
            writer.Write(JsonFormat.Escape(m_Text));
        }
    }
}
