using System.Collections.Generic;
using System.Text;
using KorvaEngine;

// Reads the bytes of a text asset line by line, and language files (key = text per line) into a
// map. Lines are split on the bytes before they are decoded, so a broken UTF-8 sequence spoils
// only its own line.
public class ByteReader
{
    byte[] mBuffer;
    int mOffset;

    public ByteReader(byte[] bytes)
    {
        mBuffer = bytes;
    }

    public ByteReader(TextAsset asset)
    {
        mBuffer = asset != null ? asset.bytes : null;
    }

    public bool canRead { get { return mBuffer != null && mOffset < mBuffer.Length; } }

    public static string DecodeUtf8(byte[] buffer, int start, int count)
    {
        return Encoding.UTF8.GetString(buffer, start, count);
    }

    // The next non-empty line without its terminator, or null at the end. Control bytes before
    // a line are skipped, so blank lines and the LF of a CR LF never make a line.
    public string ReadLine()
    {
        if (mBuffer == null)
            return null;
        int max = mBuffer.Length;
        while (mOffset < max && mBuffer[mOffset] < 32)
            ++mOffset;
        if (mOffset >= max)
        {
            mOffset = max;
            return null;
        }
        int end = mOffset;
        for (;;)
        {
            if (end < max)
            {
                byte b = mBuffer[end++];
                if (b == 10 || b == 13)
                    break;
            }
            else
            {
                ++end;
                break;
            }
        }
        string line = DecodeUtf8(mBuffer, mOffset, end - mOffset - 1);
        mOffset = end;
        return line;
    }

    // Every remaining "key = text" line. A key given twice keeps its later text, and a byte-order
    // mark before the first key is not part of it.
    public Dictionary<string, string> ReadDictionary()
    {
        var dict = new Dictionary<string, string>();
        bool first = mOffset == 0;
        while (canRead)
        {
            string line = ReadLine();
            if (line == null)
                break;
            if (first)
            {
                first = false;
                if (line.Length > 0 && line[0] == UILiterals.ByteOrderMark)
                    line = line.Substring(1);
            }
            if (line.StartsWith(UILiterals.CommentMarker, System.StringComparison.Ordinal))
                continue;
            // Leading '=' count for nothing; the key ends at the next '=' and the text is all after it.
            int keyStart = 0;
            while (keyStart < line.Length && line[keyStart] == '=')
                ++keyStart;
            int equals = line.IndexOf('=', keyStart);
            if (equals < 0 || equals + 1 >= line.Length)
                continue;
            string key = line.Substring(keyStart, equals - keyStart).Trim();
            string value = line.Substring(equals + 1).Trim().Replace(UILiterals.EscapedNewLine, UILiterals.NewLine);
            dict[key] = value;
        }
        return dict;
    }
}
