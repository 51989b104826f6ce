using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Text;

// The game's JSON text codec: web-API bodies, replies and the lists kept in the preferences.
// Parsing gives a tree of null, bool, int, long, float, double, string, List<object> and
// Dictionary<string, object> (filled by insertion only, so it enumerates in insertion order).
// The reader is lenient (stray commas, text after the value, unknown escapes); malformed input
// gives null, never an exception. Numbers are read and written in the invariant culture.
public static class JsonCodec
{
    // Objects and arrays nested deeper than this fail the whole parse: the readers recurse once
    // per level and the text decides the depth.
    public const int MaxDepth = 512;

    // The tree of the first value of the text, or null (no text, malformed or too deep).
    public static object Parse(string json)
    {
        if (json == null)
            return null;
        return Parser.Parse(json);
    }

    // A member of a parsed object given as a whole number or as decimal text; anything else is
    // logged and reads as absent.
    public static bool TryGetLong(Dictionary<string, object> members, string key, out long value)
    {
        value = 0;
        object member;
        if (members == null || !members.TryGetValue(key, out member) || member == null)
            return false;
        if (WholeNumberOf(member, out value) == WholeNumber.Whole)
            return true;
        string text = member as string;
        if (text != null && long.TryParse(text, NumberStyles.Integer, CultureInfo.InvariantCulture, out value))
            return true;
        value = 0;
        KorvaEngine.Debug.LogWarning("JSON: the member " + key + " is no whole number: " + member);
        return false;
    }

    public enum WholeNumber { Whole, NotWhole, OutOfRange, NotANumber }

    const double MaxExactFloat = 16777216.0;          // 2^24
    const double MaxExactDouble = 9007199254740992.0; // 2^53

    // A parsed number as a 64-bit whole number. "1e3" parses as a floating value and is whole;
    // past what the floating value holds to the unit (2^24 for float, 2^53 for double, and so
    // every number the parser kept past 64 bits) the written digits are not known: out of range.
    public static WholeNumber WholeNumberOf(object number, out long value)
    {
        value = 0;
        if (number is int) { value = (int)number; return WholeNumber.Whole; }
        if (number is long) { value = (long)number; return WholeNumber.Whole; }
        if (!(number is float || number is double))
            return WholeNumber.NotANumber;
        double real = Convert.ToDouble(number, CultureInfo.InvariantCulture);
        if (double.IsNaN(real) || double.IsInfinity(real) || real != Math.Floor(real))
            return WholeNumber.NotWhole;
        if (Math.Abs(real) > (number is float ? MaxExactFloat : MaxExactDouble))
            return WholeNumber.OutOfRange;
        value = (long)real;
        return WholeNumber.Whole;
    }

    // Compact JSON text of the tree, pure ASCII.
    public static string Serialize(object value)
    {
        return Serializer.Run(value);
    }

    sealed class Parser
    {
        const string WhiteSpace = " \t\n\r";
        const string WordBreak = " \t\n\r{}[],:\"";
        static readonly char[] FractionMarks = { '.', 'e', 'E' };

        enum TOKEN
        {
            END,
            OBJECT_OPEN,
            OBJECT_CLOSE,
            ARRAY_OPEN,
            ARRAY_CLOSE,
            COLON,
            COMMA,
            STRING,
            NUMBER,
            TRUE,
            FALSE,
            NULL
        }

        readonly string m_Text;
        int m_Position;
        int m_Depth;
        // Set by input that ends the whole parse with null (bad \u escape, a colon where an array
        // element is expected, nesting past MaxDepth); every reader returns as soon as it is set.
        bool m_Failed;

        Parser(string text)
        {
            m_Text = text;
        }

        public static object Parse(string text)
        {
            var parser = new Parser(text);
            object value = parser.ReadValue();
            return parser.m_Failed ? null : value;
        }

        int Peek()
        {
            return m_Position < m_Text.Length ? m_Text[m_Position] : -1;
        }

        int Read()
        {
            return m_Position < m_Text.Length ? m_Text[m_Position++] : -1;
        }

        bool AtEnd
        {
            get { return m_Position >= m_Text.Length; }
        }

        object Fail()
        {
            m_Failed = true;
            return null;
        }

        void SkipWhiteSpace()
        {
            while (!AtEnd && WhiteSpace.IndexOf(m_Text[m_Position]) >= 0)
                ++m_Position;
        }

        string ReadWord()
        {
            int start = m_Position;
            while (!AtEnd && WordBreak.IndexOf(m_Text[m_Position]) < 0)
                ++m_Position;
            return m_Text.Substring(start, m_Position - start);
        }

