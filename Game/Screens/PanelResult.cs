using System.Collections.Generic;
using KorvaEngine;

// The match result screen: both players' result cards, the match amount counted down and the
// result amount, the stake's chip pile, the local player's level bar, and the invite, post,
// replay and add-friend buttons. The invite and post rewards are offered to a winner only. Once
// the opening has ended it reacts, once per opening and player, to a player leaving (the leave
// note, and the add-friend button when a request is possible) and to a rematch answer. The ad
// banner shows while the opening runs.
public class PanelResult : PanelBase
{
    public const float CountDelay = 1.42f;
    public const float CountEnd = 2.1f;
    public const float NoteSeconds = 100f;
    public const string LeaveTextKey = "ResultPlayerLeft";
    public const string RematchTextKey = "ResultRematch";
    public const string ShareFormat2Key = "ResultShare2";
    public const string ShareFormat3Key = "ResultShare3";
    public const string PostSuffixKey = "ResultPostSuffix";
    public const string InviteTitleKey = "ResultInviteTitle";
    public const string InviteFirstTextKey = "ResultInviteText1";
    public const string InviteSecondTextKey = "ResultInviteText2";
    public const string InviteCaptionKey = "ResultInviteCaption";

    public UILabel matchAmountLabel;
    public UILabel resultAmountLabel;
    public PanelResultPlayer localCard;
    public PanelResultPlayer opponentCard;
    public PanelResultChip chip;
    public PanelResultLevel level;
    public GameObject inviteButton;
    public GameObject[] inviteRewardKinds = new GameObject[3];
    public UILabel inviteAmountLabel;
    public Animation inviteAnimation;
    public GameObject postButton;
    public GameObject[] postRewardKinds = new GameObject[3];
    public UILabel postAmountLabel;
    public Animation postAnimation;
    public string idleClip = "idle";
    public string rewardClip = "reward";
    public GameObject replayButton;
    public Vector3 replayWinnerPosition;
    public Vector3 replayOtherPosition;
    public GameObject addFriendButton;

    GameSession opponent;
    readonly List<int> leaveHandled = new List<int>();
    readonly List<int> rematchHandled = new List<int>();
    AccountPeriodicRewardInfo shownPostReward;
    bool postRewardShown;
    bool bannerShown;

    void Start()
    {
        ListenToClicks(OnClickButton, addFriendButton, inviteButton, postButton, replayButton);
    }

    public override void OnOpen(bool firstTime)
    {
        InGameItemController game = InGameItemController.GetInstance();
        bool won = game != null && game.IsLocalWinner();
        ShowInvite(won);
        MurmurManager.loginFailedEvent += OnLoginFailed;
        MurmurManager.requestFailedEvent += OnRequestFailed;
        if (postButton != null)
            postButton.SetActive(true);
        postRewardShown = false;
        shownPostReward = null;
        ShowPost(won);
        if (replayButton != null)
        {
            replayButton.transform.localPosition = won ? replayWinnerPosition : replayOtherPosition;
            replayButton.SetActive(VideoRecorder.GetInstance().IsAvailable());
        }
        long matchAmount = game != null ? game.GetGameValueB() : 0;
        StartCoroutine(LabelHelper.CountUp(matchAmountLabel, CountDelay, CountEnd, matchAmount, 0, true));
        if (resultAmountLabel != null)
            resultAmountLabel.text = Localization.instance.Format(LabelHelper.CountFormatKey, game != null ? game.GetResultValue() : 0);
        opponent = null;
        TurnController turns = TurnController.Instance;
        if (turns != null)
        {
            foreach (GameSession player in turns.GetPlayers())
            {
                if (player.IsLocalPlayerTurn())
                {
                    if (localCard != null)
                        localCard.Fill(player);
                }
                else
                {
                    opponent = player;
                    if (opponentCard != null)
                        opponentCard.Fill(player);
                }
            }
        }
        if (chip != null)
            chip.Refresh();
        if (level != null)
            level.Show();
        leaveHandled.Clear();
        rematchHandled.Clear();
        // The ad banner shows while the screen's opening runs and goes once it has ended.
        bannerShown = true;
        PluginManager.ShowBanner(true);
        if (addFriendButton != null)
            addFriendButton.SetActive(false);
    }

