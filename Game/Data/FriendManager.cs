using System.Collections.Generic;

// The game's friend list: the player's social friends who play, as the game server names them.
public class FriendManager
{
    static FriendManager sInstance;

    public Dictionary<string, SocialFriend> friendsById = new Dictionary<string, SocialFriend>();
    public bool refreshDone;
    // The keys the game server reported with each state.
    public Dictionary<int, List<string>> presenceGroups = new Dictionary<int, List<string>>();

    public static FriendManager GetInstance()
    {
        if (sInstance == null)
            sInstance = new FriendManager();
        return sInstance;
    }

    // Asks the game server which of the social friends play (answered by a server message).
    public void Refresh()
    {
        refreshDone = false;
        PlayerData player = PlayerData.GetInstance();
        if (!player.socialLinked)
            return;
        var ids = new List<string>();
        foreach (SocialFriend friend in SocialManager.GetInstance().friends)
        {
            if (friend.userId != player.socialId)
                ids.Add(friend.userId);
        }
        ServerConnectionManager.GetInstance().Request3025(ids);
    }

    public void Clear()
    {
        friendsById.Clear();
    }

    public void AddFriend(SocialFriend friend)
    {
        if (!friendsById.ContainsKey(friend.userId))
            friendsById.Add(friend.userId, friend);
    }

    // Only friends have a presence; another key changes nothing.
    public void SetPresence(string userId, bool present)
    {
        SocialFriend friend = FindFriend(userId ?? "");
        if (friend != null)
            friend.present = present;
    }

    public void ClearPresenceGroups()
    {
        presenceGroups.Clear();
    }

    public void AddToPresenceGroup(int state, string userId)
    {
        List<string> group;
        if (!presenceGroups.TryGetValue(state, out group))
            presenceGroups.Add(state, group = new List<string>());
        group.Add(userId);
    }

    public SocialFriend FindFriend(string userId)
    {
        SocialFriend friend;
        return friendsById.TryGetValue(userId, out friend) ? friend : null;
    }

    public SocialFriend FindByGameId(int id)
    {
        foreach (SocialFriend friend in friendsById.Values)
        {
            if (friend.gameId == id)
                return friend;
        }
        return null;
    }

    public bool IsFriend(int gameId)
    {
        return FindByGameId(gameId) != null;
    }

    // The game ids a friend request was confirmed for.
    readonly List<int> requestedIds = new List<int>();

    public bool HasFriendId(int gameId) { return requestedIds.Contains(gameId); }

    public void AddFriendId(int gameId)
    {
        if (!requestedIds.Contains(gameId))
            requestedIds.Add(gameId);
    }

    // The confirmed friend requests whose player is not a friend yet.
    public int GetRequestCount()
    {
        int count = 0;
        foreach (int id in requestedIds)
        {
            if (!IsFriend(id))
                ++count;
        }
        return count;
    }

    public List<string> GetFriendIds()
    {
        return new List<string>(friendsById.Keys);
    }

    // The friend screens' entries: the friends who play, in the game server's order of naming
    // them, then the social friends who do not play yet (invitable).
    public List<FriendEntry> GetFriends()
    {
        var entries = new List<FriendEntry>();
        foreach (SocialFriend friend in friendsById.Values)
            entries.Add(ToEntry(friend, false));
        foreach (SocialFriend friend in SocialManager.GetInstance().invitableFriends)
        {
            if (!friendsById.ContainsKey(friend.userId))
                entries.Add(ToEntry(friend, true));
        }
        return entries;
    }

    public static FriendEntry ToEntry(SocialFriend friend, bool invitable)
    {
        return new FriendEntry
        {
            id = friend.userId, displayName = friend.name, pictureUserId = friend.userId, number = friend.gameId,
            source = FriendEntry.SocialNetworkSource, nameReady = true, invitable = invitable,
            firstState = friend.invited, secondState = friend.installed,
        };
    }
}
