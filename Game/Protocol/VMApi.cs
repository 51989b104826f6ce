using System;
using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;

// The game's web-API client: thirteen request types, each posted to its own address as one form
// field of encrypted JSON and answered by encrypted JSON with a success and a result-code member.
// One request is in flight at a time; the rest wait in order. The vocabulary (paths, keys, form
// field) and the addresses come from the game setup, shared with the server.
//
// The wire format is the server's: a fixed vector per cipher and no message authentication. A
// reply that cannot be read, and a cancelled HTTP queue, fail the request in flight so that the
// next one still goes; the Base64 form value is percent-escaped (a raw '+' would arrive as a
// blank); a version-check reply may move the client only to a configured base address.
public class VMApi
{
    public enum ApiType
    {
        Api0, Api1, Api2, Api3, Api4, Api5, Api6, Api7, Api8, Api9, Api10, Api11, Api12,
    }

    public delegate void ResponseCallback(bool success, int resultCode, string text);

    public class ApiInfo
    {
        public string address;
        public string reply;
        public float lifetime;
        public float expiry;

        public bool IsCacheValid()
        {
            return GameBehaviour.GetRealtime() < expiry;
        }

        public void StoreReply(string text)
        {
            if (IsCacheValid() && reply == text)
                return;
            reply = text;
            expiry = GameBehaviour.GetRealtime() + lifetime;
        }
    }

    public class RequestInfo
    {
        public ApiType type;
        public Dictionary<string, object> parameters;
        public ResponseCallback callback;
    }

    const int TypeCount = 13;
    const char PathSeparator = '/';
    const string FormContentType = "application/x-www-form-urlencoded";

    static VMApi s_Instance;

    string m_BaseUrl = "";
    readonly Dictionary<ApiType, ApiInfo> m_Apis = new Dictionary<ApiType, ApiInfo>();
    readonly Dictionary<ApiType, int> m_SendCounts = new Dictionary<ApiType, int>();
    readonly Queue<RequestInfo> m_Queue = new Queue<RequestInfo>();
    RequestInfo m_Current;
    // The address of the post in flight: a completion of an earlier post (one dropped by
    // ClearQueue) is not the reply of the current request.
    string m_PostedUrl;
    bool m_InCallback;
    readonly string[] m_Paths;
    readonly string[] m_Keys;
    readonly string[] m_AllowedBases;
    readonly string m_FormField;
    readonly string m_Query;
    readonly string m_ClientCode;

    public static VMApi GetInstance()
    {
        if (s_Instance == null)
            s_Instance = new VMApi(GameSetup.Current);
        return s_Instance;
    }

    // Forgets the client (log-out, tests): the next GetInstance builds one over the current setup.
    public static void Discard()
    {
        if (s_Instance != null)
        {
            s_Instance.ClearQueue();
            WWWManager.onCancelAll -= s_Instance.OnHttpCancelled;
        }
        s_Instance = null;
    }

    // A client of its own over a setup (the instance is built over the current one).
    public VMApi(GameSetup setup)
    {
        m_Paths = Words(setup.RequireText(GameSetup.WebApiPaths), TypeCount + 2, GameSetup.WebApiPaths);
        m_Keys = Words(setup.RequireText(GameSetup.WebApiKeys), 22, GameSetup.WebApiKeys);
        m_AllowedBases = Words(setup.GetText(GameSetup.WebApiAllowedBases), 0, GameSetup.WebApiAllowedBases);
        m_FormField = setup.RequireText(GameSetup.WebApiFormField);
        m_Query = setup.RequireText(GameSetup.WebApiQuery);
        m_ClientCode = setup.RequireText(GameSetup.WebApiClientCode);
        WWWManager.onCancelAll += OnHttpCancelled;
        m_BaseUrl = setup.GetText(GameSetup.WebApiAddress);
        SetBaseUrl(m_BaseUrl);
        BuildApiTable();
    }

    static string[] Words(string text, int count, string setting)
    {
        var words = new List<string>();
        foreach (string word in text.Split(','))
        {
            if (word.Trim().Length > 0)
                words.Add(word.Trim());
        }
        if (count > 0 && words.Count != count)
            throw new InvalidOperationException(setting + " lists " + words.Count + " texts, not " + count);
        return words.ToArray();
    }

    // The body key of a letter A .. P of the vocabulary, or a reply key (16 success, 17 code,
    // 18 base address, 19 table version, 20 flag, 21 table list).
    public string Key(char letter) { return m_Keys[letter - 'A']; }
    public string ReplyKey(int index) { return m_Keys[index]; }

    void BuildApiTable()
    {
        for (int type = 0; type < TypeCount; ++type)
            AddApi((ApiType)type, m_Paths[type], 0f);
    }

