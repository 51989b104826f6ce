using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Text;
using KorvaEngine;

// The game's settings for its cipher keys and its peers: GameSetup.txt in the data folder, beside
// the player's ShellSettings.txt. One "key = value" per line; blank lines and lines starting with
// '#' are skipped. A line that is not a known key with a valid value is reported and left out, so
// the setting stays unset; what needs an unset setting fails with an error that names it.
public class GameSetup
{
    public const string FileName = "GameSetup.txt";

    // Cipher keys: texts whose UTF-8 bytes are the key.
    public const string StringCryptoKey = "stringCryptoKey";
    public const string VersionCheckKey = "versionCheckKey";
    public const string TableKey = "tableKey";
    // Initialisation vectors: 16 bytes as 32 hexadecimal digits.
    public const string StringCryptoEncryptIV = "stringCryptoEncryptIV";
    public const string StringCryptoDecryptIV = "stringCryptoDecryptIV";
    public const string VersionCheckEncryptIV = "versionCheckEncryptIV";
    public const string VersionCheckDecryptIV = "versionCheckDecryptIV";
    public const string TableTextEncryptIV = "tableTextEncryptIV";
    public const string TableTextDecryptIV = "tableTextDecryptIV";
    // Two code points in hexadecimal ("0020 002B"): every first one in a cipher text is read as the second.
    public const string CipherTextReplace = "cipherTextReplace";
    // Peer addresses; empty means the peer is not configured.
    public const string WebApiAddress = "webApiAddress";
    public const string DownloadAddress = "downloadAddress";
    public const string PushAddress = "pushAddress";
    public const string GameServerAddress = "gameServerAddress";
    public const string SocialGraphAddress = "socialGraphAddress";
    // Where the social network's hosted test implementation is downloaded from (signed modules only).
    public const string SocialModuleAddress = "socialModuleAddress";
    // The video-sharing service the recording client's requests go to.
    public const string ClipcastApiAddress = "clipcastApiAddress";
    // The usage tracker's tracking-image address (ending in '?') and its account id.
    public const string AnalyticsAddress = "analyticsAddress";
    public const string AnalyticsAccount = "analyticsAccount";
    // The store's rating page, and the support page around the player's (escaped) login id.
    public const string RatePageAddress = "ratePageAddress";
    public const string SupportPagePrefix = "supportPagePrefix";
    public const string SupportPageSuffix = "supportPageSuffix";
    // The web API's vocabulary, shared with its server (comma-separated lists): the base
    // addresses a version-check reply may switch to; the thirteen request paths and the two
    // purchase paths; the sixteen body keys, then the success, result-code, base-address,
    // table-version, flag and table-list keys of the replies; the form field, the query text
    // before the send counter and the client code.
    public const string WebApiAllowedBases = "webApiAllowedBases";
    public const string WebApiPaths = "webApiPaths";
    public const string WebApiKeys = "webApiKeys";
    public const string WebApiFormField = "webApiFormField";
    public const string WebApiQuery = "webApiQuery";
    public const string WebApiClientCode = "webApiClientCode";
    // The advertising clients' application ids and secrets (empty: the client is not started).
    public const string InterstitialAppId = "interstitialAppId";
    public const string InterstitialAppSignature = "interstitialAppSignature";
    public const string OfferWallAppId = "offerWallAppId";
    public const string OfferWallSecretKey = "offerWallSecretKey";
    // The micro-blogging client's consumer key and secret, and the rewarded-video client's game id.
    public const string MicroBloggingConsumerKey = "microBloggingConsumerKey";
    public const string MicroBloggingConsumerSecret = "microBloggingConsumerSecret";
    public const string RewardedVideoGameId = "rewardedVideoGameId";

    static readonly string[] sKeyTexts = { StringCryptoKey, VersionCheckKey };
    static readonly string[] sVectors = {
        StringCryptoEncryptIV, StringCryptoDecryptIV, VersionCheckEncryptIV, VersionCheckDecryptIV,
        TableTextEncryptIV, TableTextDecryptIV,
    };
    static readonly string[] sTexts = {
        TableKey, CipherTextReplace, WebApiAddress, DownloadAddress, PushAddress, GameServerAddress, SocialGraphAddress, SocialModuleAddress, ClipcastApiAddress,
        AnalyticsAddress, AnalyticsAccount,
        WebApiAllowedBases, WebApiPaths, WebApiKeys, WebApiFormField, WebApiQuery, WebApiClientCode,
        InterstitialAppId, InterstitialAppSignature, OfferWallAppId, OfferWallSecretKey, RatePageAddress, SupportPagePrefix,
        SupportPageSuffix, MicroBloggingConsumerKey, MicroBloggingConsumerSecret, RewardedVideoGameId,
    };

    static GameSetup sCurrent;