    public override void OnUpdate()
    {
        InGameItemController game = InGameItemController.GetInstance();
        ShowPost(game != null && game.IsLocalWinner());
        if (IsAnimating())
            return;
        EventPass();
        if (bannerShown)
        {
            bannerShown = false;
            PluginManager.ShowBanner(false);
        }
    }

    public override void OnClose()
    {
        MurmurManager.loginFailedEvent -= OnLoginFailed;
        MurmurManager.requestFailedEvent -= OnRequestFailed;
    }

    void OnDisable()
    {
        StopAllCoroutines();
    }

    void ShowInvite(bool won)
    {
        if (inviteButton == null)
            return;
        inviteButton.SetActive(won);
        if (!won)
            return;
        ShowReward(AccountRewardManager.GetInstance().GetOfferedRewardInfo(PanelPopupLevelUp.InviteRewardType),
                   inviteRewardKinds, inviteAmountLabel, inviteAnimation);
    }

    void ShowPost(bool won)
    {
        if (postButton == null)
            return;
        if (!won)
        {
            postButton.SetActive(false);
            return;
        }
        AccountRewardManager rewards = AccountRewardManager.GetInstance();
        rewards.UpdateTimers();
        AccountPeriodicRewardInfo entry = GameConfig.GetInstance().RewardsEnabled ? rewards.FindEntry(CommonDefine.PeriodicRewardType.Timed) : null;
        if (entry == null)
        {
            ShowReward(false, 0, 0, postRewardKinds, postAmountLabel, postAnimation, false);
            postRewardShown = false;
        }
        else if (!postRewardShown || entry != shownPostReward)
        {
            shownPostReward = entry;
            postRewardShown = true;
            ShowReward(true, entry.goodsKind, entry.amount, postRewardKinds, postAmountLabel, postAnimation, true);
        }
    }

    // An account reward row's kind and amount, or no reward (the idle clip restarted).
    void ShowReward(AccountRewardInfo row, GameObject[] kinds, UILabel amountLabel, Animation animation)
    {
        if (row == null)
            ShowReward(false, 0, 0, kinds, amountLabel, animation, true);
        else
            ShowReward(true, row.goodsKind, row.amount, kinds, amountLabel, animation, true);
    }

    // Without a reward the amount hides and the idle clip plays (unless already playing); with one
    // its kind's object and amount show behind the reward clip.
    void ShowReward(bool shown, int goodsKind, int amount, GameObject[] kinds, UILabel amountLabel, Animation animation, bool restartIdle)
    {
        if (!shown)
        {
            if (amountLabel != null)
                amountLabel.gameObject.SetActive(false);
            if (animation != null && !string.IsNullOrEmpty(idleClip) && (restartIdle || !animation.IsPlaying(idleClip)))
                animation.Play(idleClip);
            return;
        }
        if (amountLabel != null)
        {
            amountLabel.gameObject.SetActive(true);
            amountLabel.text = Localization.instance.Format(LabelHelper.CountFormatKey, amount);
        }
        if (animation != null && !string.IsNullOrEmpty(rewardClip))
            animation.PlayQueued(rewardClip);
        for (int i = 0; i < kinds.Length; ++i)
        {
            if (kinds[i] != null)
                kinds[i].SetActive(i == goodsKind);
        }
    }

    void EventPass()
    {
        TurnController turns = TurnController.Instance;
        if (turns == null)
            return;
        foreach (GameSession player in turns.GetPlayers())
        {
            bool local = player.IsLocalPlayerTurn();
            PanelResultPlayer card = local ? localCard : opponentCard;
            if (player.IsRemoved && !leaveHandled.Contains(player.UserId))
            {
                leaveHandled.Add(player.UserId);
                if (card != null)
                {
                    if (card.leaveObject != null)
                        card.leaveObject.SetActive(true);
                    card.Say(LeaveTextKey, NoteSeconds);
                }
                if (!local && addFriendButton != null)
                    addFriendButton.SetActive(IsFriendRequestPossible());
            }
            if (player.HasReplied && !rematchHandled.Contains(player.UserId))
            {
                rematchHandled.Add(player.UserId);
                if (card != null)
                {
                    card.Say(RematchTextKey, NoteSeconds);
                    if (player.ReplyValue && card.eventObject != null)
                        card.eventObject.SetActive(true);
                }
            }
        }
    }

