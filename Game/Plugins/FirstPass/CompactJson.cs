using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using Promoboard;

// The small JSON reader and writer of the advertising client and the recording client.
// Nesting is kept on a stack of its own and limited, so no text can exhaust the thread's
// stack, neither here nor in the writer that may write a tree read here.
static class CompactJson
{
    internal const int MaxDepth = 512;
    const string WordBreaks = "{}[],:\"";
    static readonly char[] RealMarks = { '.', 'e', 'E' };

    internal sealed class Reader
    {
        // A container being read: an object (with the key of the value it waits for) or an array.
        sealed class Frame
        {
            public Dictionary<string, object> table;
            public List<object> list;
            public string key;
        }

        readonly string m_Text;
        int m_Position;
        readonly Stack<Frame> m_Open = new Stack<Frame>();
        // Set by nesting past MaxDepth or a number past its type: the whole text reads as null.
        bool m_Refused;

        public Reader(string text)
        {
            m_Text = text;
        }

        int Peek()
        {
            return m_Position < m_Text.Length ? m_Text[m_Position] : -1;
        }

        void SkipWhiteSpace()
        {
            while (m_Position < m_Text.Length && char.IsWhiteSpace(m_Text[m_Position]))
                m_Position++;
        }

        string NextWord()
        {
            int start = m_Position;
            while (m_Position < m_Text.Length && !char.IsWhiteSpace(m_Text[m_Position]) && WordBreaks.IndexOf(m_Text[m_Position]) < 0)
                m_Position++;
            return m_Text.Substring(start, m_Position - start);
        }

        // Closing brackets and commas are consumed; openers, colons and quotes are left for
        // their reader; a word is consumed.
        PBJsonToken NextToken()
        {
            SkipWhiteSpace();
            int c = Peek();
            switch (c)
            {
                case -1:
                    return PBJsonToken.NONE;
                case '{':
                    return PBJsonToken.CURLY_OPEN;
                case '[':
                    return PBJsonToken.SQUARED_OPEN;
                case '}':
                    m_Position++;
                    return PBJsonToken.CURLY_CLOSE;
                case ']':
                    m_Position++;
                    return PBJsonToken.SQUARED_CLOSE;
                case ',':
                    m_Position++;
                    return PBJsonToken.COMMA;
                case ':':
                    return PBJsonToken.COLON;
                case '"':
                    return PBJsonToken.STRING;
            }
            if (c == '-' || (c >= '0' && c <= '9'))
                return PBJsonToken.NUMBER;
            switch (NextWord())
            {
                case "false":
                    return PBJsonToken.FALSE;
                case "true":
                    return PBJsonToken.TRUE;
                case "null":
                    return PBJsonToken.NULL;
            }
            return PBJsonToken.NONE;
        }

        // The first value of the text; null for a malformed one or one nested beyond MaxDepth.
        public object Read()
        {
            object result;
            if (!StartValue(NextToken(), out result))
                return m_Refused ? null : result;
            while (true)
            {
                Frame frame = m_Open.Peek();
                object done;
                bool finished = frame.table != null ? StepObject(frame, out done) : StepArray(frame, out done);
                if (m_Refused)
                    return null;
                if (!finished)
                    continue;
                // The container is read (or read as null): it is its parent's next value.
                m_Open.Pop();
                if (m_Open.Count == 0)
                    return done;
                Store(m_Open.Peek(), done);
            }
        }

        // A scalar in value, or false with a container opened on the stack.
        bool StartValue(PBJsonToken token, out object value)
        {
            value = null;
            if ((token == PBJsonToken.CURLY_OPEN || token == PBJsonToken.SQUARED_OPEN) && m_Open.Count >= MaxDepth)
            {
                m_Refused = true;
                return true;
            }
            switch (token)
            {
                case PBJsonToken.CURLY_OPEN:
                    m_Position++;
                    m_Open.Push(new Frame { table = new Dictionary<string, object>() });
                    return true;
                case PBJsonToken.SQUARED_OPEN:
                    m_Position++;
                    m_Open.Push(new Frame { list = new List<object>() });
                    return true;
                case PBJsonToken.STRING:
                    value = ReadString();
                    break;
                case PBJsonToken.NUMBER:
                    value = ReadNumber();
                    break;
                case PBJsonToken.TRUE:
                    value = true;
                    break;
                case PBJsonToken.FALSE:
                    value = false;
                    break;
            }
            return false;
        }

        static void Store(Frame frame, object value)
        {
            if (frame.table != null)
                frame.table[frame.key] = value;
            else
                frame.list.Add(value);
        }

