using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Text;
using KorvaEngine;
using Plaza;

// The social network side of the player: the signed-in user, friend lists, invitations and a
// cache of profile pictures, downloaded one at a time. Small files under the temporary cache keep
// the user's name, the invitations sent per day and the day of each friend's last gift.
public partial class SocialManager : MonoBehaviour
{
    public const string ObjectName = "SocialManager";
    public const string PictureQuery = "/picture";
    public const string UserFilePrefix = "social_user_";
    public const string InviteLogFile = "social_invites.json";
    // Social id -> the day number (GameUtil.GetDayNumber) of the last gift sent to that friend.
    public const string GiftLogFile = "social_gifts.json";
    // The network's friend lists: the friends who play and those who can be invited.
    public const string FriendsQuery = "me/friends";
    public const string InvitableFriendsQuery = "me/invitable_friends";
    public const string ListMember = "data";
    public const string IdMember = "id";
    public const string NameKey = "name";
    public const string MeQuery = "me?fields=id,name";
    public const string RecipientsKey = "to";

    static SocialManager sInstance;

    public string userName = "";
    bool meLoaded;
    public List<SocialFriend> friends = new List<SocialFriend>();
    public List<SocialFriend> invitableFriends = new List<SocialFriend>();
    public Queue<PictureRequest> pictureRequests = new Queue<PictureRequest>();
    public Dictionary<string, Texture2D> pictureCache = new Dictionary<string, Texture2D>();
    public Dictionary<string, object> inviteLog = new Dictionary<string, object>();
    public Dictionary<string, object> giftLog = new Dictionary<string, object>();
    public bool pictureBusy;
    // Both friend lists arrived from the network (or were given whole).
    public bool friendListLoaded;

    public static SocialManager GetInstance()
    {
        if (sInstance == null)
        {
            sInstance = (SocialManager)FindObjectOfType(typeof(SocialManager));
            if (sInstance == null)
            {
                var holder = new GameObject(ObjectName);
                DontDestroyOnLoad(holder);
                sInstance = holder.AddComponent<SocialManager>();
            }
        }
        return sInstance;
    }

    void Awake()
    {
        if (sInstance == null)
            sInstance = this;
        ApplyEndpoints();
    }

    // The social module's web addresses are the game's settings.
    static void ApplyEndpoints()
    {
        PlazaEndpoints.GraphAddress = GameSetup.Current.GetText(GameSetup.SocialGraphAddress);
        PlazaEndpoints.DownloadAddress = GameSetup.Current.GetText(GameSetup.SocialModuleAddress);
    }

    void OnDestroy()
    {
        if (sInstance == this)
            sInstance = null;
    }

    Action initCallback;
    bool initialised;

    // The social network interface is initialised; the callback follows once it has been.
    public void Init(Action callback)
    {
        initCallback = callback;
        ApplyEndpoints();
        PZ.Init(OnInit, OnHideUnity, null);
    }

    // A login the network already holds loads the cache files first.
    void OnInit()
    {
        initialised = true;
        if (PZ.IsLoggedIn)
            LoadCacheFiles();
        Action callback = initCallback;
        if (callback != null)
            callback();
    }

    void OnHideUnity(bool isGameShown)
    {
        Debug.Log("social: the game is " + (isGameShown ? "shown" : "hidden"));
    }

    public bool IsLoggedIn() { return PZ.IsLoggedIn; }

    public string GetUserId() { return PZ.UserId; }

    // The user's own name, once per run; the callback learns whether the network answered. A
    // failed answer leaves the cached name.
    public void RequestMe(Action<bool> callback)
    {
        if (meLoaded)
        {
            if (callback != null)
                callback(true);
            return;
        }
        PZ.ApiRequest(MeQuery, GraphVerb.GET, result =>
        {
            var reply = result != null && string.IsNullOrEmpty(result.Error) ? JsonCodec.Parse(result.Text) as Dictionary<string, object> : null;
            object name;
            bool ok = reply != null && reply.TryGetValue(NameKey, out name) && name is string;
            if (ok)
            {
                userName = (string)reply[NameKey];
                meLoaded = true;
                SaveUserFile();
            }
            else
                Debug.LogWarning("social: the user's own data did not come: " + (result != null ? result.Error ?? result.Text : "no answer"));
            if (callback != null)
                callback(ok);
        }, (Dictionary<string, string>)null);
    }

    // The social friends already in the game and those not yet in it. Screens that filter them
    // work on copies: these lists and the invited ids are the record of who was asked.
    public List<SocialFriend> PlayingFriends { get { return friends; } }
    public List<SocialFriend> InvitableFriends { get { return invitableFriends; } }