        TOKEN NextToken()
        {
            SkipWhiteSpace();
            if (AtEnd)
                return TOKEN.END;
            char next = m_Text[m_Position];
            switch (next)
            {
                case '{':
                    return TOKEN.OBJECT_OPEN;
                case '}':
                    ++m_Position;
                    return TOKEN.OBJECT_CLOSE;
                case '[':
                    return TOKEN.ARRAY_OPEN;
                case ']':
                    ++m_Position;
                    return TOKEN.ARRAY_CLOSE;
                case ',':
                    ++m_Position;
                    return TOKEN.COMMA;
                case ':':
                    return TOKEN.COLON;
                case '"':
                    return TOKEN.STRING;
            }
            if (next == '-' || (next >= '0' && next <= '9'))
                return TOKEN.NUMBER;
            switch (ReadWord())
            {
                case "false":
                    return TOKEN.FALSE;
                case "true":
                    return TOKEN.TRUE;
                case "null":
                    return TOKEN.NULL;
            }
            return TOKEN.END;
        }

        object ReadValue()
        {
            return ReadValueOf(NextToken());
        }

        // The value that a token just taken begins; its first character is still unread for
        // strings, numbers, objects and arrays.
        object ReadValueOf(TOKEN token)
        {
            switch (token)
            {
                case TOKEN.STRING:
                    return ReadString();
                case TOKEN.NUMBER:
                    return ReadNumber();
                case TOKEN.OBJECT_OPEN:
                case TOKEN.ARRAY_OPEN:
                    return ReadNested(token);
                case TOKEN.TRUE:
                    return true;
                case TOKEN.FALSE:
                    return false;
                default:
                    return null;
            }
        }

        object ReadNested(TOKEN token)
        {
            if (m_Depth == MaxDepth)
                return Fail();
            ++m_Depth;
            object value = token == TOKEN.OBJECT_OPEN ? ReadObject() : ReadArray();
            --m_Depth;
            return value;
        }

        object ReadObject()
        {
            var map = new Dictionary<string, object>();
            ++m_Position;
            while (!m_Failed)
            {
                TOKEN token = NextToken();
                if (token == TOKEN.END)
                    return null;
                if (token == TOKEN.COMMA)
                    continue;
                if (token == TOKEN.OBJECT_CLOSE)
                    return map;
                string key = ReadString();
                if (m_Failed || NextToken() != TOKEN.COLON)
                    return null;
                ++m_Position;
                map[key] = ReadValue();
            }
            return null;
        }

        object ReadArray()
        {
            var list = new List<object>();
            ++m_Position;
            while (!m_Failed)
            {
                TOKEN token = NextToken();
                if (token == TOKEN.END)
                    return null;
                if (token == TOKEN.COMMA)
                    continue;
                if (token == TOKEN.ARRAY_CLOSE)
                    return list;
                // The tokenizer never consumes a colon, so it would stand here for ever.
                if (token == TOKEN.COLON)
                    return Fail();
                list.Add(ReadValueOf(token));
            }
            return null;
        }

        string ReadString()
        {
            var text = new StringBuilder();
            Read();
            while (!AtEnd)
            {
                char c = m_Text[m_Position++];
                if (c == '"')
                    break;
                if (c != '\\')
                {
                    text.Append(c);
                    continue;
                }
                if (AtEnd)
                    break;
                char escape = m_Text[m_Position++];
                switch (escape)
                {
                    case '"':
                    case '/':
                    case '\\':
                        text.Append(escape);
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
                        int unit = ReadHexUnit();
                        if (unit < 0)
                        {
                            Fail();
                            return null;
                        }
                        text.Append((char)unit);
                        break;
                }
            }
            return text.ToString();
        }

        // The four hexadecimal digits of a \u escape as one code unit, or -1.
        int ReadHexUnit()
        {
            if (m_Text.Length - m_Position < 4)
                return -1;
            int unit = 0;
            for (int i = 0; i < 4; ++i)
            {
                int digit = HexDigit(m_Text[m_Position++]);
                if (digit < 0)
                    return -1;
                unit = unit * 16 + digit;
            }
            return unit;
        }

        static int HexDigit(char c)
        {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            if (c >= 'A' && c <= 'F')
                return c - 'A' + 10;
            return -1;
        }

        // Whole numbers are int when they fit, else long, else double (0L when not a number); numbers with a
        // point or an exponent are float when float holds them exactly enough, else double (0.0
        // when not a number). A number past double's range ends the whole parse: read as 0 it
        // would pass for a valid balance or price.
        object ReadNumber()
        {
            string text = ReadWord();
            CultureInfo invariant = CultureInfo.InvariantCulture;
            if (text.IndexOfAny(FractionMarks) < 0)
            {
                int small;
                if (int.TryParse(text, NumberStyles.AllowLeadingSign, invariant, out small))
                    return small;
                long large;
                if (long.TryParse(text, NumberStyles.AllowLeadingSign, invariant, out large))
                    return large;
                // Past 64 bits a whole number keeps its magnitude as a double, so that a typed
                // read refuses it as out of range instead of taking it as 0.
                double huge;
                if (double.TryParse(text, NumberStyles.AllowLeadingSign, invariant, out huge) && !double.IsInfinity(huge))
                    return huge;
                return IsNumberText(text) ? RefuseNumber(text) : 0L;
            }
            const NumberStyles style = NumberStyles.AllowLeadingSign | NumberStyles.AllowDecimalPoint | NumberStyles.AllowExponent;
            double wide;
            if (!double.TryParse(text, style, invariant, out wide) || double.IsNaN(wide) || double.IsInfinity(wide))
                return IsNumberText(text) ? RefuseNumber(text) : 0.0;
            float single;
            // A magnitude that float would turn into infinity or flush to zero stays double, and
            // so does a whole number float cannot hold exactly ("1e17", "16777217.0").
            if (float.TryParse(text, style, invariant, out single) && !float.IsInfinity(single) && (single != 0f || wide == 0.0) &&
                (wide != Math.Floor(wide) || (double)single == wide))
                return single;
            return wide;
        }

