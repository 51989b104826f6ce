using System;
using System.Collections.Generic;
using System.Text;

namespace QVXNetKit
{
    // Re-indents a JSON text for logs by its characters alone: a line per object member, arrays on
    // one line, blanks between tokens dropped. A formatter is for one text.
    public class JsonFormatter
    {
        const char IndentUnit = '\t';
        const char Spacer = ' ';

        readonly Stack<JsonContextType> m_Context = new Stack<JsonContextType>();
        bool m_InDoubleString;
        bool m_InSingleString;
        bool m_InMemberValue;
        // The character before was an unescaped backslash inside a string.
        bool m_Escaping;

        // Text whose braces or brackets do not balance, or that nests deeper than the toolkit's
        // readers take, comes back unchanged: every line's indent is then bounded, so the cost
        // and the output stay linear in the text.
        public static string FormatText(string text)
        {
            if (text == null)
                return null;
            return new JsonFormatter().FormatPass(text);
        }

        public static StringBuilder AppendIndents(int count, StringBuilder builder)
        {
            return builder.Append(IndentUnit, count);
        }

        bool InString
        {
            get { return m_InDoubleString || m_InSingleString; }
        }

        public string FormatPass(string text)
        {
            var output = new StringBuilder(text.Length * 2);
            foreach (char c in text)
            {
                bool escaped = m_Escaping;
                m_Escaping = InString && !escaped && c == '\\';
                if (InString && c != '"' && c != '\'')
                {
                    output.Append(c);
                    continue;
                }
                switch (c)
                {
                    case '{':
                        if (m_InMemberValue || (m_Context.Count > 0 && m_Context.Peek() != JsonContextType.InArray))
                            AppendIndents(m_Context.Count, output.Append(Environment.NewLine));
                        if (m_Context.Count >= JsonTokens.MaxNesting)
                            return text;
                        output.Append(c);
                        m_Context.Push(JsonContextType.InObject);
                        AppendIndents(m_Context.Count, output.Append(Environment.NewLine));
                        break;
                    case '}':
                        if (m_Context.Count == 0)
                            return text;
                        output.Append(Environment.NewLine);
                        m_Context.Pop();
                        AppendIndents(m_Context.Count, output).Append(c);
                        break;
                    case '[':
                        if (m_Context.Count >= JsonTokens.MaxNesting)
                            return text;
                        output.Append(c);
                        m_Context.Push(JsonContextType.InArray);
                        break;
                    case ']':
                        if (m_Context.Count == 0)
                            return text;
                        output.Append(c);
                        m_Context.Pop();
                        break;
                    case ',':
                        output.Append(c).Append(Spacer);
                        if (m_Context.Count == 0 || m_Context.Peek() != JsonContextType.InArray)
                        {
                            AppendIndents(m_Context.Count, output).Append(Environment.NewLine);
                            AppendIndents(m_Context.Count, output);
                            m_InMemberValue = false;
                        }
                        break;
                    case ':':
                        m_InMemberValue = true;
                        output.Append(c).Append(Spacer);
                        break;
                    case '"':
                        if (!m_InSingleString && !escaped)
                            m_InDoubleString = !m_InDoubleString;
                        output.Append(c);
                        break;
                    case '\'':
                        if (!m_InDoubleString && !escaped)
                            m_InSingleString = !m_InSingleString;
                        output.Append(c);
                        break;
                    case ' ':
                        break;
                    default:
                        output.Append(c);
                        break;
                }
            }
            return output.ToString();
        }
    }
}
