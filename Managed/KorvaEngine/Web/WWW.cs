using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;
using System.Text;

namespace KorvaEngine
{
    // A download of a URL, running while frames go on; a coroutine may yield it to wait for its
    // end. The native request's address is the first field; Dispose cancels and releases it.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class WWW : IDisposable
    {
        const string kStatusLinePrefix = "HTTP/";
        const string kStatusKey = "STATUS";

#pragma warning disable 414
        internal IntPtr m_Ptr;
#pragma warning restore 414

        public WWW(string url)
        {
            InitWWW(url, null, null);
        }

        public WWW(string url, WWWForm form)
        {
            if (form == null)
                throw new ArgumentNullException("form");
            InitWWW(url, form.data, FlattenedHeadersFrom(form.headers));
        }

        public WWW(string url, byte[] postData)
        {
            InitWWW(url, postData, null);
        }

        public WWW(string url, byte[] postData, Hashtable headers)
        {
            InitWWW(url, postData, FlattenedHeadersFrom(headers));
        }

        // A cached request: only its assetBundle can be read.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal extern WWW(string url, int version, uint crc);

        // The bundle of that version from the bundle cache, downloaded into it first when it is
        // not there; a CRC other than 0 is checked against the bundle's files.
        public static WWW LoadFromCacheOrDownload(string url, int version)
        {
            return LoadFromCacheOrDownload(url, version, 0);
        }

        public static WWW LoadFromCacheOrDownload(string url, int version, uint crc)
        {
            return new WWW(url, version, crc);
        }

        ~WWW()
        {
            DestroyWWW(false);
        }

        public void Dispose()
        {
            DestroyWWW(true);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void InitWWW(string url, byte[] postData, string[] headers);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void DestroyWWW(bool cancel);

        internal static Encoding DefaultEncoding
        {
            get { return Encoding.ASCII; }
        }

        public static string EscapeURL(string s)
        {
            return EscapeURL(s, Encoding.UTF8);
        }

        public static string EscapeURL(string s, Encoding e)
        {
            if (s == null || e == null)
                return null;
            if (s == "")
                return "";
            return WWWTranscoder.URLEncode(s, e);
        }

        public static string UnEscapeURL(string s)
        {
            return UnEscapeURL(s, Encoding.UTF8);
        }

        public static string UnEscapeURL(string s, Encoding e)
        {
            if (s == null)
                return null;
            if (s.IndexOf('%') == -1 && s.IndexOf('+') == -1)
                return s;
            return WWWTranscoder.URLDecode(s, e);
        }

        // The response's header fields by upper-cased name.
        public Dictionary<string, string> responseHeaders
        {
            get
            {
                if (!isDone)
                    throw new KorvaException("WWW is not finished downloading yet");
                return ParseHTTPHeaderString(responseHeadersString);
            }
        }

        extern string responseHeadersString
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public string text
        {
            get
            {
                if (!isDone)
                    throw new KorvaException("WWW is not ready downloading yet");
                byte[] downloaded = bytes;
                if (downloaded == null)
                    return null;
                string decoded = GetTextEncoder().GetString(downloaded, 0, downloaded.Length);
                // A byte-order mark is no part of the text: left in, no JSON reader takes the reply.
                return decoded.Length > 0 && decoded[0] == '\uFEFF' ? decoded.Substring(1) : decoded;
            }
        }

        [Obsolete("Use text instead.")]
        public string data
        {
            get { return text; }
        }

        public extern byte[] bytes
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern int size
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Null when there was none.
        public extern string error
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern bool isDone
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The bundle of a downloaded streamed web file; null while the download runs.
        public extern AssetBundle assetBundle
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The downloaded image as a new texture; before the download ends, the error picture.
        public Texture2D texture
        {
            get { return GetTexture(false); }
        }

        public Texture2D textureNonReadable
        {
            get { return GetTexture(true); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern Texture2D GetTexture(bool markNonReadable);

        // Replaces the texture's contents with the downloaded image once the download is done.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void LoadImageIntoTexture(Texture2D tex);

        public AudioClip audioClip
        {
            get { return GetAudioClip(true); }
        }

        public AudioClip GetAudioClip(bool threeD)
        {
            return GetAudioClip(threeD, false);
        }

        // The type comes from the URL's extension.
        public AudioClip GetAudioClip(bool threeD, bool stream)
        {
            return GetAudioClip(threeD, stream, AudioType.UNKNOWN);
        }

        // A clip fed by this request's data; null when the type cannot be played from it.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern AudioClip GetAudioClip(bool threeD, bool stream, AudioType audioType);

        // The finished download decoded as Ogg Vorbis; null before the end or for other data.
        public extern AudioClip oggVorbis
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // A request for the URL's image, answered at once: the error picture unless the data is
        // already there.
        public static Texture2D GetTextureFromURL(string url)
        {
            return new WWW(url).texture;
        }

        // The URL's content as text if it is already there, else the empty string.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string GetURL(string url);

        // Received / announced bytes; 0 while the length is unknown.
        public extern float progress
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern float uploadProgress
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void LoadKorvaWeb();

        public extern string url
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The priority of the reader thread of a streamed web file.
        public extern ThreadPriority threadPriority
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // A header without a value cannot be sent: it is left out, with a warning.
        internal static string[] FlattenedHeadersFrom(Hashtable headers)
        {
            if (headers == null)
                return null;
            List<string> flattened = new List<string>(headers.Count * 2);
            foreach (DictionaryEntry entry in headers)
            {
                if (entry.Value == null)
                {
                    Debug.LogWarning("WWW: the header '" + entry.Key + "' has no value and is not sent");
                    continue;
                }
                flattened.Add(entry.Key.ToString());
                flattened.Add(entry.Value.ToString());
            }
            return flattened.ToArray();
        }

        internal static Dictionary<string, string> ParseHTTPHeaderString(string input)
        {
            if (input == null)
                throw new ArgumentException("input was null to ParseHTTPHeaderString");
            Dictionary<string, string> result = new Dictionary<string, string>();
            StringReader reader = new StringReader(input);
            int lineNumber = 0;
            string line;
            while ((line = reader.ReadLine()) != null)
            {
                if (lineNumber++ == 0 && line.StartsWith(kStatusLinePrefix))
                {
                    result[kStatusKey] = line;
                    continue;
                }
                int separator = line.IndexOf(": ");
                if (separator == -1)
                    continue;
                string key = line.Substring(0, separator).ToUpper();
                result[key] = line.Substring(separator + 2);
            }
            return result;
        }

        Encoding GetTextEncoder()
        {
            string contentType;
            if (responseHeaders.TryGetValue("CONTENT-TYPE", out contentType))
            {
                int charsetIndex = contentType.IndexOf("charset", StringComparison.OrdinalIgnoreCase);
                if (charsetIndex > -1)
                {
                    int equalsIndex = contentType.IndexOf('=', charsetIndex);
                    if (equalsIndex > -1)
                    {
                        string name = contentType.Substring(equalsIndex + 1).Trim().Trim('\'', '"').Trim();
                        int semicolon = name.IndexOf(';');
                        if (semicolon > -1)
                            name = name.Substring(0, semicolon);
                        try
                        {
                            return Encoding.GetEncoding(name);
                        }
                        catch (Exception)
                        {
                            Debug.Log("Unsupported encoding: '" + name + "'");
                        }
                    }
                }
            }
            return Encoding.UTF8;
        }
    }
}
