using System.Text;

// Percent-escaping of texts placed in a URI query or a form body.
public static class UriText
{
    const string Marks = "-_.!~*'()";
    const string HexDigits = "0123456789ABCDEF";

    // Every character but the ASCII letters, the digits and - _ . ! ~ * ' ( ) becomes the
    // upper-case percent escapes of its UTF-8 bytes.
    public static string EscapeData(string text)
    {
        if (string.IsNullOrEmpty(text))
            return "";
        var escaped = new StringBuilder(text.Length);
        foreach (byte b in Encoding.UTF8.GetBytes(text))
        {
            char c = (char)b;
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || Marks.IndexOf(c) >= 0)
                escaped.Append(c);
            else
                escaped.Append('%').Append(HexDigits[b >> 4]).Append(HexDigits[b & 15]);
        }
        return escaped.ToString();
    }
}
