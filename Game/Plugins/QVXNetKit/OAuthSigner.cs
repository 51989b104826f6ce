using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Net;
using System.Security.Cryptography;
using System.Text;

namespace QVXNetKit
{
    // Signs HTTP requests with OAuth 1.0 HMAC-SHA1 (RFC 5849) and runs the protocol's two token
    // requests as blocking calls. Texts are percent-encoded from their UTF-8 bytes, the signature
    // base's pairs are encoded and sorted, and nonces come from a cryptographic generator. One
    // signer serves one thread at a time.
    public class OAuthSigner
    {
        static readonly DateTime Epoch = new DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind.Utc);
        const string kUnreserved = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
        const string kNonceCharacters = "abcdefghijklmnopqrstuvwxyz0123456789";
        const string kWirePrefix = "oauth_";
        const int kNonceLength = 8;

        // Ordered by name, the order the signature base, the header and the body share.
        readonly SortedDictionary<string, string> m_Parameters = new SortedDictionary<string, string>(StringComparer.Ordinal);
        readonly RandomNumberGenerator m_Random = RandomNumberGenerator.Create();

        public OAuthSigner()
        {
            m_Parameters["consumer_key"] = "";
            m_Parameters["consumer_secret"] = "";
            m_Parameters["timestamp"] = MakeTimestamp();
            m_Parameters["nonce"] = MakeNonce();
            m_Parameters["signature_method"] = "HMAC-SHA1";
            m_Parameters["signature"] = "";
            m_Parameters["token"] = "";
            m_Parameters["token_secret"] = "";
            m_Parameters["version"] = "1.0";
        }

        public OAuthSigner(string consumerKey, string consumerSecret, string token, string tokenSecret) : this()
        {
            this["consumer_key"] = consumerKey;
            this["consumer_secret"] = consumerSecret;
            this["token"] = token;
            this["token_secret"] = tokenSecret;
        }

        public string this[string name]
        {
            get
            {
                string value;
                if (name == null || !m_Parameters.TryGetValue(name, out value))
                    throw new ArgumentException(name);
                return value;
            }
            set
            {
                if (name == null || !m_Parameters.ContainsKey(name))
                    throw new ArgumentException(name);
                m_Parameters[name] = value ?? "";
            }
        }

        public void Renew()
        {
            m_Parameters["nonce"] = MakeNonce();
            m_Parameters["timestamp"] = MakeTimestamp();
        }

        public static string MakeTimestamp()
        {
            double seconds = (DateTime.UtcNow - Epoch).Ticks / 10000000.0;
            return Convert.ToInt64(Math.Round(seconds, MidpointRounding.ToEven)).ToString(CultureInfo.InvariantCulture);
        }

        // Eight characters of a-z0-9, each drawn uniformly (bytes beyond the last whole multiple
        // of 36 are drawn again).
        public string MakeNonce()
        {
            var nonce = new StringBuilder(kNonceLength);
            var one = new byte[1];
            int limit = 256 - 256 % kNonceCharacters.Length;
            while (nonce.Length < kNonceLength)
            {
                m_Random.GetBytes(one);
                if (one[0] < limit)
                    nonce.Append(kNonceCharacters[one[0] % kNonceCharacters.Length]);
            }
            return nonce.ToString();
        }

        // RFC 5849 §3.6: the UTF-8 bytes, every one outside the unreserved set as %XX.
        public static string PercentEncode(string text)
        {
            var encoded = new StringBuilder();
            foreach (byte b in Encoding.UTF8.GetBytes(text ?? ""))
            {
                if (b < 128 && kUnreserved.IndexOf((char)b) >= 0)
                    encoded.Append((char)b);
                else
                    encoded.Append('%').Append(b.ToString("X2", CultureInfo.InvariantCulture));
            }
            return encoded.ToString();
        }