    public void AddApi(ApiType type, string address, float lifetime)
    {
        ApiInfo info;
        if (m_Apis.TryGetValue(type, out info))
        {
            info.lifetime = lifetime;
            return;
        }
        m_Apis[type] = new ApiInfo { address = address, lifetime = lifetime };
    }

    public ApiInfo GetApiInfo(ApiType type) { return m_Apis[type]; }

    // Sets the base address when it is the configured one or on the allow-list; false (reported,
    // the address kept) otherwise. The purchase addresses follow it.
    public bool SetBaseUrl(string url)
    {
        if (url == null || !IsAllowedBase(url))
        {
            Debug.LogError("web API: base address \"" + url + "\" refused: it is not on " + GameSetup.WebApiAllowedBases);
            return false;
        }
        m_BaseUrl = url;
        PurchaseManager.GetInstance().SetAddresses(MakeUrl(m_Paths[TypeCount]), MakeUrl(m_Paths[TypeCount + 1]));
        return true;
    }

    bool IsAllowedBase(string url)
    {
        string wanted = url.TrimEnd('/');
        if (string.Equals(wanted, m_BaseUrl.TrimEnd('/'), StringComparison.OrdinalIgnoreCase))
            return true;
        foreach (string allowed in m_AllowedBases)
        {
            if (string.Equals(wanted, allowed.TrimEnd('/'), StringComparison.OrdinalIgnoreCase))
                return true;
        }
        return false;
    }

    public string GetBaseUrl() { return m_BaseUrl; }
    public string GetClientCode() { return m_ClientCode; }
    public bool IsBusy() { return m_Current != null; }

    public string MakeUrl(string path)
    {
        if (WWWManager.IsFullUrl(path))
            return path;
        return m_BaseUrl.TrimEnd('/') + PathSeparator + path.TrimStart('/');
    }

    string GetUrl(ApiType type)
    {
        int sent;
        m_SendCounts.TryGetValue(type, out sent);
        return MakeUrl(m_Apis[type].address) + m_Query + sent.ToString(CultureInfo.InvariantCulture);
    }

    Dictionary<string, object> Body(params object[] lettersAndValues)
    {
        var body = new Dictionary<string, object>();
        for (int i = 0; i < lettersAndValues.Length; i += 2)
            body[Key((char)lettersAndValues[i])] = lettersAndValues[i + 1];
        return body;
    }

    public void RequestApi0(int clientVersion, int tableVersion, string loginId, ResponseCallback callback)
    {
        Enqueue(ApiType.Api0, Body('B', 8, 'C', clientVersion, 'D', tableVersion, 'E', 1, 'A', loginId), callback);
    }

    public void RequestApi1(string text, ResponseCallback callback)
    {
        Enqueue(ApiType.Api1, Body('F', text), callback);
    }

    public void RequestApi2(string loginId, ResponseCallback callback)
    {
        Enqueue(ApiType.Api2, Body('A', loginId), callback);
    }

    public void RequestApi3(ResponseCallback callback)
    {
        Enqueue(ApiType.Api3, Body('G', "", 'H', "", 'I', "", 'E', 1, 'J', m_ClientCode), callback);
    }

    public void RequestApi4(string loginId, ResponseCallback callback)
    {
        Enqueue(ApiType.Api4, Body('A', loginId, 'E', 1, 'J', m_ClientCode, 'I', ""), callback);
    }

    public void RequestApi5(string loginId, string productId, bool earlyPrice, ResponseCallback callback)
    {
        Enqueue(ApiType.Api5, Body('A', loginId, 'K', productId, 'L', earlyPrice ? 1 : 0), callback);
    }

    public void RequestApi6(string loginId, int ballId, ResponseCallback callback)
    {
        Enqueue(ApiType.Api6, Body('A', loginId, 'M', ballId), callback);
    }

    public void RequestApi7(string loginId, string productId, ResponseCallback callback)
    {
        Enqueue(ApiType.Api7, Body('A', loginId, 'K', productId), callback);
    }

    public void RequestApi8(string loginId, int pinSetId, ResponseCallback callback)
    {
        Enqueue(ApiType.Api8, Body('A', loginId, 'M', pinSetId), callback);
    }

    public void RequestApi9(string loginId, string socialId, string socialValue, ResponseCallback callback)
    {
        Enqueue(ApiType.Api9, Body('A', loginId, 'F', socialId, 'H', socialValue), callback);
    }

    public void RequestApi10(string loginId, string socialId, string name, ResponseCallback callback)
    {
        Enqueue(ApiType.Api10, Body('A', loginId, 'F', socialId, 'H', name), callback);
    }