    readonly string m_Path;
    readonly Dictionary<string, string> m_Texts = new Dictionary<string, string>();
    readonly Dictionary<string, byte[]> m_Vectors = new Dictionary<string, byte[]>();
    char m_ReplaceFrom;
    char m_ReplaceTo;
    bool m_HasReplace;

    GameSetup(string path)
    {
        m_Path = path;
    }

    // The setup of the data folder, read on first use.
    public static GameSetup Current
    {
        get
        {
            if (sCurrent == null)
                Load(Path.Combine(Application.dataPath, FileName));
            return sCurrent;
        }
    }

    // Reads the file and makes it the current setup; a missing or unreadable file is reported and
    // gives a setup with nothing set.
    public static GameSetup Load(string path)
    {
        var setup = new GameSetup(path);
        string text = null;
        try
        {
            text = File.ReadAllText(path, Encoding.UTF8);
        }
        catch (Exception e)
        {
            Debug.LogError(path + ": cannot read the game setup (" + e.Message + ")");
        }
        if (text != null)
            setup.Apply(text);
        sCurrent = setup;
        return setup;
    }

    // The text of a key, peer address or other text setting; empty when unset.
    public string GetText(string key)
    {
        string value;
        return m_Texts.TryGetValue(key, out value) ? value : "";
    }

    // The text that must be set for the caller's work.
    public string RequireText(string key)
    {
        string value = GetText(key);
        if (value.Length == 0)
            throw new InvalidOperationException(m_Path + ": " + key + " is not set");
        return value;
    }

    // A copy of the 16-byte vector.
    public byte[] RequireVector(string key)
    {
        byte[] vector;
        if (!m_Vectors.TryGetValue(key, out vector))
            throw new InvalidOperationException(m_Path + ": " + key + " is not set");
        return (byte[])vector.Clone();
    }

    // The cipher texts' replacement pair; false when unset.
    public bool GetReplacement(out char from, out char to)
    {
        from = m_ReplaceFrom;
        to = m_ReplaceTo;
        return m_HasReplace;
    }

    void Apply(string text)
    {
        string[] lines = text.Split('\n');
        for (int i = 0; i < lines.Length; ++i)
        {
            string line = lines[i].Trim();
            if (line.Length == 0 || line[0] == '#')
                continue;
            string problem = ApplyLine(line);
            if (problem != null)
                Debug.LogError(m_Path + ":" + (i + 1) + ": " + problem);
        }
    }

    // Null when the line was taken, else what is wrong with it.
    string ApplyLine(string line)
    {
        int equals = line.IndexOf('=');
        if (equals <= 0)
            return "not a \"key = value\" line";
        string key = line.Substring(0, equals).Trim();
        string value = line.Substring(equals + 1).Trim();
        if (Array.IndexOf(sVectors, key) >= 0)
        {
            byte[] vector = ParseHex(value);
            if (vector == null || vector.Length != 16)
                return key + " takes 16 bytes as 32 hexadecimal digits";
            m_Vectors[key] = vector;
            return null;
        }
        if (Array.IndexOf(sKeyTexts, key) >= 0)
        {
            int bytes = Encoding.UTF8.GetByteCount(value);
            if (bytes != 16 && bytes != 24 && bytes != 32)
                return key + " takes a text of 16, 24 or 32 UTF-8 bytes, not " + bytes;
            m_Texts[key] = value;
            return null;
        }
        if (Array.IndexOf(sTexts, key) < 0)
            return "unknown key \"" + key + "\"";
        if (key == TableKey && value.Length == 0)
            return key + " must not be empty";
        if (key == CipherTextReplace && value.Length > 0)
        {
            string[] points = value.Split(new[] { ' ', '\t' }, StringSplitOptions.RemoveEmptyEntries);
            int from, to;
            if (points.Length != 2 || !ParseCodeUnit(points[0], out from) || !ParseCodeUnit(points[1], out to))
                return key + " takes two hexadecimal code points below 10000, as \"0020 002B\"";
            m_ReplaceFrom = (char)from;
            m_ReplaceTo = (char)to;
            m_HasReplace = true;
        }
        m_Texts[key] = value;
        return null;
    }

    static bool ParseCodeUnit(string text, out int value)
    {
        return int.TryParse(text, NumberStyles.AllowHexSpecifier, CultureInfo.InvariantCulture, out value) &&
               value >= 0 && value <= 0xFFFF && text.Length <= 4;
    }

    static byte[] ParseHex(string text)
    {
        if (text.Length % 2 != 0)
            return null;
        var bytes = new byte[text.Length / 2];
        for (int i = 0; i < bytes.Length; ++i)
        {
            int value;
            if (!int.TryParse(text.Substring(2 * i, 2), NumberStyles.AllowHexSpecifier, CultureInfo.InvariantCulture, out value))
                return null;
            bytes[i] = (byte)value;
        }
        return bytes;
    }
}
