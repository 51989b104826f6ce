using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;

// The profile of a player in the game session: level and experience, name, grade, rank and
// ranking position, win record, longest winning run and total match winnings. A player who is
// neither a friend nor already asked can be sent a friend request.
public class PanelPlayerProfilePopup : PanelBase
{
    public const string NameKey = "ProfileName";
    public const string WinRecordKey = "ProfileWinRecord";
    public const string WinningsKey = "ProfileWinnings";
    public const string ItemCountKey = "ProfileItemCount";
    public const string FallbackName = "Player";

    public UITexture picture;
    public UILabel levelLabel;
    public UISprite experienceGauge;
    // Printed as sent: the other player's name is not markup.
    public UILabel nameLabel;
    public UISprite gradeWidget;
    public GameObject addFriendButton;
    public UISprite rankIcon;
    public GameObject rankLessMark;
    public UILabel positionLabel;
    public UISprite gradeIcon;
    public UILabel winRecordLabel;
    public UILabel winningRunLabel;
    public UILabel winningsLabel;
    public AudioClip openSound;
    // The row of the player's completed items.
    public UILabel itemCountLabel;
    public GameObject emptyItemsMark;
    public GameObject itemIconPrefab;
    public UIGrid itemGrid;

    readonly List<GameObject> itemIcons = new List<GameObject>();
    readonly List<string> pictureKeys = new List<string>();

    GameSession player;
    bool pictureShown;

    public GameSession Player
    {
        get { return player; }
        set { player = value; }
    }

    public override void OnOpen(bool firstTime)
    {
        if (firstTime && addFriendButton != null)
            UIEventListener.Get(addFriendButton).onClick = OnAddFriend;
        if (player == null)
        {
            Debug.LogError(name + ": opened without a player to show");
            return;
        }
        ShowProfile();
        ShowGrade();
        ShowTotal();
        ShowItems();
        PhaseManager phases = PhaseManager.GetInstance();
        if (phases == null || phases.GetCurrentPhase() != (int)CommonDefine.Phase.MatchPlay)
            SoundManager.PlayOnce(openSound);
    }

    public override void OnUpdate()
    {
        if (!pictureShown && player != null && player.Picture != null && picture != null)
        {
            picture.mainTexture = player.Picture;
            pictureShown = true;
        }
    }

    public void ShowProfile()
    {
        pictureShown = false;
        if (picture != null)
            picture.mainTexture = AccountInfoManager.GetInstance().defaultPicture;
        if (levelLabel != null)
            levelLabel.text = player.Level.ToString(CultureInfo.InvariantCulture);
        // A level the table gives no experience for (the first) shows empty, as the lobby's bar.
        if (experienceGauge != null)
            experienceGauge.fillAmount = PanelLobbyStatus.ExperienceFraction(player.LevelExp, player.GetLevelExpNeeded());
        if (nameLabel != null)
            nameLabel.text = Localization.instance.Format(NameKey, LabelHelper.TextOrFallback(nameLabel, player.DisplayName, FallbackName));
        if (gradeWidget != null)
            gradeWidget.spriteName = InGamePlayerCard.GradeIcon(player);
        if (addFriendButton != null)
        {
            FriendManager friends = FriendManager.GetInstance();
            addFriendButton.SetActive(!player.IsLocalPlayerTurn() && !friends.IsFriend(player.UserId) && !friends.HasFriendId(player.UserId));
        }
        bool ranked = player.Rank != 0;
        if (rankIcon != null)
        {
            rankIcon.spriteName = RankManager.GetInstance().GetRankName(player.Rank);
            rankIcon.gameObject.SetActive(ranked);
        }
        if (rankLessMark != null)
            rankLessMark.SetActive(!ranked);
        if (positionLabel != null)
        {
            bool top = player.Rank == 1;
            positionLabel.gameObject.SetActive(top);
            if (top)
                positionLabel.text = WebRequestHelper.GetPlaceText((int)player.RankPoints);
        }
    }

    public void ShowGrade()
    {
        if (gradeIcon != null)
            gradeIcon.spriteName = InGamePlayerCard.GradeIcon(player);
        if (winRecordLabel != null)
            winRecordLabel.text = Localization.instance.Format(WinRecordKey, player.Wins, player.Games, player.GetWinRate());
        if (winningRunLabel != null)
            winningRunLabel.text = player.BestWinStreak.ToString(CultureInfo.InvariantCulture);
    }

    public void ShowTotal()
    {
        if (winningsLabel != null)
            winningsLabel.text = Localization.instance.Format(WinningsKey, player.TotalWinnings);
    }

    // The items are the local inventory's (the completed achievements), whoever's profile it is.
    public void ShowItems()
    {
        AchievementProgress inventory = AchievementProgress.GetInstance();
        if (itemCountLabel != null)
            itemCountLabel.text = Localization.instance.Format(ItemCountKey, inventory.GetCompletedCount(), AchievementInfoManager.GetInstance().Count());
        ClearItems();
        AchievementInfo[] items = inventory.GetRecentCompleted();
        if (emptyItemsMark != null)
            emptyItemsMark.SetActive(items.Length == 0);
        if (itemIconPrefab == null || itemGrid == null)
            return;
        itemIconPrefab.SetActive(false);
        foreach (AchievementInfo item in items)
        {
            var icon = (GameObject)Instantiate(itemIconPrefab);
            icon.SetActive(true);
            GameUtil.SetParentKeepLocal(icon.transform, itemGrid.transform);
            ItemIconSlot slot = icon.GetComponent<ItemIconSlot>();
            if (slot != null)
            {
                slot.SetItem(item);
                if (slot.GetRequestKey() != null)
                    pictureKeys.Add(slot.GetRequestKey());
            }
            itemIcons.Add(icon);
        }
        itemGrid.Reposition();
    }

    public override void OnClose()
    {
        CancelPictures();
    }

    void CancelPictures()
    {
        foreach (string key in pictureKeys)
            WWWManager.GetInstance().CancelRequest(key);
        pictureKeys.Clear();
    }

    void ClearItems()
    {
        foreach (GameObject icon in itemIcons)
            DestroyImmediate(icon);
        itemIcons.Clear();
        CancelPictures();
    }

    public int GetItemIconCount() { return itemIcons.Count; }

    void OnAddFriend(GameObject clicked)
    {
        if (player == null)
            return;
        int userId = player.UserId;
        ServerConnectionManager.GetInstance().Request3026(userId);
        PopupController.GetInstance().SetPendingHandler(() => OnFriendRequestConfirmed(userId));
    }

    public void OnFriendRequestConfirmed(int userId)
    {
        FriendManager.GetInstance().AddFriendId(userId);
        if (addFriendButton != null)
            addFriendButton.SetActive(false);
    }
}
