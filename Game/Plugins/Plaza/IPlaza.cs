using System;
using System.Collections.Generic;
using KorvaEngine;

namespace Plaza
{
    // The social network as the game sees it; one implementation per platform.
    public interface IPlaza
    {
        string UserId { get; }
        string AccessToken { get; }
        DateTime AccessTokenExpiresAt { get; }
        bool IsLoggedIn { get; }
        int ShareDialogMode { get; set; }
        bool LimitEventUsage { get; set; }

        void Init(InitCallback onInitComplete, string appId, bool cookie, bool logging, bool status, bool xfbml,
                  string channelUrl, string authResponse, bool frictionlessRequests, VisibilityCallback hideUnityDelegate);
        void Login(string scope, PZCallback callback);
        void Logout();
        void GetAuthResponse(PZCallback callback);
        void AppRequest(string message, string[] to, string filters, string[] excludeIds, int? maxRecipients,
                        string data, string title, PZCallback callback);
        void FeedRequest(string toId, string link, string linkName, string linkCaption, string linkDescription,
                         string picture, string mediaSource, string actionName, string actionLink, string reference,
                         Dictionary<string, string[]> properties, PZCallback callback);
        void Pay(string product, string action, int quantity, int? quantityMin, int? quantityMax, string requestId,
                 string pricepointId, string testCurrency, PZCallback callback);
        void API(string query, GraphVerb method, Dictionary<string, string> formData, PZCallback callback);
        void API(string query, GraphVerb method, WWWForm formData, PZCallback callback);
        void AppEventsLogEvent(string logEvent, float? valueToSum, Dictionary<string, object> parameters);
        void AppEventsLogPurchase(float logPurchase, string currency, Dictionary<string, object> parameters);
        void PublishInstall(string appId, PZCallback callback);
        void GetDeepLink(PZCallback callback);
    }
}
