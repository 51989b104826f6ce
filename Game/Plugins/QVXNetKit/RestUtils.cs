using System;
using System.Collections.Generic;
using KorvaEngine;

namespace QVXNetKit
{
    public static class RestUtils
    {
        static System.Random sSharedRandom;
        static readonly DateTime Epoch = new DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind.Utc);

        public static System.Random SharedRandom
        {
            get
            {
                if (sSharedRandom == null)
                    sSharedRandom = new System.Random();
                return sSharedRandom;
            }
        }

        // Upper-case letters A to Z.
        public static string RandomLetters(int count)
        {
            if (count <= 0)
                return "";
            var letters = new char[count];
            for (int i = 0; i < count; i++)
                letters[i] = (char)((int)(26 * SharedRandom.NextDouble()) + 65);
            return new string(letters);
        }

        public static void LogObject(object value)
        {
            LogJson(RestJson.Encode(value));
        }

        public static void LogJson(string json)
        {
            Debug.Log(json == null ? "" : JsonFormatter.FormatText(json));
        }

        // Rounded to the nearest second, ties to even; the value's kind is not looked at.
        public static long ToEpochSeconds(DateTime dateTime)
        {
            return (long)Math.Round((dateTime.Ticks - Epoch.Ticks) / 10000000.0, MidpointRounding.ToEven);
        }

        // The query after a single "?" (else the whole text), split at "&" and "=", undecoded; a
        // repeated key keeps its last value. A piece without "=" raises a format error.
        public static Dictionary<string, string> ParseQuery(string url)
        {
            string[] parts = url.Split('?');
            string query = parts.Length == 2 ? parts[1] : url;
            var result = new Dictionary<string, string>();
            foreach (string piece in query.Split('&'))
            {
                string[] pair = piece.Split('=');
                if (pair.Length < 2)
                    throw new FormatException("The query piece \"" + piece + "\" has no \"=\"");
                result[pair[0]] = pair[1];
            }
            return result;
        }
    }
}
