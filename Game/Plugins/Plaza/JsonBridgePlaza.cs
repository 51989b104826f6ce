using System;
using System.Collections.Generic;
using System.Globalization;

namespace Plaza
{
    // The social network of a platform reached through one generic call: each operation packs its
    // arguments into a JSON object and makes that call with the operation's name. This program has
    // no such platform, so the call only reports that nothing was sent; the answers, should a
    // platform deliver them to the host object, are handled as that platform sends them.
    public class JsonBridgePlaza : SocialPlatformBase
    {
        public const string NotReachable = "The JSON-bridge social platform is not reachable from this program; nothing was sent";
        public const string NoAppIdError = "The social network needs an app id";
        public const string EmptyAnswerError = "The social platform answered the request without a result";
        public const string CallbackIdKey = "callbackId";
        public const string AppSignatureKey = "app_sign";

        public const string InitCall = "init";
        public const string LoginCall = "login";
        public const string LogoutCall = "logout";
        public const string LimitEventUsageCall = "limitEventUsage";
        public const string AppRequestCall = "appRequest";
        public const string FeedRequestCall = "feedRequest";
        public const string AppEventCall = "logAppEvent";
        public const string PublishInstallCall = "publishInstall";
        public const string DeepLinkCall = "getDeepLink";

        InitCallback m_InitCallback;
        PZCallback m_DeepLinkCallback;
        string m_AppSignature = "";

        public string AppSignature { get { return m_AppSignature; } }

        protected override void OnAwake()
        {
        }

        // The last platform call's operation and packed text: what would have been sent. Not
        // logged, since the texts may carry the auth answer.
        public string LastCallOperation { get; private set; }
        public string LastCallArguments { get; private set; }

        // The one platform call.
        void Call(string operation, string arguments)
        {
            LastCallOperation = operation;
            LastCallArguments = arguments;
            PzDebug.Error(NotReachable);
        }

        static void PutIfNotEmpty(Dictionary<string, object> members, string key, string value)
        {
            if (!string.IsNullOrEmpty(value))
                members[key] = value;
        }

        public override int ShareDialogMode { get { return 0; } set { } }

        public override bool LimitEventUsage
        {
            get { return m_LimitEventUsage; }
            set
            {
                m_LimitEventUsage = value;
                Call(LimitEventUsageCall, value ? "true" : "false");
            }
        }

        public override void Init(InitCallback onInitComplete, string appId, bool cookie, bool logging, bool status, bool xfbml,
                                  string channelUrl, string authResponse, bool frictionlessRequests, VisibilityCallback hideUnityDelegate)
        {
            if (string.IsNullOrEmpty(appId))
                throw new ArgumentException(NoAppIdError, "appId");
            var members = new Dictionary<string, object>();
            members["appId"] = appId;
            // Only what differs from the platform's own defaults travels.
            if (cookie)
                members["cookie"] = true;
            if (!logging)
                members["logging"] = false;
            if (!status)
                members["status"] = false;
            if (xfbml)
                members["xfbml"] = true;
            PutIfNotEmpty(members, "channelUrl", channelUrl);
            PutIfNotEmpty(members, "authResponse", authResponse);
            if (frictionlessRequests)
                members["frictionlessRequests"] = true;
            m_InitCallback = onInitComplete;
            Call(InitCall, SocialJson.Serialize(members));
        }

        public override void Login(string scope, PZCallback callback)
        {
            AddAuthCallback(callback);
            var members = new Dictionary<string, object>();
            members["scope"] = scope;
            Call(LoginCall, SocialJson.Serialize(members));
        }

        public override void Logout()
        {
            Call(LogoutCall, "");
        }

        public override void AppRequest(string message, string[] to, string filters, string[] excludeIds, int? maxRecipients,
                                        string data, string title, PZCallback callback)
        {
            var members = new Dictionary<string, object>();
            members["message"] = message;
            if (callback != null)
                members[CallbackIdKey] = AddRequestCallback(callback);
            if (to != null)
                members["to"] = string.Join(",", to);
            PutIfNotEmpty(members, "filters", filters);
            PutIfNotEmpty(members, "data", data);
            PutIfNotEmpty(members, "title", title);
            if (maxRecipients.HasValue)
                members["maxRecipients"] = maxRecipients.Value;
            Call(AppRequestCall, SocialJson.Serialize(members));
        }

        public override void FeedRequest(string toId, string link, string linkName, string linkCaption, string linkDescription,
                                         string picture, string mediaSource, string actionName, string actionLink, string reference,
                                         Dictionary<string, string[]> properties, PZCallback callback)
        {
            var members = new Dictionary<string, object>();
            members[CallbackIdKey] = AddRequestCallback(callback);
            PutIfNotEmpty(members, "to", toId);
            PutIfNotEmpty(members, "link", link);
            PutIfNotEmpty(members, "name", linkName);
            PutIfNotEmpty(members, "caption", linkCaption);
            PutIfNotEmpty(members, "description", linkDescription);
            PutIfNotEmpty(members, "picture", picture);
            PutIfNotEmpty(members, "source", mediaSource);
            if (!string.IsNullOrEmpty(actionName) && !string.IsNullOrEmpty(actionLink))
            {
                var action = new Dictionary<string, object>();
                action["name"] = actionName;
                action["link"] = actionLink;
                members["actions"] = new List<object> { action };
            }
            PutIfNotEmpty(members, "ref", reference);
            if (properties != null)
                members["properties"] = PackProperties(properties);
            Call(FeedRequestCall, SocialJson.Serialize(members));
        }

