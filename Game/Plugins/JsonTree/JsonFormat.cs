using System;
using System.Globalization;
using System.IO;
using System.Text;

namespace JsonTree
{
    // The library's number culture, output switch, per-thread indentation and text escapes.
    public static class JsonFormat
    {
        // Collections nested deeper than this are refused by the reader and the writer: a cyclic
        // tree or a hostile text would otherwise exhaust the stack.
        public const int MaxNesting = 512;

        // Fixed, so that numbers read and write the same on every machine.
        public static readonly CultureInfo NumberCulture = new CultureInfo("en-US", false);

        public static bool IndentedOutput = true;

        // Each thread writes its own trees, so each keeps its own level.
        [ThreadStatic]
        static int sIndentLevel;

        public static int IndentLevel
        {
            get { return sIndentLevel; }
        }

        public static void IncreaseIndent()
        {
            if (sIndentLevel >= MaxNesting)
                throw new InvalidOperationException("JsonTree: the tree is nested deeper than " + MaxNesting + " levels");
            sIndentLevel++;
        }

        public static void DecreaseIndent()
        {
            if (sIndentLevel > 0)
                sIndentLevel--;
        }

        // A line end when indented output is on.
        public static void WriteLineEnd(TextWriter writer)
        {
            if (IndentedOutput)
                writer.Write(Environment.NewLine);
        }

        // One tab per level when indented output is on.
        public static void WriteIndent(TextWriter writer)
        {
            if (!IndentedOutput)
                return;
            for (int i = 0; i < sIndentLevel; i++)
                writer.Write('\t');
        }

        // The text as a quoted JSON string. Control characters, which JSON does not allow raw,
        // and characters of no printable class are written as \u escapes.
        public static string Escape(string text)
        {
            var builder = new StringBuilder(text == null ? 2 : text.Length + 2);
            builder.Append('"');
            if (text != null)
            {
                foreach (char c in text)
                {
                    switch (c)
                    {
                        case '\b':
                            builder.Append("\\b");
                            continue;
                        case '\f':
                            builder.Append("\\f");
                            continue;
                        case '\n':
                            builder.Append("\\n");
                            continue;
                        case '\r':
                            builder.Append("\\r");
                            continue;
                        case '\t':
                            builder.Append("\\t");
                            continue;
                        case '"':
                            builder.Append("\\\"");
                            continue;
                        case '\\':
                            builder.Append("\\\\");
                            continue;
                    }
                    if (c >= ' ' && IsPrintable(c))
                        builder.Append(c);
                    else
                        builder.Append("\\u").Append(((int)c).ToString("x4", CultureInfo.InvariantCulture));
                }
            }
            builder.Append('"');
            return builder.ToString();
        }

        static bool IsPrintable(char c)
        {
            return char.IsLetterOrDigit(c) || char.IsPunctuation(c) || char.IsSeparator(c) || char.IsWhiteSpace(c) || char.IsSymbol(c);
        }

        // A quoted JSON string back to its text: surrounding white space and one pair of quotes
        // are dropped (a closing quote that is itself escaped stays), then the escapes decoded.
        public static string Unescape(string text)
        {
            if (text == null)
                return "";
            string body = text.Trim();
            if (body.StartsWith("\"", StringComparison.Ordinal))
                body = body.Substring(1);
            if (body.EndsWith("\"", StringComparison.Ordinal) && !EndsEscaped(body))
                body = body.Substring(0, body.Length - 1);
            return UnescapeContent(body);
        }

        // Whether the text's last character follows an odd run of backslashes.
        static bool EndsEscaped(string text)
        {
            int backslashes = 0;
            for (int i = text.Length - 2; i >= 0 && text[i] == '\\'; i--)
                backslashes++;
            return backslashes % 2 == 1;
        }

        // The escapes of a string's content decoded, the content taken as it stands.
        internal static string UnescapeContent(string text)
        {
            if (text.IndexOf('\\') < 0)
                return text;
            var builder = new StringBuilder(text.Length);
            for (int i = 0; i < text.Length; i++)
            {
                char c = text[i];
                if (c != '\\')
                {
                    builder.Append(c);
                    continue;
                }
                if (i + 1 >= text.Length)
                    throw new FormatException("JsonTree: the text ends inside an escape at position " + i);
                char escaped = text[++i];
                switch (escaped)
                {
                    case 'u':
                    case 'U':
                    {
                        if (i + 4 >= text.Length)
                            throw new FormatException("JsonTree: the \\u escape at position " + (i - 1) + " has fewer than four digits");
                        int code;
                        if (!int.TryParse(text.Substring(i + 1, 4), NumberStyles.HexNumber, CultureInfo.InvariantCulture, out code))
                            throw new FormatException("JsonTree: the \\u escape at position " + (i - 1) + " is not hexadecimal");
                        builder.Append((char)code);
                        i += 4;
                        break;
                    }
                    case 'n':
                        builder.Append('\n');
                        break;
                    case 'r':
                        builder.Append('\r');
                        break;
                    case 't':
                        builder.Append('\t');
                        break;
                    case 'f':
                        builder.Append('\f');
                        break;
                    case 'b':
                        builder.Append('\b');
                        break;
                    case '\\':
                    case '/':
                    case '"':
                        builder.Append(escaped);
                        break;
                    default:
                        throw new FormatException("JsonTree: the escape '" + escaped + "' at position " + i + " is not JSON");
                }
            }
            return builder.ToString();
        }
    }
}
