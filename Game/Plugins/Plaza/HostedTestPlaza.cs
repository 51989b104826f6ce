using System.Collections;
using System.Collections.Generic;

namespace Plaza
{
    // The desktop test program's social network: the implementation downloaded as a module on
    // start, to which initialisation (once it has arrived), requests and the auth response go.
    // Logging in shows the access-token dialog, which checks a pasted token with the graph.
    public class HostedTestPlaza : SocialPlatformBase
    {
        public const string ImplementationClass = "HostedPlazaKit";
        const string kNotSupported = "This operation is not available in the hosted test program";
        const string kDeepLinkAnswer = "no deep link in the hosted test program";

        IPlaza m_Held;
        string m_AppId;

        public IPlaza Held { get { return m_Held; } }

        // The app id Init was given, else the settings' one.
        public string ConfiguredAppId { get { return m_AppId ?? SocialSettings.AppId ?? ""; } }

        protected override void OnAwake()
        {
            StartCoroutine(DownloadedLoaderBase.LoadClass(ImplementationClass, implementation => m_Held = implementation));
        }

        public override int ShareDialogMode { get { return 0; } set { } }

        public override bool LimitEventUsage
        {
            get { return m_LimitEventUsage; }
            set { m_LimitEventUsage = value; }
        }

        public override void Init(InitCallback onInitComplete, string appId, bool cookie, bool logging, bool status, bool xfbml,
                                  string channelUrl, string authResponse, bool frictionlessRequests, VisibilityCallback hideUnityDelegate)
        {
            m_AppId = appId;
            StartCoroutine(InitWhenHeld(onInitComplete, appId, cookie, logging, status, xfbml, channelUrl, authResponse,
                                        frictionlessRequests, hideUnityDelegate));
        }

        IEnumerator InitWhenHeld(InitCallback onInitComplete, string appId, bool cookie, bool logging, bool status, bool xfbml,
                                 string channelUrl, string authResponse, bool frictionlessRequests, VisibilityCallback hideUnityDelegate)
        {
            while (m_Held == null)
                yield return null;
            m_Held.Init(onInitComplete, appId, cookie, logging, status, xfbml, channelUrl, authResponse, frictionlessRequests, hideUnityDelegate);
            if (onInitComplete != null)
                onInitComplete();
        }

        public override void Login(string scope, PZCallback callback)
        {
            AddAuthCallback(callback);
            AccessTokenDialog dialog = GetComponent<AccessTokenDialog>();
            if (dialog == null)
            {
                dialog = gameObject.AddComponent<AccessTokenDialog>();
                gameObject.AddComponent<SocialSdkDialogSkin>();
            }
            dialog.Show(this);
        }

        // The dialog's end: a checked user and token log in here and in the held implementation;
        // none (the dialog was cancelled) leaves the state. The waiting auth callbacks get an
        // empty answer either way: the login state is read from the front end.
        internal void AnswerTokenDialog(string userId, string accessToken)
        {
            if (userId != null)
            {
                UserId = userId;
                AccessToken = accessToken;
                var held = m_Held as SocialPlatformBase;
                if (held != null)
                    held.TakeLogin(userId, accessToken);
                IsLoggedIn = true;
            }
            AnswerAuthCallbacks(new PZResult("", null));
        }

        // A token the graph did not confirm for this application is not kept, nor a login on it.
        internal void RefuseToken()
        {
            ClearLogin();
        }

        public override void Logout()
        {
            ClearLogin();
            var held = m_Held as SocialPlatformBase;
            if (held != null)
                held.ClearLogin();
        }

        public override void GetAuthResponse(PZCallback callback)
        {
            if (m_Held != null)
                m_Held.GetAuthResponse(callback);
        }

        public override void AppRequest(string message, string[] to, string filters, string[] excludeIds, int? maxRecipients,
                                        string data, string title, PZCallback callback)
        {
            if (m_Held != null)
                m_Held.AppRequest(message, to, filters, excludeIds, maxRecipients, data, title, callback);
        }

        public override void FeedRequest(string toId, string link, string linkName, string linkCaption, string linkDescription,
                                         string picture, string mediaSource, string actionName, string actionLink, string reference,
                                         Dictionary<string, string[]> properties, PZCallback callback)
        {
            if (m_Held != null)
                m_Held.FeedRequest(toId, link, linkName, linkCaption, linkDescription, picture, mediaSource, actionName, actionLink,
                                   reference, properties, callback);
        }

        public override void Pay(string product, string action, int quantity, int? quantityMin, int? quantityMax, string requestId,
                                 string pricepointId, string testCurrency, PZCallback callback)
        {
            PzDebug.Log(kNotSupported + ": Pay");
        }

        public override void GetDeepLink(PZCallback callback)
        {
            PzDebug.Log(kNotSupported + ": GetDeepLink");
            if (callback != null)
                callback(new PZResult(kDeepLinkAnswer, null));
        }

        public override void AppEventsLogEvent(string logEvent, float? valueToSum, Dictionary<string, object> parameters)
        {
            PzDebug.Log(kNotSupported + ": AppEventsLogEvent");
        }

        public override void AppEventsLogPurchase(float logPurchase, string currency, Dictionary<string, object> parameters)
        {
            PzDebug.Log(kNotSupported + ": AppEventsLogPurchase");
        }

        public override void PublishInstall(string appId, PZCallback callback)
        {
        }
    }
}
