using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Text;

namespace Plaza
{
    // The social module's own JSON: objects are string-keyed dictionaries, arrays lists, numbers
    // without a point 64-bit integers and with one doubles, read and written in the invariant
    // culture. Malformed objects and arrays read as no value; a number that does not parse, or a
    // \u escape that is no four hexadecimal digits, raises a FormatException.
    public static class SocialJson
    {
        // Deeper documents read as no value rather than exhausting the stack.
        public const int MaxDepth = 256;

        public static object Deserialize(string json)
        {
            if (json == null)
                return null;
            using (var parser = new Parser(json))
            {
                try
                {
                    return parser.ParseValue();
                }
                catch (TooDeepException)
                {
                    return null;
                }
            }
        }

        public static string Serialize(object value)
        {
            var serializer = new Serializer();
            serializer.SerializeValue(value, 0);
            return serializer.Text;
        }

        // Ends the whole read: a document nested beyond MaxDepth is no value.
        sealed class TooDeepException : Exception
        {
        }

        enum Token
        {
            None,
            ObjectOpen,
            ObjectClose,
            ArrayOpen,
            ArrayClose,
            Colon,
            Comma,
            String,
            Number,
            True,
            False,
            Null,
        }

        sealed class Parser : IDisposable
        {
            const string kWhiteSpace = " \t\n\r";
            const string kWordBreak = " \t\n\r{}[],:\"";
            static readonly NumberFormatInfo sNumbers = CultureInfo.InvariantCulture.NumberFormat;
            static Dictionary<string, Token> sWords;

            StringReader m_Reader;
            int m_Depth;

            public Parser(string json)
            {
                m_Reader = new StringReader(json);
            }

            public void Dispose()
            {
                m_Reader.Dispose();
                m_Reader = null;
            }

            bool AtEnd { get { return m_Reader.Peek() == -1; } }
            char PeekChar { get { return (char)m_Reader.Peek(); } }
            char NextChar { get { return (char)m_Reader.Read(); } }

            void SkipWhiteSpace()
            {
                while (!AtEnd && kWhiteSpace.IndexOf(PeekChar) >= 0)
                    m_Reader.Read();
            }

            string NextWord()
            {
                var word = new StringBuilder();
                while (!AtEnd && kWordBreak.IndexOf(PeekChar) < 0)
                    word.Append(NextChar);
                return word.ToString();
            }

            Token NextToken()
            {
                SkipWhiteSpace();
                if (AtEnd)
                    return Token.None;
                char c = PeekChar;
                switch (c)
                {
                    case '{':
                        return Token.ObjectOpen;
                    case '}':
                        m_Reader.Read();
                        return Token.ObjectClose;
                    case '[':
                        return Token.ArrayOpen;
                    case ']':
                        m_Reader.Read();
                        return Token.ArrayClose;
                    case ',':
                        m_Reader.Read();
                        return Token.Comma;
                    case ':':
                        return Token.Colon;
                    case '"':
                        return Token.String;
                }
                if (c == '-' || (c >= '0' && c <= '9'))
                    return Token.Number;
                if (sWords == null)
                    sWords = new Dictionary<string, Token> { { "false", Token.False }, { "true", Token.True }, { "null", Token.Null } };
                Token word;
                return sWords.TryGetValue(NextWord(), out word) ? word : Token.None;
            }

            public object ParseValue()
            {
                return ParseByToken(NextToken());
            }

            object ParseByToken(Token token)
            {
                switch (token)
                {
                    case Token.String:
                        return ParseString();
                    case Token.Number:
                        return ParseNumber();
                    case Token.ObjectOpen:
                        return ParseObject();
                    case Token.ArrayOpen:
                        return ParseArray();
                    case Token.True:
                        return true;
                    case Token.False:
                        return false;
                    default:
                        return null;
                }
            }

            Dictionary<string, object> ParseObject()
            {
                if (m_Depth >= MaxDepth)
                    throw new TooDeepException();
                m_Depth++;
                try
                {
                    var table = new Dictionary<string, object>();
                    m_Reader.Read();
                    while (true)
                    {
                        Token token = NextToken();
                        if (token == Token.None)
                            return null;
                        if (token == Token.Comma)
                            continue;
                        if (token == Token.ObjectClose)
                            return table;
                        string name = ParseString();
                        if (name == null || NextToken() != Token.Colon)
                            return null;
                        m_Reader.Read();
                        table[name] = ParseValue();
                    }
                }
                finally
                {
                    m_Depth--;
                }
            }

            List<object> ParseArray()
            {
                if (m_Depth >= MaxDepth)
                    throw new TooDeepException();
                m_Depth++;
                try
                {
                    var list = new List<object>();
                    m_Reader.Read();
                    while (true)
                    {
                        Token token = NextToken();
                        if (token == Token.None)
                            return null;
                        if (token == Token.Comma)
                            continue;
                        if (token == Token.ArrayClose)
                            return list;
                        if (token == Token.Colon)
                        {
                            // Consumed as no value, or the array would be read at the same colon for ever.
                            m_Reader.Read();
                            list.Add(null);
                            continue;
                        }
                        list.Add(ParseByToken(token));
                    }
                }
                finally
                {
                    m_Depth--;
                }
            }

