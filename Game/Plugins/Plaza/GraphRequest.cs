using System;
using System.Collections;
using System.Collections.Generic;
using System.Text;
using KorvaEngine;

namespace Plaza
{
    // One graph call over the web, on a component of its own on the host object so that requests
    // under way share nothing; it answers its callback once and removes itself.
    public class GraphRequest : MonoBehaviour
    {
        // The form field that asks the graph to treat a post as a deletion.
        public const string DeletionFieldName = "method";
        public const string DeletionFieldValue = "delete";

        public string url;
        public GraphVerb method;
        public Dictionary<string, string> parameters;
        public WWWForm form;
        public PZCallback callback;

        public static GraphRequest Send(string url, GraphVerb method, Dictionary<string, string> parameters, PZCallback callback)
        {
            GraphRequest request = PluginObjectHost.AddComponent<GraphRequest>();
            request.url = url;
            request.method = method;
            request.parameters = parameters;
            request.form = null;
            request.callback = callback;
            return request;
        }

        public static GraphRequest Send(string url, GraphVerb method, WWWForm form, PZCallback callback)
        {
            GraphRequest request = PluginObjectHost.AddComponent<GraphRequest>();
            request.url = url;
            request.method = method;
            request.parameters = null;
            request.form = form;
            request.callback = callback;
            return request;
        }

        public static GraphRequest Get(string url, Dictionary<string, string> parameters, PZCallback callback)
        {
            return Send(url, GraphVerb.GET, parameters, callback);
        }

        public static GraphRequest Post(string url, Dictionary<string, string> parameters, PZCallback callback)
        {
            return Send(url, GraphVerb.POST, parameters, callback);
        }

        // The query a GET appends to its address: "?" (or "&" after an existing query) and the
        // pairs percent-encoded as URI data, joined by "&".
        public static string QueryText(string url, Dictionary<string, string> parameters)
        {
            var query = new StringBuilder(url.Contains("?") ? "&" : "?");
            if (parameters != null)
            {
                bool first = true;
                foreach (KeyValuePair<string, string> pair in parameters)
                {
                    if (!first)
                        query.Append('&');
                    first = false;
                    query.Append(Uri.EscapeDataString(pair.Key ?? "")).Append('=').Append(Uri.EscapeDataString(pair.Value ?? ""));
                }
            }
            return query.ToString();
        }

        IEnumerator Start()
        {
            WWW request;
            if (method == GraphVerb.GET)
                request = new WWW(url + QueryText(url, parameters));
            else
            {
                if (form == null)
                    form = new WWWForm();
                if (method == GraphVerb.DELETE)
                    form.AddField(DeletionFieldName, DeletionFieldValue);
                if (parameters != null)
                {
                    foreach (KeyValuePair<string, string> pair in parameters)
                        form.AddField(pair.Key, pair.Value ?? "");
                }
                request = new WWW(url, form);
            }
            while (!request.isDone)
                yield return null;
            if (callback != null)
            {
                var result = new PZResult(request);
                try
                {
                    callback(result);
                }
                finally
                {
                    result.Dispose();
                    Destroy(this);
                }
            }
            else
            {
                request.Dispose();
                Destroy(this);
            }
        }
    }
}
