using System;
using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;

namespace Plaza
{
    // What every platform's implementation shares: the login state, the callbacks waiting for
    // authentication and for requests (matched by the keys handed out), and graph requests over
    // the web.
    public abstract class SocialPlatformBase : MonoBehaviour, IPlaza
    {
        // The members of the authentication summary besides "user_id" and "access_token".
        public const string LoggedInKey = "is_logged_in";
        public const string ExpiresAtKey = "access_token_expires_at";
        public const string AccessTokenParameter = "access_token";
        public const string NoGraphAddressError = "no social graph address is configured";

        string m_UserId = "";
        string m_AccessToken = "";
        List<PZCallback> m_AuthCallbacks = new List<PZCallback>();
        Dictionary<string, PZCallback> m_RequestCallbacks = new Dictionary<string, PZCallback>();
        bool m_IsLoggedIn;
        DateTime m_AccessTokenExpiresAt = DateTime.MinValue;
        protected bool m_LimitEventUsage;
        int m_RequestCounter;

        public string UserId
        {
            get { return m_UserId; }
            protected set { m_UserId = value ?? ""; }
        }

        public bool IsLoggedIn
        {
            get { return m_IsLoggedIn; }
            protected set { m_IsLoggedIn = value; }
        }

        public virtual string AccessToken
        {
            get { return m_AccessToken; }
            set { m_AccessToken = value ?? ""; }
        }

        public virtual DateTime AccessTokenExpiresAt
        {
            get { return m_AccessTokenExpiresAt; }
            protected set { m_AccessTokenExpiresAt = value; }
        }

        public abstract int ShareDialogMode { get; set; }
        public abstract bool LimitEventUsage { get; set; }

        public abstract void Init(InitCallback onInitComplete, string appId, bool cookie, bool logging, bool status, bool xfbml,
                                  string channelUrl, string authResponse, bool frictionlessRequests, VisibilityCallback hideUnityDelegate);
        public abstract void Login(string scope, PZCallback callback);
        public abstract void Logout();

        public virtual void GetAuthResponse(PZCallback callback)
        {
            AddAuthCallback(callback);
        }

        public abstract void AppRequest(string message, string[] to, string filters, string[] excludeIds, int? maxRecipients,
                                        string data, string title, PZCallback callback);
        public abstract void FeedRequest(string toId, string link, string linkName, string linkCaption, string linkDescription,
                                         string picture, string mediaSource, string actionName, string actionLink, string reference,
                                         Dictionary<string, string[]> properties, PZCallback callback);
        public abstract void Pay(string product, string action, int quantity, int? quantityMin, int? quantityMax, string requestId,
                                 string pricepointId, string testCurrency, PZCallback callback);

        // The token goes along only while logged in: after a logout the old one stays readable but
        // is not sent. A token the caller gave (in the parameters or the query) is not doubled.
        public virtual void API(string query, GraphVerb method, Dictionary<string, string> formData, PZCallback callback)
        {
            Dictionary<string, string> parameters = formData != null ? CopyParameters(formData) : new Dictionary<string, string>();
            if (IsLoggedIn && !parameters.ContainsKey(AccessTokenParameter) && (query == null || !query.Contains(AccessTokenParameter + "=")))
                parameters[AccessTokenParameter] = AccessToken;
            string address = PlazaEndpoints.GraphUrl(query);
            if (address == null)
            {
                FailWithoutAddress(callback);
                return;
            }
            GraphRequest.Send(address, method, parameters, callback);
        }

        public virtual void API(string query, GraphVerb method, WWWForm formData, PZCallback callback)
        {
            WWWForm form = formData ?? new WWWForm();
            if (IsLoggedIn)
                form.AddField(AccessTokenParameter, AccessToken);
            string address = PlazaEndpoints.GraphUrl(query);
            if (address == null)
            {
                FailWithoutAddress(callback);
                return;
            }
            GraphRequest.Send(address, method, form, callback);
        }

        static void FailWithoutAddress(PZCallback callback)
        {
            PzDebug.Error(NoGraphAddressError);
            if (callback != null)
                callback(new PZResult(null, NoGraphAddressError));
        }

        public abstract void AppEventsLogEvent(string logEvent, float? valueToSum, Dictionary<string, object> parameters);
        public abstract void AppEventsLogPurchase(float logPurchase, string currency, Dictionary<string, object> parameters);
        public abstract void PublishInstall(string appId, PZCallback callback);
        public abstract void GetDeepLink(PZCallback callback);

        // The platform's own start, after the base's state is reset.
        protected abstract void OnAwake();

        protected virtual void Awake()
        {
            DontDestroyOnLoad(gameObject);
            m_IsLoggedIn = false;
            m_UserId = "";
            m_AccessToken = "";
            m_AccessTokenExpiresAt = DateTime.MinValue;
            m_AuthCallbacks = new List<PZCallback>();
            m_RequestCallbacks = new Dictionary<string, PZCallback>();
            m_RequestCounter = 0;
            OnAwake();
        }

        // Logged out, without user id and token.
        internal void ClearLogin()
        {
            m_IsLoggedIn = false;
            m_UserId = "";
            m_AccessToken = "";
        }

