using System;
using System.Collections.Generic;
using KorvaEngine;
using Plaza;

// The game's one door to the social network. Init stores its arguments and makes the platform's
// loader on the host object; the loader hands the implementation back, which is then initialised;
// every other call goes to that implementation.
public static class PZ
{
    public const string NotInitialisedMessage = "The social network is not initialised: call PZ.Init first";

    static InitCallback sOnInitComplete;
    static VisibilityCallback sOnHideUnity;
    static IPlaza sImplementation;
    static string sAuthResponse;
    static bool sIsInitCalled;
    static string sAppId;
    static bool sCookie;
    static bool sLogging;
    static bool sStatus;
    static bool sXfbml;
    static bool sFrictionlessRequests;
    static GameObject sInitHost;

    // Once the host object of the initialisation or the implementation is destroyed there is no
    // implementation, and Init starts over.
    static IPlaza Delivered
    {
        get
        {
            var component = sImplementation as KorvaEngine.Object;
            if ((sIsInitCalled && sInitHost == null) || (sImplementation != null && component == null))
            {
                sImplementation = null;
                sIsInitCalled = false;
            }
            return sImplementation;
        }
    }

    public static IPlaza Impl
    {
        get
        {
            IPlaza implementation = Delivered;
            if (implementation == null)
                throw new NullReferenceException(NotInitialisedMessage);
            return implementation;
        }
    }

    public static string AppId { get { return sAppId; } }
    public static string UserId { get { return Delivered != null ? Delivered.UserId : ""; } }
    public static string AccessToken { get { return Delivered != null ? Delivered.AccessToken : ""; } }
    public static DateTime AccessTokenExpiresAt { get { return Delivered != null ? Delivered.AccessTokenExpiresAt : DateTime.MinValue; } }
    public static bool IsLoggedIn { get { return Delivered != null && Delivered.IsLoggedIn; } }

    public static void Init(InitCallback onInitComplete, VisibilityCallback onHideUnity, string authResponse)
    {
        Init(onInitComplete, SocialSettings.AppId, SocialSettings.Cookie, SocialSettings.Logging, SocialSettings.Status,
             SocialSettings.Xfbml, SocialSettings.FrictionlessRequests, onHideUnity, authResponse);
    }

    public static void Init(InitCallback onInitComplete, string appId, bool cookie, bool logging, bool status, bool xfbml,
                            bool frictionlessRequests, VisibilityCallback onHideUnity, string authResponse)
    {
        sAppId = appId;
        sCookie = cookie;
        sLogging = logging;
        sStatus = status;
        sXfbml = xfbml;
        sFrictionlessRequests = frictionlessRequests;
        sAuthResponse = authResponse;
        sOnInitComplete = onInitComplete;
        sOnHideUnity = onHideUnity;

        if (Delivered != null || sIsInitCalled)
        {
            PzDebug.Warn("PZ.Init was called again; the social network is initialised again");
            if (Delivered != null)
                OnDllLoaded();
            return;
        }
        SdkBuildAttribute build = SdkBuildAttribute.OfModuleDefining(typeof(IPlaza));
        if (build != null)
            PzDebug.Log("Social SDK " + build.SdkVersion + " build " + build.Build);
        else
            PzDebug.Warn("The social SDK module carries no build record");
        PluginObjectHost.GetComponent<DevicePlazaLoader>(MissingComponentRule.AddNew);
        sInitHost = PluginObjectHost.Host;
        sIsInitCalled = true;
    }

    // Called by a loader once it has delivered the implementation.
    internal static void SetImplementation(IPlaza implementation)
    {
        sImplementation = implementation;
    }

    internal static void OnDllLoaded()
    {
        SdkBuildAttribute build = SdkBuildAttribute.OfModuleDefining(sImplementation.GetType());
        if (build != null)
            PzDebug.Info("Social implementation " + build.SdkVersion + " build " + build.Build);
        else
            PzDebug.Warn("The social implementation's module carries no build record");
        sImplementation.Init(sOnInitComplete, sAppId, sCookie, sLogging, sStatus, sXfbml, SocialSettings.ChannelUrl,
                             sAuthResponse, sFrictionlessRequests, sOnHideUnity);
    }

