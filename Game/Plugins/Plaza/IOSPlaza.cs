using System;
using System.Collections.Generic;
using System.Globalization;

namespace Plaza
{
    // The device's social network: every operation is one call of the native plugin, whose answers
    // come back as messages to this component on the host object.
    public partial class IOSPlaza : SocialPlatformBase
    {
        public const string PlaceholderAccessToken = "NOT_LOGGED_IN";
        public const string DefaultCurrency = "USD";
        public const string PayNotSupported = "Pay is not supported on this platform";

        InitCallback m_InitCallback;
        PZCallback m_DeepLinkCallback;
        int m_ShareDialogMode = 1;

        protected override void OnAwake()
        {
            AccessToken = PlaceholderAccessToken;
        }

        public override int ShareDialogMode
        {
            get { return m_ShareDialogMode; }
            set
            {
                m_ShareDialogMode = value;
                iosSetShareDialogMode(value);
            }
        }

        public override bool LimitEventUsage
        {
            get { return m_LimitEventUsage; }
            set
            {
                m_LimitEventUsage = value;
                iosPZAppEventsSetLimitEventUsage(value);
            }
        }

        public override void Init(InitCallback onInitComplete, string appId, bool cookie, bool logging, bool status, bool xfbml,
                                  string channelUrl, string authResponse, bool frictionlessRequests, VisibilityCallback hideUnityDelegate)
        {
            m_InitCallback = onInitComplete;
            iosInit(cookie, logging, status, frictionlessRequests, SocialSettings.IosURLSuffix);
        }

        public override void Login(string scope, PZCallback callback)
        {
            AddAuthCallback(callback);
            iosLogin(scope);
        }

        public override void Logout()
        {
            iosLogout();
            IsLoggedIn = false;
        }

        public override void AppRequest(string message, string[] to, string filters, string[] excludeIds, int? maxRecipients,
                                        string data, string title, PZCallback callback)
        {
            int requestId = int.Parse(AddRequestCallback(callback), CultureInfo.InvariantCulture);
            iosAppRequest(requestId, message, NullTerminated(to), to != null ? to.Length : 0, filters, NullTerminated(excludeIds),
                          excludeIds != null ? excludeIds.Length : 0, maxRecipients.HasValue, maxRecipients ?? 0, data, title);
        }

        public override void FeedRequest(string toId, string link, string linkName, string linkCaption, string linkDescription,
                                         string picture, string mediaSource, string actionName, string actionLink, string reference,
                                         Dictionary<string, string[]> properties, PZCallback callback)
        {
            int requestId = int.Parse(AddRequestCallback(callback), CultureInfo.InvariantCulture);
            iosFeedRequest(requestId, toId, link, linkName, linkCaption, linkDescription, picture, mediaSource, actionName, actionLink, reference);
        }

        public override void Pay(string product, string action, int quantity, int? quantityMin, int? quantityMax, string requestId,
                                 string pricepointId, string testCurrency, PZCallback callback)
        {
            throw new PlatformNotSupportedException(PayNotSupported);
        }

        public override void AppEventsLogEvent(string logEvent, float? valueToSum, Dictionary<string, object> parameters)
        {
            var table = new AppEventParameters(parameters);
            iosPZAppEventsLogEvent(logEvent, valueToSum.HasValue ? (double)valueToSum.Value : 0.0, table.count,
                                   NullTerminated(table.keys), NullTerminated(table.values));
        }

        public override void AppEventsLogPurchase(float logPurchase, string currency, Dictionary<string, object> parameters)
        {
            var table = new AppEventParameters(parameters);
            iosPZAppEventsLogPurchase(logPurchase, string.IsNullOrEmpty(currency) ? DefaultCurrency : currency, table.count,
                                      NullTerminated(table.keys), NullTerminated(table.values));
        }

        public override void PublishInstall(string appId, PZCallback callback)
        {
            int requestId = int.Parse(AddRequestCallback(callback), CultureInfo.InvariantCulture);
            iosPZSettingsPublishInstall(requestId, appId);
        }

        public override void GetDeepLink(PZCallback callback)
        {
            if (callback == null)
                return;
            m_DeepLinkCallback = callback;
            iosGetDeepLink();
        }

        // The native side reads a text array up to its null, so one follows the last text.
        static string[] NullTerminated(string[] texts)
        {
            if (texts == null)
                return null;
            var terminated = new string[texts.Length + 1];
            Array.Copy(texts, terminated, texts.Length);
            return terminated;
        }

        // The plugin's answers, by method name.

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

        public void OnAccessTokenRefresh(string message)
        {
            ApplyLoginData(ReadAnswer(message));
        }

        public void OnLogout(string message)
        {
            IsLoggedIn = false;
        }

        public void OnGetDeepLinkComplete(string message)
        {
            Dictionary<string, object> answer = ReadAnswer(message);
            if (m_DeepLinkCallback == null)
                return;
            m_DeepLinkCallback(new PZResult(DeepLinkText(answer), null));
        }

        public void OnRequestComplete(string message)
        {
            int colon = message != null ? message.IndexOf(':') : -1;
            if (colon <= 0)
            {
                PzDebug.Error("A social request completion without a request id was dropped");
                PzDebug.Error("The completion was: " + message);
                return;
            }
            string key = message.Substring(0, colon);
            string result = message.Substring(colon + 1);
            PzDebug.Info("Social request " + key + " completed: " + result);
            OnRequestResponse(key, new PZResult(result, null));
        }
    }
}