        // The login another implementation checked: its user and token, here too.
        internal void TakeLogin(string userId, string accessToken)
        {
            m_UserId = userId ?? "";
            m_AccessToken = accessToken ?? "";
        }

        protected void AddAuthCallback(PZCallback callback)
        {
            m_AuthCallbacks.Add(callback);
        }

        // Every callback waiting since the last answer gets the summary of the login state, once.
        protected void OnAuthResponse(PZResult result)
        {
            var summary = new Dictionary<string, object>();
            summary[LoggedInKey] = IsLoggedIn;
            summary["user_id"] = UserId;
            summary[AccessTokenParameter] = AccessToken;
            summary[ExpiresAtKey] = AccessTokenExpiresAt.ToString("s", CultureInfo.InvariantCulture);
            AnswerAuthCallbacks(new PZResult(SocialJson.Serialize(summary), result != null ? result.Error : null));
        }

        // Every callback waiting since the last answer gets this one, once.
        protected void AnswerAuthCallbacks(PZResult answer)
        {
            List<PZCallback> waiting = m_AuthCallbacks;
            m_AuthCallbacks = new List<PZCallback>();
            foreach (PZCallback callback in waiting)
            {
                if (callback != null)
                    callback(answer);
            }
        }

        // The key under which the request's answer finds its callback again: "1", "2", ...
        protected string AddRequestCallback(PZCallback callback)
        {
            m_RequestCounter++;
            string key = m_RequestCounter.ToString(CultureInfo.InvariantCulture);
            m_RequestCallbacks[key] = callback;
            return key;
        }

        // Answers the request once; a key not held (answered already or never issued) is dropped.
        protected void OnRequestResponse(string key, PZResult result)
        {
            PZCallback callback;
            if (key == null || !m_RequestCallbacks.TryGetValue(key, out callback))
                return;
            m_RequestCallbacks.Remove(key);
            if (callback != null)
                callback(result);
        }

        protected static Dictionary<string, string> CopyParameters(Dictionary<string, string> parameters)
        {
            var copy = new Dictionary<string, string>();
            foreach (KeyValuePair<string, string> pair in parameters)
                copy[pair.Key] = pair.Value == null ? null : string.Copy(pair.Value);
            return copy;
        }

        // An answer that holds no JSON object (an empty one after a closed login, a malformed
        // one) is taken as an object without members.
        protected static Dictionary<string, object> ReadAnswer(string message)
        {
            try
            {
                var answer = SocialJson.Deserialize(message) as Dictionary<string, object>;
                if (answer != null)
                    return answer;
            }
            catch (FormatException error)
            {
                PzDebug.Error("The social plugin's answer is no JSON (" + error.Message + "): " + message);
            }
            return new Dictionary<string, object>();
        }

        protected void ApplyLoginData(Dictionary<string, object> data)
        {
            object value;
            if (data.TryGetValue("user_id", out value))
                UserId = value == null ? "" : Convert.ToString(value, CultureInfo.InvariantCulture);
            if (data.TryGetValue("access_token", out value))
                AccessToken = value == null ? "" : Convert.ToString(value, CultureInfo.InvariantCulture);
            if (data.TryGetValue("expiration_timestamp", out value))
            {
                DateTime expiry;
                if (TryParseExpiry(value, out expiry))
                    AccessTokenExpiresAt = expiry;
                else
                    PzDebug.Error("The access token's expiry is no time in seconds; the old one is kept: " + value);
            }
        }

        // Seconds since 1970 as decimal text, in 64 bits (the 32-bit range ends in 2038).
        public static bool TryParseExpiry(object value, out DateTime expiry)
        {
            expiry = DateTime.MinValue;
            long seconds;
            string text = value == null ? null : Convert.ToString(value, CultureInfo.InvariantCulture);
            if (!long.TryParse(text, NumberStyles.Integer, CultureInfo.InvariantCulture, out seconds))
                return false;
            var epoch = new DateTime(1970, 1, 1, 0, 0, 0);
            if (seconds < 0 || seconds > (DateTime.MaxValue - epoch).Ticks / TimeSpan.TicksPerSecond)
                return false;
            expiry = epoch.AddSeconds(seconds);
            return true;
        }

        // A login answer: logged in when it names the user; its data apply before every waiting
        // auth callback gets the summary.
        protected void AnswerLogin(string message)
        {
            Dictionary<string, object> answer = ReadAnswer(message);
            if (answer.ContainsKey("user_id"))
                IsLoggedIn = true;
            ApplyLoginData(answer);
            ApplyPlatformLoginData(answer);
            OnAuthResponse(new PZResult(message, null));
        }

        // The members of a login answer only this platform sends.
        protected virtual void ApplyPlatformLoginData(Dictionary<string, object> answer)
        {
        }

        // The text form of an answer's "deep_link" member, empty when it has none.
        protected static string DeepLinkText(Dictionary<string, object> answer)
        {
            object link;
            return answer.TryGetValue("deep_link", out link) && link != null ? Convert.ToString(link, CultureInfo.InvariantCulture) : "";
        }
    }
}
