using System.Text;

namespace QVXNetKit
{
    // The token scanner both readers share; they differ in their whitespace sets.
    static class JsonTokens
    {
        public const int None = 0;
        public const int ObjectOpen = 1;
        public const int ObjectClose = 2;
        public const int ArrayOpen = 3;
        public const int ArrayClose = 4;
        public const int Colon = 5;
        public const int Comma = 6;
        public const int String = 7;
        public const int Number = 8;
        public const int True = 9;
        public const int False = 10;
        public const int Null = 11;

        // Objects and arrays nested deeper than this are malformed input: the readers and writers
        // recurse once per level.
        public const int MaxNesting = 512;

        public const string NumberCharacters = "0123456789+-.eE";

        public static void EatWhitespace(char[] json, ref int index, string whitespace)
        {
            while (index < json.Length && whitespace.IndexOf(json[index]) >= 0)
                index++;
        }

        public static int LookAhead(char[] json, int index, string whitespace)
        {
            int copy = index;
            return NextToken(json, ref copy, whitespace);
        }

        public static int NextToken(char[] json, ref int index, string whitespace)
        {
            EatWhitespace(json, ref index, whitespace);
            if (index == json.Length)
                return None;
            char c = json[index];
            index++;
            switch (c)
            {
                case '{':
                    return ObjectOpen;
                case '}':
                    return ObjectClose;
                case '[':
                    return ArrayOpen;
                case ']':
                    return ArrayClose;
                case ',':
                    return Comma;
                case '"':
                    return String;
                case ':':
                    return Colon;
                case '-':
                    return Number;
            }
            if (c >= '0' && c <= '9')
                return Number;
            index--;
            if (Word(json, ref index, "false"))
                return False;
            if (Word(json, ref index, "true"))
                return True;
            if (Word(json, ref index, "null"))
                return Null;
            return None;
        }

        // The end of the run of number characters starting at index.
        public static int NumberEnd(char[] json, int index)
        {
            while (index < json.Length && NumberCharacters.IndexOf(json[index]) >= 0)
                index++;
            return index;
        }

        // The string at index (its opening quote skipped unread), escapes decoded; null when the
        // input ends before the closing quote or a \u escape is not four hex digits or is a
        // surrogate that is not a high-low pair. An unknown escape is dropped.
        public static string ReadString(char[] json, ref int index, string whitespace)
        {
            var text = new StringBuilder();
            EatWhitespace(json, ref index, whitespace);
            index++;
            while (index < json.Length)
            {
                char c = json[index++];
                if (c == '"')
                    return text.ToString();
                if (c != '\\')
                {
                    text.Append(c);
                    continue;
                }
                if (index == json.Length)
                    break;
                c = json[index++];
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
                        if (!AppendEscapedCode(json, ref index, text))
                            return null;
                        break;
                }
            }
            return null;
        }

        static bool AppendEscapedCode(char[] json, ref int index, StringBuilder text)
        {
            if (!IsHexDigits(json, index, 4))
                return false;
            int code = HexValue(json, index);
            index += 4;
            if (code < 0xD800 || code > 0xDFFF)
            {
                text.Append((char)code);
                return true;
            }
            if (code > 0xDBFF || json.Length - index < 6 || json[index] != '\\' || json[index + 1] != 'u' || !IsHexDigits(json, index + 2, 4))
                return false;
            int low = HexValue(json, index + 2);
            if (low < 0xDC00 || low > 0xDFFF)
                return false;
            index += 6;
            text.Append((char)code).Append((char)low);
            return true;
        }

        static bool IsHexDigits(char[] json, int index, int count)
        {
            if (json.Length - index < count)
                return false;
            for (int i = index; i < index + count; i++)
            {
                char c = json[i];
                if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
                    return false;
            }
            return true;
        }

        static int HexValue(char[] json, int index)
        {
            return System.Convert.ToInt32(new string(json, index, 4), 16);
        }

        static bool Word(char[] json, ref int index, string word)
        {
            if (json.Length - index < word.Length)
                return false;
            for (int i = 0; i < word.Length; i++)
            {
                if (json[index + i] != word[i])
                    return false;
            }
            index += word.Length;
            return true;
        }

        // The text quoted with the short escapes; other characters below U+0020, and with
        // escapeNonAscii those above U+007E, as \u and four lower-case hex digits.
        public static void WriteString(string text, StringBuilder builder, bool escapeNonAscii)
        {
            builder.Append('"');
            foreach (char c in text)
            {
                switch (c)
                {
                    case '\b':
                        builder.Append("\\b");
                        break;
                    case '\t':
                        builder.Append("\\t");
                        break;
                    case '\n':
                        builder.Append("\\n");
                        break;
                    case '\f':
                        builder.Append("\\f");
                        break;
                    case '\r':
                        builder.Append("\\r");
                        break;
                    case '"':
                        builder.Append("\\\"");
                        break;
                    case '\\':
                        builder.Append("\\\\");
                        break;
                    default:
                        if (c < 32 || (escapeNonAscii && c > 126))
                            builder.Append("\\u").Append(((int)c).ToString("x4", System.Globalization.CultureInfo.InvariantCulture));
                        else
                            builder.Append(c);
                        break;
                }
            }
            builder.Append('"');
        }
    }
}
