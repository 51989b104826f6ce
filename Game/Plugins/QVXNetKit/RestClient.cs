using System;
using System.Collections;
using System.Collections.Generic;
using System.Text;
using KorvaEngine;

namespace QVXNetKit
{
    // The request layer for one web service: a base URL, three verbs, and a completion that gets
    // either the transport error, the decoded JSON, or the plain response text. Requests run as
    // routines on a hidden object kept across scene loads; every step is virtual for subclasses.
    public class RestClient
    {
        public delegate void Completion(string error, object result);

        public const string HostObjectName = "QVXNetKitRestHost";
        public const string MethodOverrideHeader = "X-HTTP-Method-Override";
        const string kPathSeparator = "/";
        const string kJsonMediaType = "json";
        const string kScriptMediaType = "javascript";

        public string baseUrl;
        GameObject m_HostObject;
        MonoBehaviour m_HostBehaviour;
        public bool debugRequests;
        public bool forceJson;

        public RestClient()
        {
        }

        public RestClient(string baseUrl)
        {
            this.baseUrl = baseUrl;
        }

        public virtual GameObject HostObject
        {
            get
            {
                if (m_HostObject == null)
                {
                    m_HostObject = GameObject.Find(HostObjectName);
                    if (m_HostObject == null)
                    {
                        m_HostObject = new GameObject(HostObjectName);
                        KorvaEngine.Object.DontDestroyOnLoad(m_HostObject);
                    }
                }
                return m_HostObject;
            }
            set { m_HostObject = value; }
        }

        public MonoBehaviour HostBehaviour
        {
            get
            {
                if (m_HostBehaviour == null)
                    m_HostBehaviour = HostObject.AddComponent<RestRoutineHost>();
                return m_HostBehaviour;
            }
            set { m_HostBehaviour = value; }
        }

        public void SendGet(string path, Completion callback) { Send(path, HttpVerb.Get, null, callback); }
        public void SendGet(string path, Dictionary<string, object> parameters, Completion callback) { Send(path, HttpVerb.Get, parameters, callback); }
        public void SendPost(string path, Completion callback) { Send(path, HttpVerb.Post, null, callback); }
        public void SendPost(string path, Dictionary<string, object> parameters, Completion callback) { Send(path, HttpVerb.Post, parameters, callback); }
        public void SendPut(string path, Completion callback) { Send(path, HttpVerb.Put, null, callback); }
        public void SendPut(string path, Dictionary<string, object> parameters, Completion callback) { Send(path, HttpVerb.Put, parameters, callback); }

        void Send(string path, HttpVerb verb, Dictionary<string, object> parameters, Completion callback)
        {
            MonoBehaviour host = HostBehaviour;
            host.StartCoroutine(CreateSendRoutine(path, verb, parameters, callback));
        }

        public virtual IEnumerator CreateSendRoutine(string path, HttpVerb verb, Dictionary<string, object> parameters, Completion callback)
        {
            if (path != null && path.StartsWith(kPathSeparator))
                path = path.Substring(kPathSeparator.Length);
            WWW request = BuildRequest(path, verb, parameters);
            yield return request;
            try
            {
                if (debugRequests)
                {
                    Debug.Log("RestClient error: " + request.error);
                    Debug.Log("RestClient text: " + request.text);
                    var headers = new StringBuilder("RestClient headers:");
                    foreach (KeyValuePair<string, string> header in request.responseHeaders)
                        headers.Append('\n').Append(header.Key).Append(": ").Append(header.Value);
                    Debug.Log(headers.ToString());
                }
                if (callback != null)
                    HandleResponse(request, callback);
            }
            finally
            {
                request.Dispose();
            }
        }

        // Only "http://" and "https://" make a path an absolute address ("httpbin/x" is a path).
        public static bool IsAbsoluteUrl(string path)
        {
            return path != null && (path.StartsWith("http://", StringComparison.OrdinalIgnoreCase) ||
                                    path.StartsWith("https://", StringComparison.OrdinalIgnoreCase));
        }

        public virtual WWW BuildRequest(string path, HttpVerb verb, Dictionary<string, object> parameters)
        {
            path = path ?? "";
            var url = new StringBuilder(IsAbsoluteUrl(path) ? path : (baseUrl ?? "") + path);
            WWWForm form = verb != HttpVerb.Get ? new WWWForm() : null;
            if (parameters != null && parameters.Count > 0)
            {
                string separator = path.Contains("?") ? "&" : "?";
                foreach (KeyValuePair<string, object> pair in parameters)
                {
                    var text = pair.Value as string;
                    if (form != null)
                    {
                        var bytes = pair.Value as byte[];
                        if (text != null)
                            form.AddField(pair.Key, text);
                        else if (bytes != null)
                            form.AddBinaryData(pair.Key, bytes);
                    }
                    else if (text != null)
                    {
                        url.Append(separator).Append(WWW.EscapeURL(pair.Key)).Append('=').Append(WWW.EscapeURL(text));
                        separator = "&";
                    }
                }
            }
            if (debugRequests)
                Debug.Log("RestClient request: " + url);
            return form != null ? new WWW(url.ToString(), form) : new WWW(url.ToString());
        }

        public virtual Hashtable HeadersForVerb(HttpVerb verb)
        {
            if (verb != HttpVerb.Put)
                return null;
            var headers = new Hashtable();
            headers[MethodOverrideHeader] = "PUT";
            return headers;
        }

        public virtual void HandleResponse(WWW request, Completion callback)
        {
            if (!string.IsNullOrEmpty(request.error))
            {
                callback(request.error, null);
                return;
            }
            string text = request.text;
            if (LooksLikeJson(request))
            {
                object value = RestJson.Decode(text);
                callback(null, value ?? text);
                return;
            }
            callback(null, text);
        }

        public bool LooksLikeJson(WWW request)
        {
            bool marked = forceJson;
            if (!marked)
            {
                foreach (KeyValuePair<string, string> header in request.responseHeaders)
                {
                    string value = (header.Value ?? "").ToLowerInvariant();
                    if (header.Key.ToLowerInvariant() == "content-type" && (value.Contains(kJsonMediaType) || value.Contains(kScriptMediaType)))
                        marked = true;
                }
            }
            if (!marked)
                return false;
            string text = request.text ?? "";
            return text.StartsWith("[") || text.StartsWith("{");
        }
    }
}
