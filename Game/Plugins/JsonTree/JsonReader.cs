using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text.RegularExpressions;

namespace JsonTree
{
    // Reads JSON text into a tree of nodes. Malformed text raises a FormatException. Nesting is
    // followed on a stack of its own, not by recursion, and limited to JsonFormat.MaxNesting.
    public class JsonReader
    {
        static readonly Regex WordExpression = new Regex(@"\G(true|false|null)", RegexOptions.IgnoreCase | RegexOptions.CultureInvariant);
        static readonly Regex NumberExpression = new Regex(@"\G-?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?", RegexOptions.CultureInvariant);

        readonly object m_Lock = new object();
        string m_Text = "";
        int m_Position;

        // The open collection and the name its next value takes.
        struct Open
        {
            public JsonNodeCollection Collection;
            public string MemberName;
        }

        // Text after the first value is not examined.
        public JsonNode Parse(string text)
        {
            lock (m_Lock)
            {
                m_Position = 0;
                m_Text = text == null ? "" : text.Trim();
                if (m_Text.Length == 0)
                    throw new FormatException("JsonTree: the text holds no JSON value");
                return ParseValue();
            }
        }

        JsonNode ParseValue()
        {
            var open = new List<Open>();
            while (true)
            {
                // A value position.
                SkipWhitespace();
                JsonNode node;
                char c = Current();
                if (c == '{' || c == '[')
                {
                    if (open.Count >= JsonFormat.MaxNesting)
                        throw Error("the text is nested deeper than " + JsonFormat.MaxNesting + " levels");
                    m_Position++;
                    JsonNodeCollection collection = c == '{' ? (JsonNodeCollection)new JsonMemberSet() : new JsonNodeArray();
                    SkipWhitespace();
                    if (Current() != Closing(collection))
                    {
                        open.Add(new Open { Collection = collection, MemberName = ReadMemberName(collection) });
                        continue;
                    }
                    m_Position++;
                    node = collection;
                }
                else
                    node = ParseScalar(c);

                // The value is complete: it joins its collection, which may complete in turn.
                while (true)
                {
                    if (open.Count == 0)
                        return node;
                    Open parent = open[open.Count - 1];
                    if (parent.MemberName != null)
                        node.Name = parent.MemberName;
                    parent.Collection.Add(node);
                    SkipWhitespace();
                    if (m_Position < m_Text.Length && m_Text[m_Position] == ',')
                    {
                        m_Position++;
                        parent.MemberName = ReadMemberName(parent.Collection);
                        open[open.Count - 1] = parent;
                        break;
                    }
                    if (Current() != Closing(parent.Collection))
                        throw Error("expected '" + Closing(parent.Collection) + "'");
                    m_Position++;
                    open.RemoveAt(open.Count - 1);
                    node = parent.Collection;
                }
            }
        }

        static char Closing(JsonNodeCollection collection)
        {
            return collection is JsonMemberSet ? '}' : ']';
        }

        // A member set's next member name and its colon; null for an array.
        string ReadMemberName(JsonNodeCollection collection)
        {
            if (!(collection is JsonMemberSet))
                return null;
            SkipWhitespace();
            string name = ReadQuotedText();
            SkipWhitespace();
            if (Current() != ':')
                throw Error("expected ':' after the member name");
            m_Position++;
            return name;
        }

        JsonNode ParseScalar(char c)
        {
            if (c == '"')
                return new JsonText(ReadQuotedText());
            if (c == '-' || (c >= '0' && c <= '9'))
                return ParseNumber();
            if (c == 't' || c == 'f' || c == 'n')
            {
                Match word = WordExpression.Match(m_Text, m_Position);
                if (!word.Success)
                    throw Error("not a JSON word");
                m_Position += word.Length;
                return new JsonBoolean(word.Value);
            }
            throw Error("no JSON value starts with '" + c + "'");
        }

        JsonNode ParseNumber()
        {
            Match number = NumberExpression.Match(m_Text, m_Position);
            if (!number.Success)
                throw Error("not a JSON number");
            double value;
            if (!double.TryParse(number.Value, NumberStyles.AllowLeadingSign | NumberStyles.AllowDecimalPoint | NumberStyles.AllowExponent, JsonFormat.NumberCulture, out value) ||
                double.IsInfinity(value))
                throw Error("the number " + number.Value + " is out of range");
            // The runtime's parse loses the sign of a negative zero.
            if (value == 0 && number.Value[0] == '-')
                value = -value;
            m_Position += number.Length;
            return new JsonNumber(value);
        }

        // The content of a quoted text, unescaped as it stands (its white space kept).
        string ReadQuotedText()
        {
            if (Current() != '"')
                throw Error("expected '\"'");
            int start = ++m_Position;
            while (true)
            {
                char c = Current();
                if (c == '"')
                    break;
                m_Position += c == '\\' ? 2 : 1;
            }
            string content = m_Text.Substring(start, m_Position - start);
            m_Position++;
            return JsonFormat.UnescapeContent(content);
        }

        void SkipWhitespace()
        {
            while (m_Position < m_Text.Length && char.IsWhiteSpace(m_Text[m_Position]))
                m_Position++;
        }

        char Current()
        {
            if (m_Position >= m_Text.Length)
                throw Error("the text ends too early");
            return m_Text[m_Position];
        }

        FormatException Error(string what)
        {
            return new FormatException("JsonTree: " + what + " at position " + m_Position);
        }
    }
}
