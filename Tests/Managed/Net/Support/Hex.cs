using System;
using System.Linq;
using System.Text;

namespace KorvaNet.Tests
{
    static class Hex
    {
        // "13 57 0a" or "13570a" to bytes.
        public static byte[] Bytes(string text)
        {
            string digits = new string(text.Where(c => !char.IsWhiteSpace(c)).ToArray());
            var bytes = new byte[digits.Length / 2];
            for (int i = 0; i < bytes.Length; i++)
                bytes[i] = Convert.ToByte(digits.Substring(2 * i, 2), 16);
            return bytes;
        }

        public static string Text(byte[] bytes)
        {
            var text = new StringBuilder();
            foreach (byte b in bytes)
                text.Append(text.Length == 0 ? "" : " ").Append(b.ToString("X2"));
            return text.ToString();
        }

        public static byte[] Repeat(byte value, int count)
        {
            return Enumerable.Repeat(value, count).ToArray();
        }

        public static byte[] Concat(params byte[][] parts)
        {
            return parts.SelectMany(p => p).ToArray();
        }
    }
}