        // One member; true when the object ended (done: the object, or null when malformed).
        bool StepObject(Frame frame, out object done)
        {
            done = null;
            switch (NextToken())
            {
                case PBJsonToken.NONE:
                    return true;
                case PBJsonToken.COMMA:
                    return false;
                case PBJsonToken.CURLY_CLOSE:
                    done = frame.table;
                    return true;
            }
            frame.key = ReadString();
            if (NextToken() != PBJsonToken.COLON)
                return true;
            m_Position++;
            object value;
            if (!StartValue(NextToken(), out value))
                frame.table[frame.key] = value;
            return false;
        }

        bool StepArray(Frame frame, out object done)
        {
            done = null;
            PBJsonToken token = NextToken();
            switch (token)
            {
                case PBJsonToken.NONE:
                    return true;
                case PBJsonToken.COMMA:
                    return false;
                case PBJsonToken.SQUARED_CLOSE:
                    done = frame.list;
                    return true;
                case PBJsonToken.COLON:
                    // Consumed, or the array would be read at the same colon for ever.
                    m_Position++;
                    frame.list.Add(null);
                    return false;
            }
            object value;
            if (!StartValue(token, out value))
                frame.list.Add(value);
            return false;
        }

        // From the character at the position (the opening quote) to the closing quote or the end.
        string ReadString()
        {
            var text = new StringBuilder();
            m_Position++;
            while (m_Position < m_Text.Length)
            {
                char c = m_Text[m_Position++];
                if (c == '"')
                    break;
                if (c != '\\')
                {
                    text.Append(c);
                    continue;
                }
                if (m_Position >= m_Text.Length)
                    break;
                char escaped = m_Text[m_Position++];
                switch (escaped)
                {
                    case '"':
                    case '\\':
                    case '/':
                        text.Append(escaped);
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
                        int unit;
                        if (m_Position + 4 <= m_Text.Length &&
                            int.TryParse(m_Text.Substring(m_Position, 4), NumberStyles.AllowHexSpecifier, CultureInfo.InvariantCulture, out unit))
                        {
                            text.Append((char)unit);
                            m_Position += 4;
                        }
                        break;
                }
            }
            return text.ToString();
        }

        // Whole numbers are 64-bit, numbers with a point or an exponent ("20e1") doubles; a word
        // that is no number reads as 0. A number past its type refuses the whole text: read as 0
        // it would pass for a valid value.
        object ReadNumber()
        {
            string word = NextWord();
            if (word.IndexOfAny(RealMarks) < 0)
            {
                long integer;
                if (long.TryParse(word, NumberStyles.Integer, CultureInfo.InvariantCulture, out integer))
                    return integer;
                return IsNumberText(word) ? Refuse(word) : 0L;
            }
            double real;
            if (double.TryParse(word, NumberStyles.Float, CultureInfo.InvariantCulture, out real) && !double.IsInfinity(real))
                return real;
            return IsNumberText(word) ? Refuse(word) : 0.0;
        }

        object Refuse(string word)
        {
            KorvaEngine.Debug.LogWarning("JSON: the number " + (word.Length <= 40 ? word : word.Substring(0, 40) + "...") + " is out of range");
            m_Refused = true;
            return null;
        }

        // A number as JSON writes one ("-12.5e3").
        static bool IsNumberText(string word)
        {
            int at = word.Length > 0 && word[0] == '-' ? 1 : 0;
            if (!SkipDigits(word, ref at))
                return false;
            if (at < word.Length && word[at] == '.')
            {
                ++at;
                if (!SkipDigits(word, ref at))
                    return false;
            }
            if (at < word.Length && (word[at] == 'e' || word[at] == 'E'))
            {
                ++at;
                if (at < word.Length && (word[at] == '+' || word[at] == '-'))
                    ++at;
                if (!SkipDigits(word, ref at))
                    return false;
            }
            return at == word.Length;
        }

        static bool SkipDigits(string word, ref int at)
        {
            int start = at;
            while (at < word.Length && word[at] >= '0' && word[at] <= '9')
                ++at;
            return at > start;
        }
    }