        object RefuseNumber(string text)
        {
            KorvaEngine.Debug.LogWarning("JSON: the number " + Shortened(text) + " is out of range");
            return Fail();
        }

        // A number as JSON writes one ("-12.5e3"); anything else is no number at all.
        static bool IsNumberText(string text)
        {
            int at = text.Length > 0 && text[0] == '-' ? 1 : 0;
            int digits = SkipDigits(text, ref at);
            if (digits == 0)
                return false;
            if (at < text.Length && text[at] == '.')
            {
                ++at;
                if (SkipDigits(text, ref at) == 0)
                    return false;
            }
            if (at < text.Length && (text[at] == 'e' || text[at] == 'E'))
            {
                ++at;
                if (at < text.Length && (text[at] == '+' || text[at] == '-'))
                    ++at;
                if (SkipDigits(text, ref at) == 0)
                    return false;
            }
            return at == text.Length;
        }

        static int SkipDigits(string text, ref int at)
        {
            int start = at;
            while (at < text.Length && text[at] >= '0' && text[at] <= '9')
                ++at;
            return at - start;
        }

        static string Shortened(string text)
        {
            return text.Length <= 40 ? text : text.Substring(0, 40) + "... (" + text.Length + " characters)";
        }
    }

    sealed class Serializer
    {
        readonly StringBuilder m_Builder = new StringBuilder();

        public static string Run(object value)
        {
            var serializer = new Serializer();
            serializer.WriteValue(value);
            return serializer.m_Builder.ToString();
        }

        void WriteValue(object value)
        {
            if (value == null)
                m_Builder.Append("null");
            else if (value is string)
                WriteString((string)value);
            else if (value is bool)
                m_Builder.Append((bool)value ? "true" : "false");
            else if (value is IList)
                WriteArray((IList)value);
            else if (value is IDictionary)
                WriteObject((IDictionary)value);
            else if (value is char)
                WriteString(value.ToString());
            else
                WriteOther(value);
        }

        void WriteObject(IDictionary map)
        {
            bool first = true;
            m_Builder.Append('{');
            foreach (DictionaryEntry entry in map)
            {
                if (!first)
                    m_Builder.Append(',');
                first = false;
                WriteString(Convert.ToString(entry.Key, CultureInfo.InvariantCulture));
                m_Builder.Append(':');
                WriteValue(entry.Value);
            }
            m_Builder.Append('}');
        }

        void WriteArray(IList list)
        {
            bool first = true;
            m_Builder.Append('[');
            foreach (object element in list)
            {
                if (!first)
                    m_Builder.Append(',');
                first = false;
                WriteValue(element);
            }
            m_Builder.Append(']');
        }

        void WriteString(string text)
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
                    case '\t':
                        m_Builder.Append("\\t");
                        break;
                    case '\n':
                        m_Builder.Append("\\n");
                        break;
                    case '\f':
                        m_Builder.Append("\\f");
                        break;
                    case '\r':
                        m_Builder.Append("\\r");
                        break;
                    default:
                        if (c >= 32 && c <= 126)
                            m_Builder.Append(c);
                        else
                            m_Builder.Append("\\u").Append(((int)c).ToString("x4", CultureInfo.InvariantCulture));
                        break;
                }
            }
            m_Builder.Append('"');
        }

        void WriteOther(object value)
        {
            CultureInfo invariant = CultureInfo.InvariantCulture;
            if (value is float)
                WriteFloating((float)value, ((float)value).ToString("G7", invariant));
            else if (value is int || value is uint || value is long)
                m_Builder.Append(((IFormattable)value).ToString(null, invariant));
            else if (value is double)
                WriteFloating((double)value, ((double)value).ToString("G15", invariant));
            else if (value is sbyte || value is byte || value is short || value is ushort || value is ulong || value is decimal)
                m_Builder.Append(((IFormattable)value).ToString(null, invariant));
            else
                WriteString(Convert.ToString(value, invariant));
        }

        // NaN and the infinities have no JSON form: they leave as null rather than as a text
        // that no JSON reader (this one included) accepts.
        void WriteFloating(double value, string text)
        {
            m_Builder.Append(double.IsNaN(value) || double.IsInfinity(value) ? "null" : text);
        }
    }
}
