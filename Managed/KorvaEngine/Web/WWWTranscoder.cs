using System;
using System.IO;
using System.Text;

namespace KorvaEngine
{
    // Escaping for URLs and forms ('%' and '+') and for RFC 2047 encoded words ('=' and '_').
    public static class WWWTranscoder
    {
        static byte[] ucHexChars = WWW.DefaultEncoding.GetBytes("0123456789ABCDEF");
        static byte[] lcHexChars = WWW.DefaultEncoding.GetBytes("0123456789abcdef");
        static byte urlEscapeChar = (byte)'%';
        static byte urlSpace = (byte)'+';
        // Everything printable but letters, digits and "-._~" (RFC 3986's unreserved set).
        static byte[] urlForbidden = WWW.DefaultEncoding.GetBytes("!\"#$%&'()*+,/:;<=>?@[\\]^`{|}");
        static byte qpEscapeChar = (byte)'=';
        static byte qpSpace = (byte)'_';
        // What an encoded word may not carry as itself (RFC 2047 section 5).
        static byte[] qpForbidden = WWW.DefaultEncoding.GetBytes("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~");

        static byte Hex2Byte(byte[] b, int offset)
        {
            byte result = 0;
            for (int i = offset; i < offset + 2; i++)
            {
                result *= 16;
                int d = b[i];
                if (d >= 48 && d <= 57)
                    d -= 48;
                else if (d >= 65 && d <= 75)
                    d -= 55;
                else if (d >= 97 && d <= 102)
                    d -= 87;
                if (d > 15)
                    return 63;
                result += (byte)d;
            }
            return result;
        }

        static byte[] Byte2Hex(byte b, byte[] hexChars)
        {
            byte[] dest = new byte[2];
            dest[0] = hexChars[b >> 4];
            dest[1] = hexChars[b & 0xf];
            return dest;
        }

        public static string URLEncode(string toEncode)
        {
            return URLEncode(toEncode, Encoding.UTF8);
        }

        public static string URLEncode(string toEncode, Encoding e)
        {
            byte[] encoded = Encode(e.GetBytes(toEncode), urlEscapeChar, urlSpace, urlForbidden, false);
            return WWW.DefaultEncoding.GetString(encoded, 0, encoded.Length);
        }

        public static byte[] URLEncode(byte[] toEncode)
        {
            return Encode(toEncode, urlEscapeChar, urlSpace, urlForbidden, false);
        }

        public static string QPEncode(string toEncode)
        {
            return QPEncode(toEncode, Encoding.UTF8);
        }

        public static string QPEncode(string toEncode, Encoding e)
        {
            byte[] encoded = Encode(e.GetBytes(toEncode), qpEscapeChar, qpSpace, qpForbidden, true);
            return WWW.DefaultEncoding.GetString(encoded, 0, encoded.Length);
        }

        public static byte[] QPEncode(byte[] toEncode)
        {
            return Encode(toEncode, qpEscapeChar, qpSpace, qpForbidden, true);
        }

        public static byte[] Encode(byte[] input, byte escapeChar, byte space, byte[] forbidden, bool uppercase)
        {
            MemoryStream stream = new MemoryStream(input.Length * 2);
            for (int i = 0; i < input.Length; i++)
            {
                byte b = input[i];
                if (b == 32)
                    stream.WriteByte(space);
                else if (b < 32 || b > 126 || ByteArrayContains(forbidden, b))
                {
                    stream.WriteByte(escapeChar);
                    stream.Write(Byte2Hex(b, uppercase ? ucHexChars : lcHexChars), 0, 2);
                }
                else
                    stream.WriteByte(b);
            }
            return stream.ToArray();
        }

        static bool ByteArrayContains(byte[] array, byte b)
        {
            for (int i = 0; i < array.Length; i++)
            {
                if (array[i] == b)
                    return true;
            }
            return false;
        }

        public static string URLDecode(string toDecode)
        {
            return URLDecode(toDecode, Encoding.UTF8);
        }

        public static string URLDecode(string toDecode, Encoding e)
        {
            byte[] decoded = Decode(WWW.DefaultEncoding.GetBytes(toDecode), urlEscapeChar, urlSpace);
            return e.GetString(decoded, 0, decoded.Length);
        }

        public static byte[] URLDecode(byte[] toDecode)
        {
            return Decode(toDecode, urlEscapeChar, urlSpace);
        }

        public static string QPDecode(string toDecode)
        {
            return QPDecode(toDecode, Encoding.UTF8);
        }

        public static string QPDecode(string toDecode, Encoding e)
        {
            byte[] decoded = Decode(WWW.DefaultEncoding.GetBytes(toDecode), qpEscapeChar, qpSpace);
            return e.GetString(decoded, 0, decoded.Length);
        }

        public static byte[] QPDecode(byte[] toDecode)
        {
            return Decode(toDecode, qpEscapeChar, qpSpace);
        }

        public static byte[] Decode(byte[] input, byte escapeChar, byte space)
        {
            MemoryStream stream = new MemoryStream(input.Length);
            for (int i = 0; i < input.Length; i++)
            {
                if (input[i] == space)
                    stream.WriteByte(32);
                else if (input[i] == escapeChar && i + 2 < input.Length)
                {
                    stream.WriteByte(Hex2Byte(input, i + 1));
                    i += 2;
                }
                else
                    stream.WriteByte(input[i]);
            }
            return stream.ToArray();
        }

        public static bool SevenBitClean(string s)
        {
            return SevenBitClean(s, Encoding.UTF8);
        }

        public static bool SevenBitClean(string s, Encoding e)
        {
            return SevenBitClean(e.GetBytes(s));
        }

        public static bool SevenBitClean(byte[] input)
        {
            for (int i = 0; i < input.Length; i++)
            {
                if (input[i] < 32 || input[i] > 126)
                    return false;
            }
            return true;
        }
    }
}
