using System;
using KorvaEngine;
using Plaza;

// The game's requests to the social network. Linking asks the network for the player's friends
// (the login with the friends scope); the game server names the friends who play.
public static class SocialRequests
{
    public const string FriendsScope = "email,user_friends";

    // The callback learns whether the network now holds a login; it is called once.
    public static void RequestFriends(Action<bool> callback)
    {
        if (PZ.IsLoggedIn)
        {
            Finish(callback, true);
            return;
        }
        PZ.Login(FriendsScope, result =>
        {
            bool ok = result != null && string.IsNullOrEmpty(result.Error) && PZ.IsLoggedIn;
            if (!ok)
                Debug.LogWarning("social: the friend list was not granted: " + (result != null ? result.Error : "no answer"));
            else
                SocialManager.GetInstance().LoadCacheFiles();
            Finish(callback, ok);
        });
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

    // The game's page on the social network, in the device's browser.
    public static void OpenPage(string address)
    {
        if (string.IsNullOrEmpty(address))
        {
            Debug.LogWarning("social: no page address to open");
            return;
        }
        Debug.Log("social: open page " + address);
        Application.OpenURL(address);
    }

    static void Finish(Action<bool> callback, bool ok)
    {
        if (callback != null)
            callback(ok);
    }
}