        // Form decoding: "+" is a blank, %XX a byte, the bytes UTF-8.
        public static string FormDecode(string text)
        {
            var bytes = new List<byte>();
            for (int i = 0; i < text.Length; i++)
            {
                char c = text[i];
                int high, low;
                if (c == '+')
                    bytes.Add((byte)' ');
                else if (c == '%' && i + 2 < text.Length && (high = HexDigit(text[i + 1])) >= 0 && (low = HexDigit(text[i + 2])) >= 0)
                {
                    bytes.Add((byte)(high * 16 + low));
                    i += 2;
                }
                else
                    bytes.AddRange(Encoding.UTF8.GetBytes(c.ToString()));
            }
            return Encoding.UTF8.GetString(bytes.ToArray());
        }

        static int HexDigit(char c)
        {
            return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        }

        // The query's pairs, decoded, without the protocol's own ("oauth_...").
        public static List<KeyValuePair<string, string>> QueryToParameters(string query)
        {
            var pairs = new List<KeyValuePair<string, string>>();
            if (string.IsNullOrEmpty(query))
                return pairs;
            if (query.StartsWith("?"))
                query = query.Substring(1);
            foreach (string piece in query.Split('&'))
            {
                if (piece.Length == 0 || piece.StartsWith(kWirePrefix))
                    continue;
                int equals = piece.IndexOf('=');
                if (equals < 0)
                    pairs.Add(new KeyValuePair<string, string>(FormDecode(piece), ""));
                else
                    pairs.Add(new KeyValuePair<string, string>(FormDecode(piece.Substring(0, equals)), FormDecode(piece.Substring(equals + 1))));
            }
            return pairs;
        }

        // Scheme and host in lower case, the port unless it is the scheme's default, the path.
        public static string NormalizedUrl(Uri uri)
        {
            string scheme = uri.Scheme.ToLowerInvariant();
            var url = new StringBuilder(scheme).Append("://").Append(uri.Host.ToLowerInvariant());
            if (!((scheme == "http" && uri.Port == 80) || (scheme == "https" && uri.Port == 443)))
                url.Append(':').Append(uri.Port.ToString(CultureInfo.InvariantCulture));
            return url.Append(uri.AbsolutePath).ToString();
        }

        public string BuildSignatureBase(string url, string method)
        {
            var uri = new Uri(url);
            var pairs = new List<KeyValuePair<string, string>>();
            foreach (KeyValuePair<string, string> pair in QueryToParameters(uri.Query))
                pairs.Add(new KeyValuePair<string, string>(PercentEncode(pair.Key), PercentEncode(pair.Value)));
            foreach (KeyValuePair<string, string> entry in m_Parameters)
            {
                if (entry.Value.Length == 0 || entry.Key.EndsWith("secret") || entry.Key == "signature")
                    continue;
                pairs.Add(new KeyValuePair<string, string>(PercentEncode(kWirePrefix + entry.Key), PercentEncode(entry.Value)));
            }
            pairs.Sort((a, b) =>
            {
                int byName = string.CompareOrdinal(a.Key, b.Key);
                return byName != 0 ? byName : string.CompareOrdinal(a.Value, b.Value);
            });
            var joined = new StringBuilder();
            foreach (KeyValuePair<string, string> pair in pairs)
            {
                if (joined.Length > 0)
                    joined.Append('&');
                joined.Append(pair.Key).Append('=').Append(pair.Value);
            }
            return method.ToUpperInvariant() + "&" + PercentEncode(NormalizedUrl(uri)) + "&" + PercentEncode(joined.ToString());
        }

        public void ComputeSignature(string url, string method)
        {
            if (m_Parameters["signature_method"] != "HMAC-SHA1")
                throw new NotImplementedException("only HMAC-SHA1 signs: " + m_Parameters["signature_method"]);
            string key = PercentEncode(m_Parameters["consumer_secret"]) + "&" + PercentEncode(m_Parameters["token_secret"]);
            using (var hmac = new HMACSHA1(Encoding.ASCII.GetBytes(key)))
            {
                byte[] digest = hmac.ComputeHash(Encoding.ASCII.GetBytes(BuildSignatureBase(url, method)));
                m_Parameters["signature"] = Convert.ToBase64String(digest);
            }
        }