    internal static class Writer
    {
        public static void Write(object value, StringBuilder builder)
        {
            if (value == null)
                builder.Append("null");
            else if (value is string)
                WriteString((string)value, builder);
            else if (value is bool)
                builder.Append((bool)value ? "true" : "false");
            else if (value is IDictionary)
            {
                builder.Append('{');
                bool first = true;
                foreach (DictionaryEntry member in (IDictionary)value)
                {
                    if (!first)
                        builder.Append(',');
                    first = false;
                    WriteString(member.Key.ToString(), builder);
                    builder.Append(':');
                    Write(member.Value, builder);
                }
                builder.Append('}');
            }
            else if (value is IList)
            {
                builder.Append('[');
                bool first = true;
                foreach (object element in (IList)value)
                {
                    if (!first)
                        builder.Append(',');
                    first = false;
                    Write(element, builder);
                }
                builder.Append(']');
            }
            else if (value is char)
                WriteString(new string((char)value, 1), builder);
            else if (value is float)
                builder.Append(ShortestNumber.Single((float)value));
            else if (value is double || value is decimal)
                builder.Append(ShortestNumber.Double(Convert.ToDouble(value, CultureInfo.InvariantCulture)));
            else if (value is sbyte || value is byte || value is short || value is ushort || value is int || value is uint ||
                     value is long || value is ulong)
                builder.Append(Convert.ToString(value, CultureInfo.InvariantCulture));
            else
                WriteString(Convert.ToString(value, CultureInfo.InvariantCulture), builder);
        }

        static void WriteString(string text, StringBuilder builder)
        {
            builder.Append('"');
            foreach (char c in text)
            {
                switch (c)
                {
                    case '"':
                        builder.Append("\\\"");
                        break;
                    case '\\':
                        builder.Append("\\\\");
                        break;
                    case '\b':
                        builder.Append("\\b");
                        break;
                    case '\f':
                        builder.Append("\\f");
                        break;
                    case '\n':
                        builder.Append("\\n");
                        break;
                    case '\r':
                        builder.Append("\\r");
                        break;
                    case '\t':
                        builder.Append("\\t");
                        break;
                    default:
                        if (c >= 32 && c <= 126)
                            builder.Append(c);
                        else
                            builder.Append("\\u").Append(((int)c).ToString("x4", CultureInfo.InvariantCulture));
                        break;
                }
            }
            builder.Append('"');
        }
    }
}

// The fewest digits that read back as the same number, laid out as Python's repr lays a float
// out (a point and a digit for whole numbers, an exponent below 1e-4 and from 1e16 on). A
// non-finite number has no JSON form and is written as null.
static class ShortestNumber
{
    public static string Double(double value)
    {
        if (double.IsNaN(value) || double.IsInfinity(value))
            return "null";
        for (int digits = 1; digits <= 17; digits++)
        {
            string text = value.ToString("E" + (digits - 1), CultureInfo.InvariantCulture);
            double back;
            if (double.TryParse(text, NumberStyles.Float, CultureInfo.InvariantCulture, out back) && back == value)
                return Layout(text);
        }
        return Layout(value.ToString("E16", CultureInfo.InvariantCulture));
    }

    public static string Single(float value)
    {
        if (float.IsNaN(value) || float.IsInfinity(value))
            return "null";
        for (int digits = 1; digits <= 9; digits++)
        {
            string text = value.ToString("E" + (digits - 1), CultureInfo.InvariantCulture);
            float back;
            if (float.TryParse(text, NumberStyles.Float, CultureInfo.InvariantCulture, out back) && back == value)
                return Layout(text);
        }
        return Layout(value.ToString("E8", CultureInfo.InvariantCulture));
    }

    // "-d.dddE+xxx" into repr's layout.
    static string Layout(string scientific)
    {
        int e = scientific.IndexOf('E');
        int exponent = int.Parse(scientific.Substring(e + 1), CultureInfo.InvariantCulture);
        string mantissa = scientific.Substring(0, e);
        bool negative = mantissa[0] == '-';
        string digits = mantissa.Replace("-", "").Replace(".", "").TrimEnd('0');
        if (digits.Length == 0)
            digits = "0";
        if (digits == "0")
            exponent = 0;
        var text = new StringBuilder(negative ? "-" : "");
        if (exponent < -4 || exponent >= 16)
        {
            text.Append(digits[0]);
            if (digits.Length > 1)
                text.Append('.').Append(digits, 1, digits.Length - 1);
            text.Append(exponent < 0 ? "e-" : "e+").Append(Math.Abs(exponent).ToString("00", CultureInfo.InvariantCulture));
        }
        else if (exponent < 0)
            text.Append("0.").Append('0', -exponent - 1).Append(digits);
        else if (digits.Length > exponent + 1)
            text.Append(digits, 0, exponent + 1).Append('.').Append(digits, exponent + 1, digits.Length - exponent - 1);
        else
            text.Append(digits).Append('0', exponent + 1 - digits.Length).Append(".0");
        return text.ToString();
    }
}