    // Asks the network for both friend lists, one after the other; friendListLoaded is set once
    // both have arrived. A failed list leaves the earlier lists as they were.
    public void LoadFriendLists()
    {
        PZ.ApiRequest(FriendsQuery, GraphVerb.GET, result =>
        {
            List<SocialFriend> playing = ReadFriendList(result, FriendsQuery);
            if (playing == null)
                return;
            PZ.ApiRequest(InvitableFriendsQuery, GraphVerb.GET, second =>
            {
                List<SocialFriend> invitable = ReadFriendList(second, InvitableFriendsQuery);
                if (invitable == null)
                    return;
                friends = playing;
                invitableFriends = invitable;
                friendListLoaded = true;
                Debug.Log("social: " + playing.Count + " friends in the game, " + invitable.Count + " to invite");
            }, (Dictionary<string, string>)null);
        }, (Dictionary<string, string>)null);
    }

    // The list's entries with an id; null, reported, for a failed or unreadable reply.
    static List<SocialFriend> ReadFriendList(PZResult result, string query)
    {
        if (result == null || !string.IsNullOrEmpty(result.Error))
        {
            Debug.LogWarning("social: " + query + " failed: " + (result != null ? result.Error : "no answer"));
            return null;
        }
        var reply = JsonCodec.Parse(result.Text) as Dictionary<string, object>;
        object data;
        if (reply == null || !reply.TryGetValue(ListMember, out data) || !(data is List<object>))
        {
            Debug.LogWarning("social: " + query + " gave no friend list: " + result.Text);
            return null;
        }
        var list = new List<SocialFriend>();
        var seen = new HashSet<string>();
        foreach (object item in (List<object>)data)
        {
            var entry = item as Dictionary<string, object>;
            object id, name;
            if (entry == null || !entry.TryGetValue(IdMember, out id) || id == null)
                continue;
            string userId = Convert.ToString(id, CultureInfo.InvariantCulture);
            if (userId.Length == 0 || !seen.Add(userId))
                continue;
            entry.TryGetValue(NameKey, out name);
            list.Add(new SocialFriend(userId, name as string, "", false, query == FriendsQuery, 0, 0));
        }
        return list;
    }

    // A friend may be given a gift when none was recorded, or the last one is at least the gift
    // interval's days old.
    public bool CanSendGift(string socialId)
    {
        object day;
        if (!giftLog.TryGetValue(socialId ?? "", out day))
            return true;
        long recorded = day is int ? (int)day : day is long ? (long)day : long.MinValue;
        if (recorded == long.MinValue)
            return true;
        return GameUtil.GetDayNumber() - recorded >= GameConfig.GetInstance().FriendGiftCooldownDays;
    }

    public void RecordGiftSent(string socialId)
    {
        giftLog[socialId ?? ""] = GameUtil.GetDayNumber();
        WriteCacheFile(GiftLogFile, JsonCodec.Serialize(giftLog));
    }

    // A cached picture answers at once; any other (also one that failed before) is downloaded.
    public void GetPicture(string userId, PictureRequest.Callback callback)
    {
        Texture2D cached;
        if (pictureCache.TryGetValue(userId ?? "", out cached) && cached != null)
        {
            callback(true, cached);
            return;
        }
        pictureRequests.Enqueue(new PictureRequest(userId ?? "", callback));
        NextPicture();
    }

    public void ClearPictures()
    {
        pictureCache.Clear();
    }

    void Update()
    {
        NextPicture();
    }

    // Pictures wait until the network is initialised.
    void NextPicture()
    {
        if (!initialised || pictureBusy || pictureRequests.Count == 0)
            return;
        pictureBusy = true;
        PZ.ApiRequest(Uri.EscapeDataString(pictureRequests.Peek().userId) + PictureQuery, GraphVerb.GET, OnPicture,
                      (Dictionary<string, string>)null);
    }

    void OnPicture(PZResult result)
    {
        pictureBusy = false;
        bool ok = string.IsNullOrEmpty(result.Error);
        Texture2D picture = ok ? DecodePicture(result) : null;
        if (!ok)
            Debug.LogWarning("A profile picture did not download: " + result.Error);
        else if (picture == null)
        {
            // A reply without a picture is a failure: the caller shows its default picture.
            ok = false;
            Debug.LogWarning("A profile picture reply held no picture");
        }
        if (pictureRequests.Count > 0)
        {
            PictureRequest request = pictureRequests.Dequeue();
            if (!pictureCache.ContainsKey(request.userId))
                pictureCache.Add(request.userId, picture);
            else if (pictureCache[request.userId] == null)
                pictureCache[request.userId] = picture;
            request.callback(ok, picture);
        }
        NextPicture();
    }