            string ParseString()
            {
                var text = new StringBuilder();
                m_Reader.Read();
                while (!AtEnd)
                {
                    char c = NextChar;
                    if (c == '"')
                        break;
                    if (c != '\\')
                    {
                        text.Append(c);
                        continue;
                    }
                    if (AtEnd)
                        break;
                    c = NextChar;
                    switch (c)
                    {
                        case '"':
                        case '\\':
                        case '/':
                            text.Append(c);
                            break;
                        case 'b':
                            text.Append('\b');
                            break;
                        case 'f':
                            text.Append('\f');
                            break;
                        case 'n':
                            text.Append('\n');
                            break;
                        case 'r':
                            text.Append('\r');
                            break;
                        case 't':
                            text.Append('\t');
                            break;
                        case 'u':
                            var hex = new char[4];
                            for (int i = 0; i < 4; i++)
                            {
                                if (AtEnd)
                                    throw new FormatException("a \\u escape is cut off by the end of the text");
                                hex[i] = NextChar;
                            }
                            text.Append((char)ParseHex(new string(hex)));
                            break;
                    }
                }
                return text.ToString();
            }

            static int ParseHex(string digits)
            {
                int value = 0;
                foreach (char c in digits)
                {
                    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
                    if (digit < 0)
                        throw new FormatException("a \\u escape holds no hexadecimal number: " + digits);
                    value = value * 16 + digit;
                }
                return value;
            }

            object ParseNumber()
            {
                string word = NextWord();
                try
                {
                    if (word.IndexOf('.') < 0)
                        return long.Parse(word, NumberStyles.Integer, sNumbers);
                    return double.Parse(word, NumberStyles.Float, sNumbers);
                }
                catch (OverflowException)
                {
                    throw new FormatException("the number " + word + " is out of range");
                }
            }
        }

        sealed class Serializer
        {
            readonly StringBuilder m_Builder = new StringBuilder();

            public string Text { get { return m_Builder.ToString(); } }

            public void SerializeValue(object value, int depth)
            {
                if (depth > MaxDepth)
                    throw new ArgumentException("the value is nested more than " + MaxDepth + " deep");
                string text = value as string;
                IList list = value as IList;
                IDictionary table = value as IDictionary;
                if (value == null)
                    m_Builder.Append("null");
                else if (text != null)
                    SerializeString(text);
                else if (value is bool)
                    m_Builder.Append((bool)value ? "true" : "false");
                else if (list != null)
                    SerializeArray(list, depth);
                else if (table != null)
                    SerializeObject(table, depth);
                else if (value is char)
                    SerializeString(new string((char)value, 1));
                else
                    SerializeOther(value);
            }

            void SerializeObject(IDictionary table, int depth)
            {
                bool first = true;
                m_Builder.Append('{');
                foreach (DictionaryEntry member in table)
                {
                    if (!first)
                        m_Builder.Append(',');
                    SerializeString(Convert.ToString(member.Key, CultureInfo.InvariantCulture));
                    m_Builder.Append(':');
                    SerializeValue(member.Value, depth + 1);
                    first = false;
                }
                m_Builder.Append('}');
            }

            void SerializeArray(IList list, int depth)
            {
                m_Builder.Append('[');
                bool first = true;
                foreach (object element in list)
                {
                    if (!first)
                        m_Builder.Append(',');
                    SerializeValue(element, depth + 1);
                    first = false;
                }
                m_Builder.Append(']');
            }

            void SerializeString(string text)
            {
                m_Builder.Append('"');
                foreach (char c in text)
                {
                    switch (c)
                    {
                        case '"':
                            m_Builder.Append("\\\"");
                            break;
                        case '\\':
                            m_Builder.Append("\\\\");
                            break;
                        case '\b':
                            m_Builder.Append("\\b");
                            break;
                        case '\f':
                            m_Builder.Append("\\f");
                            break;
                        case '\n':
                            m_Builder.Append("\\n");
                            break;
                        case '\r':
                            m_Builder.Append("\\r");
                            break;
                        case '\t':
                            m_Builder.Append("\\t");
                            break;
                        default:
                            if (c < 32 || c > 126)
                                m_Builder.Append("\\u").Append(((int)c).ToString("x4", CultureInfo.InvariantCulture));
                            else
                                m_Builder.Append(c);
                            break;
                    }
                }
                m_Builder.Append('"');
            }

            // Always with a point, so that the reader takes it for a double again; NaN and the
            // infinities have no JSON form.
            void SerializeFloat(string text)
            {
                if (text.IndexOf('N') >= 0 || text.IndexOf('\u221e') >= 0 || text.IndexOf("Infinity", StringComparison.Ordinal) >= 0)
                {
                    m_Builder.Append("null");
                    return;
                }
                if (text.IndexOf('.') < 0)
                {
                    int exponent = text.IndexOf('E');
                    text = exponent < 0 ? text + ".0" : text.Substring(0, exponent) + ".0" + text.Substring(exponent);
                }
                m_Builder.Append(text);
            }

            // Numbers unquoted in the invariant culture (doubles and singles so that they read
            // back the same); anything else as the string of its text.
            void SerializeOther(object value)
            {
                if (value is double || value is float)
                    SerializeFloat(value is double ? ((double)value).ToString("R", CultureInfo.InvariantCulture)
                                                   : ((float)value).ToString("R", CultureInfo.InvariantCulture));
                else if (value is int || value is uint || value is long || value is ulong || value is sbyte || value is byte ||
                         value is short || value is ushort || value is decimal)
                    m_Builder.Append(Convert.ToString(value, CultureInfo.InvariantCulture));
                else
                    SerializeString(value.ToString());
            }
        }
    }
}