        public string BuildAuthorizationHeader(string url, string method, string realm)
        {
            Renew();
            return AuthorizationHeader(url, method, realm);
        }

        public string BuildAuthorizationHeader(string url, string method)
        {
            Renew();
            return AuthorizationHeader(url, method, null);
        }

        // Signed with the nonce and timestamp as they stand.
        public string BuildAuthorizationHeaderWithoutRenewal(string url, string method)
        {
            return AuthorizationHeader(url, method, null);
        }

        string AuthorizationHeader(string url, string method, string realm)
        {
            if (string.IsNullOrEmpty(m_Parameters["consumer_key"]))
                throw new ArgumentNullException("consumer_key");
            if (string.IsNullOrEmpty(m_Parameters["signature_method"]))
                throw new ArgumentNullException("signature_method");
            ComputeSignature(url, method);
            string parameters = HeaderParameterText();
            if (realm != null)
                return "OAuth realm=\"" + realm + "\", " + parameters;
            return "OAuth " + parameters;
        }

        string HeaderParameterText()
        {
            var text = new StringBuilder();
            foreach (KeyValuePair<string, string> entry in m_Parameters)
            {
                if (entry.Value.Length == 0 || entry.Key.EndsWith("secret"))
                    continue;
                text.Append(kWirePrefix).Append(entry.Key).Append("=\"").Append(PercentEncode(entry.Value)).Append("\", ");
            }
            return text.ToString().TrimEnd(' ', ',');
        }

        // A form body: the non-empty pairs percent-encoded, joined by "&", as UTF-8.
        public static byte[] BodyParameterBytes(IDictionary<string, string> parameters)
        {
            var text = new StringBuilder();
            foreach (KeyValuePair<string, string> pair in parameters)
            {
                if (string.IsNullOrEmpty(pair.Value))
                    continue;
                if (text.Length > 0)
                    text.Append('&');
                text.Append(PercentEncode(pair.Key)).Append('=').Append(PercentEncode(pair.Value));
            }
            return Encoding.UTF8.GetBytes(text.ToString());
        }

        // The given pairs, then the sendable protocol entries under their wire names.
        public SortedDictionary<string, string> MergedParameters(IDictionary<string, string> parameters)
        {
            var merged = new SortedDictionary<string, string>(StringComparer.Ordinal);
            if (parameters != null)
            {
                foreach (KeyValuePair<string, string> pair in parameters)
                    merged[pair.Key] = pair.Value;
            }
            foreach (KeyValuePair<string, string> entry in m_Parameters)
            {
                if (entry.Value.Length > 0 && !entry.Key.EndsWith("secret"))
                    merged[kWirePrefix + entry.Key] = entry.Value;
            }
            return merged;
        }

        public OAuthReply FetchRequestToken(string url, string method)
        {
            Renew();
            OAuthReply reply = TokenRequest(url, method);
            m_Parameters["token"] = reply["oauth_token"];
            if (reply.Contains("oauth_token_secret"))
                m_Parameters["token_secret"] = reply["oauth_token_secret"];
            return reply;
        }

        public OAuthReply FetchAccessToken(string url, string method, string verifier)
        {
            Renew();
            m_Parameters["verifier"] = verifier ?? "";
            OAuthReply reply = TokenRequest(url, method);
            m_Parameters["token"] = reply["oauth_token"];
            m_Parameters["token_secret"] = reply["oauth_token_secret"];
            return reply;
        }

        OAuthReply TokenRequest(string url, string method)
        {
            string header = AuthorizationHeader(url, method, null);
            var request = (HttpWebRequest)WebRequest.Create(url);
            request.Headers.Add("Authorization", header);
            request.Method = method;
            if (method != "GET" && method != "HEAD")
                request.ContentLength = 0;
            using (var response = (HttpWebResponse)request.GetResponse())
            using (var reader = new StreamReader(response.GetResponseStream(), Encoding.UTF8))
                return new OAuthReply(reader.ReadToEnd());
        }
    }
}