    // The reply's picture; null when its bytes are no image (the request's texture would be the
    // error picture then).
    static Texture2D DecodePicture(PZResult result)
    {
        byte[] bytes = result.Bytes;
        if (bytes == null || bytes.Length == 0)
            return null;
        Texture2D picture = new Texture2D(2, 2);
        if (picture.LoadImage(bytes))
            return picture;
        Destroy(picture);
        return null;
    }

    public SocialFriend FindFriend(string userId)
    {
        foreach (SocialFriend friend in friends)
        {
            if (friend.userId == userId)
                return friend;
        }
        return null;
    }

    public bool CanInviteToday()
    {
        return InvitesOn(GameUtil.GetDayNumber()) < GameConfig.GetInstance().dailyInviteLimit;
    }

    int InvitesOn(int day)
    {
        object count;
        if (!inviteLog.TryGetValue(day.ToString(CultureInfo.InvariantCulture), out count))
            return 0;
        return count is int ? (int)count : count is long ? (int)Math.Min((long)count, int.MaxValue) : 0;
    }

    // The invitation answer's recipients are recorded with the player and counted for today.
    public void OnAppRequest(PZResult result)
    {
        if (!string.IsNullOrEmpty(result.Error))
        {
            Debug.LogWarning("The invitation was not sent: " + result.Error);
            return;
        }
        var reply = JsonCodec.Parse(result.Text) as Dictionary<string, object>;
        object recipients;
        if (reply == null || !reply.TryGetValue(RecipientsKey, out recipients) || !(recipients is List<object>))
        {
            Debug.LogWarning("The invitation answer names no recipients: " + result.Text);
            return;
        }
        var ids = new List<string>();
        foreach (object id in (List<object>)recipients)
        {
            if (id != null)
                ids.Add(Convert.ToString(id, CultureInfo.InvariantCulture));
        }
        List<string> added = PlayerData.GetInstance().AddInvitedMany(ids, true);
        int today = GameUtil.GetDayNumber();
        inviteLog[today.ToString(CultureInfo.InvariantCulture)] = InvitesOn(today) + added.Count;
        SaveInviteLog();
    }

    public void LoadCacheFiles()
    {
        string user = ReadCacheFile(UserFileName(GetUserId()));
        if (!string.IsNullOrEmpty(user))
        {
            var map = JsonCodec.Parse(user) as Dictionary<string, object>;
            object name;
            if (map != null && map.TryGetValue(NameKey, out name) && name is string)
                userName = (string)name;
            else
                Debug.LogWarning("The cached social user file holds no name; it is ignored");
        }
        giftLog = new Dictionary<string, object>();
        string gifts = ReadCacheFile(GiftLogFile);
        if (!string.IsNullOrEmpty(gifts))
        {
            var map = JsonCodec.Parse(gifts) as Dictionary<string, object>;
            if (map != null)
                giftLog = map;
            else
                Debug.LogWarning("The gift log is not a JSON object; it starts empty");
        }
        inviteLog = new Dictionary<string, object>();
        string log = ReadCacheFile(InviteLogFile);
        if (!string.IsNullOrEmpty(log))
        {
            var map = JsonCodec.Parse(log) as Dictionary<string, object>;
            if (map != null)
                inviteLog = map;
            else
                Debug.LogWarning("The invitation log is not a JSON object; it starts empty");
        }
    }

    public void SaveUserFile()
    {
        var map = new Dictionary<string, object>();
        map[NameKey] = userName;
        WriteCacheFile(UserFileName(GetUserId()), JsonCodec.Serialize(map));
    }

    void SaveInviteLog()
    {
        WriteCacheFile(InviteLogFile, JsonCodec.Serialize(inviteLog));
    }

    // The network's user id names the file: only letters, digits, '-' and '_' are kept as they are,
    // every other character as its hexadecimal code, so an id can never leave the cache folder.
    public static string UserFileName(string userId)
    {
        var name = new StringBuilder(UserFilePrefix);
        foreach (char c in userId ?? "")
        {
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
                name.Append(c);
            else
                name.Append('%').Append(((int)c).ToString("x4"));
        }
        return name.Append(".json").ToString();
    }

    static string ReadCacheFile(string fileName)
    {
        byte[] bytes = SavedFile.Read(Path.Combine(Application.temporaryCachePath, fileName));
        return bytes == null ? null : Encoding.UTF8.GetString(bytes);
    }

    static void WriteCacheFile(string fileName, string text)
    {
        SavedFile.WriteAtomically(Path.Combine(Application.temporaryCachePath, fileName), Encoding.UTF8.GetBytes(text));
    }
}