    public void RequestApi11(string loginId, string socialId, ResponseCallback callback)
    {
        Enqueue(ApiType.Api11, Body('A', loginId, 'N', socialId), callback);
    }

    public void RequestApi12(Enum kind, string loginId, double value, ResponseCallback callback)
    {
        Enqueue(ApiType.Api12, Body('O', kind, 'A', loginId, 'P', value), callback);
    }

    public void Enqueue(ApiType type, Dictionary<string, object> parameters, ResponseCallback callback)
    {
        m_Queue.Enqueue(new RequestInfo
        {
            type = type,
            parameters = new Dictionary<string, object>(parameters),
            callback = callback,
        });
        if (m_Current == null)
            StartNext();
    }

    // Forgets the request in flight and the queued ones; no callback is called.
    public void ClearQueue()
    {
        m_Current = null;
        m_PostedUrl = null;
        m_Queue.Clear();
    }

    void StartNext()
    {
        if (m_Current != null || m_Queue.Count == 0)
            return;
        m_Current = m_Queue.Dequeue();
        Send();
    }

    void Send()
    {
        ApiInfo info = m_Apis[m_Current.type];
        if (info.IsCacheValid())
        {
            OnReply(true, info.reply);
            return;
        }
        string json = JsonCodec.Serialize(m_Current.parameters);
        string encrypted;
        try
        {
            encrypted = m_Current.type == ApiType.Api0 ? VersionCheckCrypto.Encrypt(json) : StringCrypto.Encrypt(json);
        }
        catch (Exception error)
        {
            Debug.LogError("web API request " + (int)m_Current.type + " not sent: " + error.Message);
            OnReply(false, null);
            return;
        }
        WWWManager http = WWWManager.GetInstance();
        WWWRequest form = http.GetPendingRequest();
        form.SetHeader("Content-Type", FormContentType);
        form.AddField(m_FormField, UriText.EscapeData(encrypted));
        m_PostedUrl = GetUrl(m_Current.type);
        http.Request(m_PostedUrl, true, Poll);
        int sent;
        m_SendCounts.TryGetValue(m_Current.type, out sent);
        m_SendCounts[m_Current.type] = sent + 1;
    }

    // The HTTP queue's completion of the post in flight.
    public void Poll(WWWManager.WWWObject request)
    {
        if (m_Current == null || request.GetUrl() != m_PostedUrl)
            return;
        m_PostedUrl = null;
        if (!request.IsSuccess())
        {
            OnReply(false, null);
            return;
        }
        Receive(request.GetWWW().text);
    }

    // The reply body of the request in flight, as the server sent it (encrypted).
    public void Receive(string body)
    {
        if (m_Current == null)
            return;
        string text;
        try
        {
            text = m_Current.type == ApiType.Api0 ? VersionCheckCrypto.Decrypt(body) : StringCrypto.Decrypt(body);
        }
        catch (Exception error)
        {
            Debug.LogWarning("web API reply of request " + (int)m_Current.type + " cannot be decrypted: " + error.Message);
            Complete(false, 0, body);
            return;
        }
        OnReply(true, text);
    }

    void OnReply(bool received, string text)
    {
        if (m_Current == null)
            return;
        if (!received)
        {
            Complete(false, 0, text);
            return;
        }
        var reply = JsonCodec.Parse(text) as Dictionary<string, object>;
        object success = null;
        object code = null;
        if (reply != null)
        {
            reply.TryGetValue(ReplyKey(16), out success);
            reply.TryGetValue(ReplyKey(17), out code);
        }
        if (reply == null || (success != null && !(success is bool)) || (code != null && !(code is int)))
        {
            Debug.LogWarning("web API reply of request " + (int)m_Current.type + " is no reply object: " + text);
            Complete(false, 0, text);
            return;
        }
        bool succeeded = success != null && (bool)success;
        if (succeeded)
            m_Apis[m_Current.type].StoreReply(text);
        Complete(succeeded, code != null ? (int)code : 0, text);
    }

    // Calls the callback of the request in flight (a throwing one is reported), then starts the
    // next: a request the callback queues waits behind those queued before it.
    void Complete(bool success, int code, string text)
    {
        m_InCallback = true;
        try
        {
            if (m_Current.callback != null)
                m_Current.callback(success, code, text);
        }
        catch (Exception error)
        {
            Debug.LogException(error);
        }
        finally
        {
            m_InCallback = false;
        }
        m_Current = null;
        StartNext();
    }

    // The post in flight was dropped without a completion: it fails, and the queue goes on.
    void OnHttpCancelled()
    {
        if (m_Current != null && m_PostedUrl != null && !m_InCallback)
        {
            m_PostedUrl = null;
            Complete(false, 0, null);
        }
    }
}
