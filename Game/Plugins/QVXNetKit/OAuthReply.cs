using System;
using System.Collections.Generic;

namespace QVXNetKit
{
    // The form-encoded reply of a token request, its names and values decoded; a repeated name
    // keeps its last value.
    public class OAuthReply
    {
        public string AllText { get; set; }
        readonly Dictionary<string, string> m_Values = new Dictionary<string, string>();

        // A piece without "=" raises a FormatException.
        public OAuthReply(string text)
        {
            AllText = text;
            foreach (string piece in (text ?? "").Split('&'))
            {
                if (piece.Length == 0)
                    continue;
                int equals = piece.IndexOf('=');
                if (equals < 0)
                    throw new FormatException("a token reply's piece holds no '=': " + piece);
                m_Values[OAuthSigner.FormDecode(piece.Substring(0, equals))] = OAuthSigner.FormDecode(piece.Substring(equals + 1));
            }
        }

        // A missing name raises a KeyNotFoundException.
        public string this[string name]
        {
            get { return m_Values[name]; }
        }

        public bool Contains(string name)
        {
            return m_Values.ContainsKey(name);
        }
    }
}
