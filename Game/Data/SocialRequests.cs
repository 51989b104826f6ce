using System;
using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;
using Plaza;

// The game's requests to the social network. Linking asks the network for the player's friends
// (the login with the friends scope); the game server names the friends who play.
public static class SocialRequests
{
    public const string FriendsScope = "email,user_friends";
    // Members of the network's answer to an app request.
    public const string RecipientsMember = "to";
    public const string CancelledMember = "cancelled";

    // The callback learns whether the network now holds a login; it is called once.
    public static void RequestFriends(Action<bool> callback)
    {
        if (PZ.IsLoggedIn)
        {
            SocialManager social = SocialManager.GetInstance();
            if (!social.friendListLoaded)
                social.LoadFriendLists();
            RegisterUnlinked();
            Finish(callback, true);
            return;
        }
        PZ.Login(FriendsScope, result =>
        {
            bool ok = result != null && string.IsNullOrEmpty(result.Error) && PZ.IsLoggedIn;
            if (!ok)
                Debug.LogWarning("social: the friend list was not granted: " + (result != null ? result.Error : "no answer"));
            else
            {
                SocialManager social = SocialManager.GetInstance();
                social.LoadCacheFiles();
                social.LoadFriendLists();
                RegisterUnlinked();
            }
            Finish(callback, ok);
        });
    }

    // A login held by a player whose record has no social account yet registers it with the web
    // API (request 10), whose answer links it; the name goes along when the network gives it.
    static void RegisterUnlinked()
    {
        if (PlayerData.GetInstance().IsSocialLinked())
            return;
        SocialManager.GetInstance().RequestMe(named => PlayerData.GetInstance().RegisterSocialAccount());
    }

    // A story on the player's own feed with the text, no picture; the answer is only logged.
    public static void PostFeed(string text)
    {
        PZ.Feed("", "", "", "", text, "", "", "", "", "", null, result =>
        {
            if (result == null || !string.IsNullOrEmpty(result.Error))
                Debug.LogWarning("social: the feed story was not posted: " + (result != null ? result.Error : "no answer"));
            else
                Debug.Log("social: feed story posted");
        });
    }

    // The game's page on the social network, in the device's browser; false when there is no
    // address to open.
    public static bool OpenPage(string address)
    {
        if (string.IsNullOrEmpty(address))
        {
            Debug.LogWarning("social: no page address to open");
            return false;
        }
        Debug.Log("social: open page " + address);
        Application.OpenURL(address);
        return true;
    }

    // The network's invitation dialog, the player choosing the friends.
    public static void SendInvitation(string message, Action<bool, string[]> callback)
    {
        SendInvitationTo(message, null, callback);
    }

    // An invitation to the given friends. The answer's recipients are recorded as invited (and
    // told to the game server); the callback gets them, or false and none for a failed or
    // cancelled request.
    public static void SendInvitationTo(string message, string[] recipientIds, Action<bool, string[]> callback)
    {
        PZ.AppRequest(message ?? "", recipientIds, null, null, null, "", "", result =>
        {
            string[] recipients;
            bool ok = ReadAnswer(result, out recipients) && recipients.Length > 0;
            if (ok)
                SocialManager.GetInstance().OnAppRequest(result);
            if (callback != null)
                callback(ok, ok ? recipients : new string[0]);
        });
    }

    // A request carrying four texts (the title, the message, the request's data and a further
    // text, sent as the request's filter); the callback learns whether it was sent. A friend's
    // social id addresses the request to that friend; the player's own id (what the invitation
    // and share screens give, as its sender) or none leaves the recipients to the network's
    // dialog, for a request addressed to its own sender would reach no one else.
    public static void SendAppRequest(string title, string message, string data, string further, string socialId,
                                      Action<bool> callback)
    {
        bool toAFriend = !string.IsNullOrEmpty(socialId) && socialId != PlayerData.GetInstance().socialId;
        string[] to = toAFriend ? new[] { socialId } : null;
        PZ.AppRequest(message ?? "", to, further ?? "", null, null, data ?? "", title ?? "", result =>
        {
            string[] recipients;
            bool ok = ReadAnswer(result, out recipients);
            if (callback != null)
                callback(ok);
        });
    }

    // False for an error, a cancelled dialog or an answer that is not the network's object.
    static bool ReadAnswer(PZResult result, out string[] recipients)
    {
        recipients = new string[0];
        if (result == null || !string.IsNullOrEmpty(result.Error))
        {
            Debug.LogWarning("social: the request was not sent: " + (result != null ? result.Error : "no answer"));
            return false;
        }
        var reply = JsonCodec.Parse(result.Text) as Dictionary<string, object>;
        if (reply == null)
        {
            Debug.LogWarning("social: the request's answer is not an object: " + result.Text);
            return false;
        }
        object cancelled;
        if (reply.TryGetValue(CancelledMember, out cancelled) && cancelled is bool && (bool)cancelled)
        {
            Debug.Log("social: the request was cancelled");
            return false;
        }
        object to;
        if (reply.TryGetValue(RecipientsMember, out to) && to is List<object>)
        {
            var ids = new List<string>();
            foreach (object id in (List<object>)to)
            {
                if (id != null)
                    ids.Add(Convert.ToString(id, CultureInfo.InvariantCulture));
            }
            recipients = ids.ToArray();
        }
        return true;
    }

    static void Finish(Action<bool> callback, bool ok)
    {
        if (callback != null)
            callback(ok);
    }
}