    public static void Login(string scope, PZCallback callback)
    {
        Impl.Login(scope, callback);
    }

    public static void Logout()
    {
        Impl.Logout();
    }

    public static void AppRequest(string message, string[] to, string filters, string[] excludeIds, int? maxRecipients,
                                  string data, string title, PZCallback callback)
    {
        Impl.AppRequest(message, to, filters, excludeIds, maxRecipients, data, title, callback);
    }

    public static void Feed(string toId, string link, string linkName, string linkCaption, string linkDescription,
                            string picture, string mediaSource, string actionName, string actionLink, string reference,
                            Dictionary<string, string[]> properties, PZCallback callback)
    {
        Impl.FeedRequest(toId, link, linkName, linkCaption, linkDescription, picture, mediaSource, actionName, actionLink,
                         reference, properties, callback);
    }

    public static void ApiRequest(string query, GraphVerb method, PZCallback callback, Dictionary<string, string> formData)
    {
        Impl.API(query, method, formData, callback);
    }

    public static void ApiRequest(string query, GraphVerb method, PZCallback callback, WWWForm formData)
    {
        Impl.API(query, method, formData, callback);
    }

    public static void PublishInstall(PZCallback callback)
    {
        Impl.PublishInstall(AppId, callback);
    }

    public static void GetDeepLink(PZCallback callback)
    {
        Impl.GetDeepLink(callback);
    }

    public static class AppEvents
    {
        public static bool LimitEventUsage
        {
            get { return Delivered != null && Delivered.LimitEventUsage; }
            set { Impl.LimitEventUsage = value; }
        }

        public static void LogEvent(string logEvent, float? valueToSum, Dictionary<string, object> parameters)
        {
            Impl.AppEventsLogEvent(logEvent, valueToSum, parameters);
        }

        public static void LogPurchase(float logPurchase, string currency, Dictionary<string, object> parameters)
        {
            Impl.AppEventsLogPurchase(logPurchase, currency, parameters);
        }
    }

    public static class HostPage
    {
        public static void Pay(string product, string action, int quantity, int? quantityMin, int? quantityMax, string requestId,
                               string pricepointId, string testCurrency, PZCallback callback)
        {
            Impl.Pay(product, action, quantity, quantityMin, quantityMax, requestId, pricepointId, testCurrency, callback);
        }

        public static void SetResolution(int width, int height, bool fullScreen, int preferredRefreshRate)
        {
            HostScreen.SetResolution(width, height, fullScreen, preferredRefreshRate);
        }

        public static void SetAspectRatio(int width, int height)
        {
            HostScreen.SetAspectRatio(width, height);
        }
    }

    // The social canvas the hosting page lays out: its size, full screen or not, the width asked
    // for full screen (0: the page's), and whether a layer centres it horizontally. The hosting
    // page's scripts apply the layout; the device program only keeps it.
    public static void SetCanvasSize(int width, int height, bool fullScreen, int preferredFullScreenWidth, bool centreHorizontally)
    {
        HostScreen.FixedWidth = width;
        HostScreen.FixedHeight = height;
        HostScreen.CenterHorizontal = centreHorizontally;
        HostScreen.PreferredFullScreenWidth = preferredFullScreenWidth;
        HostScreen.CanvasFullScreen = fullScreen;
        PzDebug.Log("canvas " + width + " x " + height + (fullScreen ? ", full screen" : "") + (centreHorizontally ? ", centred" : ""));
    }

    public static class BridgeInfo
    {
        // Only the JSON-bridge platform has an app signature.
        public static string AppSignature
        {
            get
            {
                var bridge = Delivered as JsonBridgePlaza;
                return bridge != null ? bridge.AppSignature : "";
            }
        }
    }
}