    public bool IsFriendRequestPossible()
    {
        GameSession local = localCard != null ? localCard.GetEntry() : null;
        if (opponent == null || local == null)
            return false;
        // A player without a finished game is not offered (the match carries no flag allowing it).
        if (local.Games < 1 || opponent.Games < 1)
            return false;
        FriendManager friends = FriendManager.GetInstance();
        return !friends.IsFriend(opponent.UserId) && !friends.HasFriendId(opponent.UserId);
    }

    void OnClickButton(GameObject clicked)
    {
        if (clicked == addFriendButton && opponent != null)
        {
            int userId = opponent.UserId;
            PopupController.GetInstance().noticeName = opponent.DisplayName ?? "";
            ServerConnectionManager.GetInstance().Request3026(userId);
            PopupController.GetInstance().SetPendingHandler(() =>
            {
                FriendManager.GetInstance().AddFriendId(userId);
                if (addFriendButton != null)
                    addFriendButton.SetActive(false);
            });
        }
        else if (clicked == inviteButton)
        {
            Invite();
        }
        else if (clicked == postButton)
        {
            if (!MurmurBinding.IsLoggedIn())
            {
                MurmurManager.loginSucceededEvent += OnLoginSucceeded;
                MurmurBinding.ShowLoginDialog();
            }
            else
            {
                MurmurManager.requestSucceededEvent += OnRequestSucceeded;
                MurmurBinding.PostStatusUpdate(ShareText() + Localization.instance.Get(PostSuffixKey));
            }
        }
        else if (clicked == replayButton)
        {
            VideoRecorder.GetInstance().PlayLastRecording();
        }
    }

    // Inviting needs the social account: without one the tap signs in and asks for the friends.
    // A cancelled or failed request keeps the button for another try.
    void Invite()
    {
        if (!PlayerData.GetInstance().IsSocialLinked())
        {
            SocialRequests.RequestFriends(null);
            return;
        }
        Localization texts = Localization.instance;
        string message = texts.Get(IsEarlyGame() ? InviteFirstTextKey : InviteSecondTextKey);
        PanelSharePopupBase.SendShareRequest(this, texts.Get(InviteTitleKey), message, ShareText(), texts.Get(InviteCaptionKey), () =>
        {
            if (inviteButton != null)
                inviteButton.SetActive(false);
        });
    }

    static bool IsEarlyGame() { return PlayRecord.GetInstance().GetGameTotal() < 2; }

    // The two-argument share text before the third game, the three-argument one after.
    string ShareText()
    {
        StageInfo stage = StageInfoManager.GetInstance().FindStage(StageSelection.GetInstance().selectedStageId);
        string stageName = stage != null ? stage.name : "";
        InGameItemController game = InGameItemController.GetInstance();
        int score = game != null ? game.GetLocalScore() : 0;
        int played = PlayRecord.GetInstance().GetGameTotal();
        return IsEarlyGame() ? Localization.instance.Format(ShareFormat2Key, stageName, score)
                          : Localization.instance.Format(ShareFormat3Key, stageName, score, played);
    }

    void OnLoginSucceeded(string user)
    {
        MurmurManager.loginSucceededEvent -= OnLoginSucceeded;
        if (AccountRewardManager.GetInstance().CanReceive(CommonDefine.RewardType.Sharing))
            ServerConnectionManager.GetInstance().Request3035();
    }

    void OnLoginFailed(string error)
    {
        MurmurManager.loginSucceededEvent -= OnLoginSucceeded;
    }

    void OnRequestSucceeded(object reply)
    {
        var fields = reply as Dictionary<string, object>;
        object kind;
        if (fields != null && fields.TryGetValue(SharingComponentKey, out kind) && kind as string == SharingComponentText)
            return;
        MurmurManager.requestSucceededEvent -= OnRequestSucceeded;
        if (AccountRewardManager.GetInstance().FindEntry(CommonDefine.PeriodicRewardType.Timed) != null)
            ServerConnectionManager.GetInstance().Request3041(0);
        if (postButton != null)
            postButton.SetActive(false);
    }

    void OnRequestFailed(string error)
    {
        MurmurManager.requestSucceededEvent -= OnRequestSucceeded;
    }

    // The sharing component's own requests carry this text under this key.
    public const string SharingComponentKey = "request";
    public const string SharingComponentText = "sharing";
}