        // A property with one value is that text; with more, an object of its first two (the text
        // shown and the address it links to). One without values is an empty text.
        static Dictionary<string, object> PackProperties(Dictionary<string, string[]> properties)
        {
            var packed = new Dictionary<string, object>();
            foreach (KeyValuePair<string, string[]> property in properties)
            {
                string[] values = property.Value;
                if (values == null || values.Length == 0)
                    packed[property.Key] = "";
                else if (values.Length == 1)
                    packed[property.Key] = values[0];
                else
                {
                    var linked = new Dictionary<string, object>();
                    linked["text"] = values[0];
                    linked["href"] = values[1];
                    packed[property.Key] = linked;
                }
            }
            return packed;
        }

        public override void Pay(string product, string action, int quantity, int? quantityMin, int? quantityMax, string requestId,
                                 string pricepointId, string testCurrency, PZCallback callback)
        {
            throw new PlatformNotSupportedException(IOSPlaza.PayNotSupported);
        }

        static Dictionary<string, object> ParameterTexts(Dictionary<string, object> parameters)
        {
            var texts = new Dictionary<string, object>();
            foreach (KeyValuePair<string, object> parameter in parameters)
                texts[parameter.Key] = parameter.Value == null ? null : Convert.ToString(parameter.Value, CultureInfo.InvariantCulture);
            return texts;
        }

        public override void AppEventsLogEvent(string logEvent, float? valueToSum, Dictionary<string, object> parameters)
        {
            var members = new Dictionary<string, object>();
            members["eventName"] = logEvent;
            if (valueToSum.HasValue)
                members["valueToSum"] = valueToSum.Value;
            if (parameters != null)
                members["parameters"] = ParameterTexts(parameters);
            Call(AppEventCall, SocialJson.Serialize(members));
        }

        public override void AppEventsLogPurchase(float logPurchase, string currency, Dictionary<string, object> parameters)
        {
            var members = new Dictionary<string, object>();
            members["purchaseAmount"] = logPurchase;
            members["currency"] = string.IsNullOrEmpty(currency) ? IOSPlaza.DefaultCurrency : currency;
            if (parameters != null)
                members["parameters"] = ParameterTexts(parameters);
            Call(AppEventCall, SocialJson.Serialize(members));
        }

        public override void PublishInstall(string appId, PZCallback callback)
        {
            var members = new Dictionary<string, object>();
            members["appId"] = appId;
            members[CallbackIdKey] = AddRequestCallback(callback);
            Call(PublishInstallCall, SocialJson.Serialize(members));
        }

        public override void GetDeepLink(PZCallback callback)
        {
            if (callback == null)
                return;
            m_DeepLinkCallback = callback;
            Call(DeepLinkCall, "");
        }

        // The platform's answers, by method name.

        public void OnInitComplete(string message)
        {
            if (!string.IsNullOrEmpty(message))
                OnLogin(message);
            if (m_InitCallback != null)
                m_InitCallback();
        }

        public void OnLogin(string message)
        {
            AnswerLogin(message);
        }

        protected override void ApplyPlatformLoginData(Dictionary<string, object> answer)
        {
            object signature;
            if (answer.TryGetValue(AppSignatureKey, out signature))
                m_AppSignature = signature == null ? "" : Convert.ToString(signature, CultureInfo.InvariantCulture);
        }

        public void OnAccessTokenRefresh(string message)
        {
            Dictionary<string, object> answer = ReadAnswer(message);
            answer.Remove("user_id");
            ApplyLoginData(answer);
        }

        public void OnLogout(string message)
        {
            ClearLogin();
        }

        public void OnAppRequestsComplete(string message)
        {
            Dictionary<string, object> answer = ReadAnswer(message);
            string key = TakeCallbackId(answer);
            // The platform names the recipients one member each ("to[0]", "to[1]", ...).
            var recipients = new List<object>();
            var rest = new Dictionary<string, object>();
            foreach (KeyValuePair<string, object> member in answer)
            {
                if (member.Key.StartsWith("to", StringComparison.Ordinal))
                    recipients.Add(member.Value);
                else
                    rest[member.Key] = member.Value;
            }
            if (recipients.Count > 0)
                rest["to"] = recipients;
            AnswerRequest(key, rest);
        }

        public void OnFeedRequestComplete(string message)
        {
            Dictionary<string, object> answer = ReadAnswer(message);
            string key = TakeCallbackId(answer);
            AnswerRequest(key, answer);
        }

        public void OnPublishInstallComplete(string message)
        {
            string key = TakeCallbackId(ReadAnswer(message));
            if (key != null)
                OnRequestResponse(key, new PZResult("", null));
        }

        public void OnGetDeepLinkComplete(string message)
        {
            Dictionary<string, object> answer = ReadAnswer(message);
            if (m_DeepLinkCallback != null)
                m_DeepLinkCallback(new PZResult(DeepLinkText(answer), null));
        }

        // An answer without its request's id can reach no callback: it is logged and dropped.
        static string TakeCallbackId(Dictionary<string, object> answer)
        {
            object id;
            if (!answer.TryGetValue(CallbackIdKey, out id) || id == null)
            {
                PzDebug.Error("A social platform answer without a callback id was dropped");
                return null;
            }
            answer.Remove(CallbackIdKey);
            return Convert.ToString(id, CultureInfo.InvariantCulture);
        }

        void AnswerRequest(string key, Dictionary<string, object> rest)
        {
            if (key == null)
                return;
            if (rest.Count == 0)
                OnRequestResponse(key, new PZResult(null, EmptyAnswerError));
            else
                OnRequestResponse(key, new PZResult(SocialJson.Serialize(rest), null));
        }
    }
}
