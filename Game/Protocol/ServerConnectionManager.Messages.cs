using System;
using System.Collections.Generic;
using KorvaEngine;
using KorvaNet;
using VMNetworkFrameworkCS;
using Vector3 = KorvaEngine.Vector3;

// The bodies of the server's messages and the slots through which they reach the game. Each
// returns true when it handled its message.
public partial class ServerConnectionManager
{
    // The most chips (or other currency) a message may give: far beyond any balance the game
    // reaches, far below what sums of such amounts can overflow.
    public const long MaxAmount = 1000000000000L;

    public Action<int, short, Vector3, Quaternion> onRemoteBallSample;
    public Action<int, short, List<Vector3>, List<Quaternion>> onRemotePinSamples;
    public Action<int, float, Vector3> onRemoteBallPosition;
    public Action<int, float, List<Vector3>, List<Quaternion>> onRemotePinPositions;
    public Action<int, bool, string, string> onRemoteThrowOptions;
    public event Action<int, string> OnEmoticon;
    public event Action<int, bool, int, int> OnPlayerValue;
    public Action<int, byte, byte, bool[], bool> onPinStates;
    public Action<byte, int, long> onGameFinished;
    public Action<int> onTurnChanged;
    public Action<int> onReply;
    public Action<bool, int> onMatchQueued;
    public Action<int> onResultReady;
    public Action onResultClosed;
    public Action<bool, int, byte, int, int, byte> onSlotResult;
    public event Action OnTimerRestarted;
    // A friend's invitation to a match: key, id, display name, social id, grade, stage, seconds it
    // stays valid, challenge number, whether the match needs a server move, host address and port.
    public event Action<string, int, string, string, string, int, int, int, bool, string, int> OnChallengeReceived;
    public Action<bool, int> onChallengeSent;
    public Action<bool, int> onChallengeAccepted;
    public Action<RouletteResultType, CReward> onRouletteResult;
    public Action<List<CSearchPlayerInfo>> onSearchResult;
    public Action<Dictionary<int, int>> onPlayerValueTable;
    public Action<bool, int> onStageResult;
    public event Action<int, int, int, int> OnRewardGranted;
    public Action<bool> onMessage4028;

    // The stub's handlers for the messages whose bodies are here; the others keep the stub's
    // default, which reports them as not handled.
    void BindHandlers()
    {
        stub.Handle4001 = OnMessage4001;
        stub.Handle4002 = OnMessage4002;
        stub.Handle4003 = OnMessage4003;
        stub.Handle4004 = OnMessage4004;
        stub.Handle4005 = OnMessage4005;
        stub.Handle4006 = OnMessage4006;
        stub.Handle4007 = OnMessage4007;
        stub.Handle4008 = OnMessage4008;
        stub.Handle4009 = OnMessage4009;
        stub.Handle4010 = OnMessage4010;
        stub.Handle4011 = OnMessage4011;
        stub.Handle4012 = OnMessage4012;
        stub.Handle4013 = OnMessage4013;
        stub.Handle4014 = OnMessage4014;
        stub.Handle4015 = OnMessage4015;
        stub.Handle4016 = OnMessage4016;
        stub.Handle4017 = OnMessage4017;
        stub.Handle4018 = OnMessage4018;
        stub.Handle4019 = OnMessage4019;
        stub.Handle4020 = OnMessage4020;
        stub.Handle4021 = OnMessage4021;
        stub.Handle4022 = OnMessage4022;
        stub.Handle4025 = OnMessage4025;
        stub.Handle4023 = (remote, context, ignored) => true;
        stub.Handle4024 = (remote, context, ignored) => true;
        stub.Handle4028 = OnMessage4028;
        stub.Handle4029 = OnMessage4029;
        stub.Handle4030 = OnMessage4030;
        stub.Handle4031 = OnMessage4031;
        stub.Handle4032 = OnMessage4032;
        stub.Handle4033 = OnMessage4033;
        stub.Handle4034 = OnMessage4034;
        stub.Handle4035 = OnMessage4035;
        stub.Handle4036 = OnMessage4036;
        stub.Handle4037 = (remote, context, key, done, ignored) => SetFriendState(key, done, true, true);
        stub.Handle4038 = (remote, context, key, done, ignored) => SetFriendState(key, done, true, false);
        stub.Handle4039 = (remote, context, key, done, ignored) => SetFriendState(key, done, false, true);
        stub.Handle4040 = (remote, context, key, done, ignored) => SetFriendState(key, done, false, false);
        stub.Handle4041 = OnMessage4041;
        stub.Handle4042 = OnMessage4042;
        stub.Handle4043 = OnMessage4043;
        stub.Handle4044 = OnMessage4044;
        stub.Handle4045 = OnMessage4045;
        stub.Handle4046 = OnMessage4046;
        stub.Handle4047 = (remote, context, ignored) =>
        {
            MatchInvite.GetInstance().DismissIncoming();
            Debug.Log("match invite: the server withdrew the received challenge");
            return true;
        };
        stub.Handle4048 = OnMessage4048;
        stub.Handle4049 = OnMessage4049;
        stub.Handle4050 = OnMessage4050;
        stub.Handle4051 = OnMessage4051;
        stub.Handle4052 = OnMessage4052;
        stub.Handle4053 = OnMessage4053;
        stub.Handle4054 = OnMessage4054;
        stub.Handle4055 = OnMessage4055;
        stub.Handle4056 = OnMessage4056;
        stub.Handle4057 = OnMessage4057;
        stub.Handle4058 = OnMessage4058;
        stub.Handle4059 = OnMessage4059;
        stub.Handle4060 = OnMessage4060;
        stub.Handle4061 = OnMessage4061;
        stub.Handle4062 = OnMessage4062;
        stub.Handle4063 = OnMessage4063;
        stub.Handle4064 = OnMessage4064;
        stub.Handle4065 = OnMessage4065;
        stub.Handle4066 = OnMessage4066;
        stub.Handle4067 = OnMessage4067;
        stub.Handle4068 = OnMessage4068;
    }

    // ---- login and account ----

    bool OnMessage4001(HostID remote, RmiContext context, bool success, CActorInfo actor, List<CAchievementInProgress> achievements, DateTime serverTime)
    {
        if (!success)
        {
            Disconnect();
            return true;
        }
        AwaitReply("friend list (4033)", 4033);
        serverTimeOffset = serverTime - DateTime.Now;
        PlayerData.GetInstance().gradeName = actor.profileText;
        // The items in progress (the achievements' rows) replace what the inventory held.
        var ids = new int[achievements.Count];
        var amounts = new int[achievements.Count];
        for (int i = 0; i < achievements.Count; ++i)
        {
            ids[i] = achievements[i].id;
            amounts[i] = achievements[i].amount;
        }
        AchievementProgress.GetInstance().SetInProgress(ids, amounts);
        FriendManager.GetInstance().Refresh();
        return true;
    }

    bool OnMessage4018(HostID remote, RmiContext context, long chips)
    {
        if (InRange(4018, "chips", chips, 0, MaxAmount))
            PlayerData.GetInstance().SetMoney(chips);
        return true;
    }

    bool OnMessage4019(HostID remote, RmiContext context, long balance)
    {
        if (InRange(4019, "balance", balance, 0, MaxAmount))
            PlayerData.GetInstance().currency0 = balance;
        return true;
    }

    bool OnMessage4020(HostID remote, RmiContext context, int levelExp, int ignored)
    {
        PlayerData.GetInstance().levelExp = levelExp;
        return true;
    }

    bool OnMessage4021(HostID remote, RmiContext context, int level)
    {
        PlayerData player = PlayerData.GetInstance();
        player.SetLevel(level);
        if (player.socialLinked)
            WebRequestHelper.GetInstance().RequestUserProfile(2);
        return true;
    }

    // The value the web login's ninth field fills.
    bool OnMessage4022(HostID remote, RmiContext context, int value)
    {
        PlayerData.GetInstance().auxValue = value;
        return true;
    }

    bool OnMessage4061(HostID remote, RmiContext context, int key, short value)
    {
        PlayerData.GetInstance().SetIntValue((CommonDefine.InGameItem)key, value);
        return true;
    }

    // The players on each stage (the answer to 3013); stages the table lacks are skipped.
    bool OnMessage4025(HostID remote, RmiContext context, Dictionary<int, int> counts)
    {
        if (counts == null)
            return true;
        foreach (KeyValuePair<int, int> entry in counts)
            StageInfoManager.GetInstance().SetStageServerValue(entry.Key, entry.Value);
        Debug.Log("server: the player counts of " + counts.Count + " stages");
        return true;
    }

    // The server's word that an item of the inventory (an achievement in progress) is complete.
    bool OnMessage4032(HostID remote, RmiContext context, int itemId)
    {
        AchievementProgress.GetInstance().Complete(itemId);
        return true;
    }

    bool OnMessage4062(HostID remote, RmiContext context, string firstText, string secondText)
    {
        PopupController.GetInstance().ShowMessageWithTexts(firstText, secondText, null);
        return true;
    }

    bool OnMessage4059(HostID remote, RmiContext context, int stageKey, int ignored, int value)
    {
        StageSelection.GetInstance().SetStageRecord(stageKey, value);
        return true;
    }

    bool OnMessage4068(HostID remote, RmiContext context, int ignored, int value, bool done)
    {
        MissionManager missions = MissionManager.GetInstance();
        if (missions != null)
            missions.OnProgress(value, done);
        return true;
    }

    // A reward without an amount takes its kind and amount from the ball table's substitute for
    // the id, and is then credited under id 4, as the server has always meant it; one the table
    // does not know is skipped (false). Kind 3 counts the amount under the id, kind 4 gives the ball.
    static bool CreditReward(ref byte kind, ref int id, ref int amount)
    {
        if (amount == 0)
        {
            BallSubstituteInfo entry = BallInfoManager.GetInstance().GetSubstitute(id);
            if (entry == null)
            {
                Debug.LogWarning("ServerConnectionManager: a reward of id " + id + " without an amount has no table entry and is skipped");
                return false;
            }
            kind = (byte)entry.goodsKind;
            amount = entry.amount;
            id = 4;
        }
        if (kind == 3)
            PlayerData.GetInstance().AddItemCount((CommonDefine.InGameItem)id, amount);
        else if (kind == 4)
        {
            PlayerEquipment equipment = PlayerEquipment.GetInstance();
            if (!equipment.HasBall(id))
                equipment.AddBall(id);
        }
        return true;
    }

    bool OnMessage4031(HostID remote, RmiContext context, bool done, int ignored, byte rewardType, byte kind, int id, int amount)
    {
        if (!done)
            return false;
        bool credited = CreditReward(ref kind, ref id, ref amount);
        AccountRewardManager.GetInstance().CountReceived((CommonDefine.RewardType)rewardType);
        GameConfig config = GameConfig.GetInstance();
        if (credited && (config.RewardsEnabled || (config.ExtraRewardsEnabled && (rewardType == 11 || rewardType == 12))))
            PopupController.GetInstance().ShowReward(kind, amount, id);
        if (OnRewardGranted != null)
            OnRewardGranted(rewardType, kind, id, amount);
        return true;
    }

    bool OnMessage4053(HostID remote, RmiContext context, bool done, int ignored, byte rewardType, byte kind, int id, int amount, int value)
    {
        if (!done)
            return true;
        bool credited = CreditReward(ref kind, ref id, ref amount);
        AccountRewardManager.GetInstance().SetReceived((CommonDefine.RewardType)rewardType, value);
        if (credited && GameConfig.GetInstance().RewardsEnabled)
            PopupController.GetInstance().ShowReward(kind, amount, id);
        return true;
    }

    bool OnMessage4030(HostID remote, RmiContext context, bool done, int ignored)
    {
        if (!done)
            return false;
        PlayerData.GetInstance().SetTimerEnd(GameConfig.GetInstance().timerSeconds);
        if (OnTimerRestarted != null)
            OnTimerRestarted();
        return true;
    }

    // The friend list completes the login; a key named twice keeps its first entry.
    bool OnMessage4033(HostID remote, RmiContext context, List<CFriendInfo> friends)
    {
        FriendManager manager = FriendManager.GetInstance();
        manager.Clear();
        foreach (CFriendInfo friend in friends)
            manager.AddFriend(new SocialFriend(friend.friendKey, friend.friendText1, friend.friendText2, friend.friendFlag1 == 1,
                                               friend.friendFlag2 == 1, friend.friendNumber, friend.friendTime.Ticks));
        manager.refreshDone = true;
        RefreshShownInvitations();
        SetState(ServerConnectionState.LoggedIn);
        return true;
    }

    // Everyone the server names is present; the keys are grouped by their state.
    bool OnMessage4034(HostID remote, RmiContext context, Dictionary<string, int> states)
    {
        FriendManager manager = FriendManager.GetInstance();
        manager.ClearPresenceGroups();
        foreach (KeyValuePair<string, int> entry in states)
        {
            manager.SetPresence(entry.Key, true);
            manager.AddToPresenceGroup(entry.Value, entry.Key);
        }
        RefreshShownInvitations();
        friendListTime = Time.realtimeSinceStartup;
        return true;
    }

    bool OnMessage4035(HostID remote, RmiContext context, string key, byte present)
    {
        FriendManager.GetInstance().SetPresence(key, present == 1);
        SocialFriend friend = FriendManager.GetInstance().FindFriend(key ?? "");
        InvitePopup popup = InvitePopup.GetInstance();
        if (friend != null && present == 1 && popup != null)
            popup.ShowFriendNotice(friend);
        return true;
    }

    static void RefreshShownInvitations()
    {
        InvitePopup popup = InvitePopup.GetInstance();
        if (popup != null && popup.IsShown())
            popup.RefreshEntries();
    }

    // The first state (asked) takes the friend's row off the invitation screen; the second
    // (installed) redraws the row.
    static bool SetFriendState(string key, bool done, bool first, bool value)
    {
        if (!done)
            return true;
        key = key ?? "";
        SocialFriend friend = FriendManager.GetInstance().FindFriend(key);
        InvitePopup popup = InvitePopup.GetInstance();
        if (first)
        {
            if (friend != null)
                friend.invited = value;
            if (popup != null)
            {
                popup.RemoveEntry(key);
                if (value)
                    RefreshShownInvitations();
            }
            return true;
        }
        if (friend == null)
            return true;
        friend.installed = value;
        if (popup != null)
            popup.SetEntry(FriendManager.ToEntry(friend, false), !value);
        return true;
    }

    // The port is kept to its low 16 bits; the move waits for CarryOutPendingMove.
    bool OnMessage4057(HostID remote, RmiContext context, string address, int port)
    {
        moveAddress = address;
        movePort = unchecked((ushort)port);
        movePending = true;
        return true;
    }

    // ---- match flow ----

    bool Queued(bool accepted, int value, Action<bool, int> slot)
    {
        matchState = accepted ? MatchSyncState.SyncQueued : MatchSyncState.SyncNone;
        if (accepted && stageRequested && slot == onMatchQueued)
            AwaitReply("stage's opponent record (4004)", 4004, 4006, 4007, 4008);
        if (slot != null)
            slot(accepted, value);
        return true;
    }

    bool OnMessage4003(HostID remote, RmiContext context, bool accepted, int value) { return Queued(accepted, value, onMatchQueued); }
    bool OnMessage4042(HostID remote, RmiContext context, CUserMatchingInfo challenge)
    {
        Action<string, int, string, string, string, int, int, int, bool, string, int> handlers = OnChallengeReceived;
        if (handlers != null)
            handlers(challenge.userKey, challenge.userId, challenge.displayName, challenge.socialId, challenge.gradeName,
                     challenge.stageId, challenge.validSeconds, challenge.challengeNumber, challenge.moveServer,
                     challenge.hostAddress, challenge.hostPort);
        return true;
    }

    bool OnMessage4041(HostID remote, RmiContext context, bool accepted, int value) { return Queued(accepted, value, onChallengeSent); }
    bool OnMessage4043(HostID remote, RmiContext context, bool accepted, int value) { return Queued(accepted, value, onChallengeAccepted); }

    bool Abort()
    {
        matchState = MatchSyncState.SyncNone;
        return true;
    }

    bool OnMessage4006(HostID remote, RmiContext context) { return Abort(); }
    bool OnMessage4007(HostID remote, RmiContext context) { return Abort(); }
    bool OnMessage4044(HostID remote, RmiContext context, bool value1, int value2) { return Abort(); }
    bool OnMessage4045(HostID remote, RmiContext context) { return Abort(); }
    bool OnMessage4046(HostID remote, RmiContext context, string text) { return Abort(); }

    // The opponent found: the lane's players are the opponent (a remote player, never a
    // recording: the server replays a recorded one as it would relay a live one) and the local
    // player, the game's question boxes and the pending item value.
    bool OnMessage4004(HostID remote, RmiContext context, CActorInfo_Opponent opponent, CEquipBallInfo ball, int slotsValue,
                       List<int> slots, Dictionary<byte, int> hurdles, Dictionary<byte, int> boxes, int mission, int itemValue)
    {
        matchState = MatchSyncState.SyncOpponentFound;
        TurnController turns = TurnController.Instance;
        if (turns != null)
        {
            if (opponent.userId != PlayerData.GetInstance().userId)
                turns.AddOrUpdatePlayer(false, opponent.loginId, opponent.userId, opponent.playerValue1, (int)opponent.experience,
                                        opponent.nameText, opponent.recordTotal, opponent.profileText, ball.ballId,
                                        opponent.pinSetId, opponent.winCount, opponent.gameCount, opponent.recordValue1,
                                        opponent.recordValue2, opponent.recordTotal, opponent.isSocialLinked,
                                        opponent.socialId, opponent.opponentFlag != 0, opponent.rankingPosition,
                                        opponent.rankingScore);
            MatchReadyPhase.RegisterLocalPlayer(turns);
        }
        else
        {
            Debug.LogWarning("Opponent " + opponent.userId + " found without the scene's turn controller: not on the lane");
        }
        AchievementProgress.GetInstance().SetFeatured(slotsValue, slots);
        if (QuestionBoxController.Instance != null)
            QuestionBoxController.Instance.SetBoxes(boxes);
        var frameHurdles = new Dictionary<int, int>();
        if (hurdles != null)
        {
            foreach (KeyValuePair<byte, int> frame in hurdles)
                frameHurdles[frame.Key] = frame.Value;
        }
        HurdleManager.GetInstance().SetFrameHurdles(frameHurdles);
        MissionManager missions = MissionManager.GetInstance();
        if (missions != null)
            missions.SetCurrentMission(mission);
        InGameItemController items = InGameItemController.GetInstance();
        if (items != null)
            items.SetPendingValue(itemValue);
        return true;
    }

    // A player's ball or pin set changed, or the local player bought one (its money follows).
    bool OnMessage4048(HostID remote, RmiContext context, int playerId, bool accepted, int ignored, CEquipBallInfo ball)
    {
        if (!accepted)
            return true;
        if (TurnController.Instance != null)
            TurnController.Instance.SetBallId(playerId, ball.ballId);
        if (playerId == PlayerData.GetInstance().userId)
            PlayerEquipment.GetInstance().EquipBall(ball.ballId);
        return true;
    }

    bool OnMessage4066(HostID remote, RmiContext context, int playerId, bool accepted, int ignored, int pinSetId)
    {
        if (!accepted)
            return true;
        if (TurnController.Instance != null)
            TurnController.Instance.SetPinSet(playerId, pinSetId);
        if (playerId == PlayerData.GetInstance().userId)
            PlayerEquipment.GetInstance().EquipPin(pinSetId);
        return true;
    }

    bool OnMessage4060(HostID remote, RmiContext context, bool accepted, int ignored, int ballId)
    {
        if (accepted)
        {
            PlayerEquipment.GetInstance().AddBall(ballId);
            CopyLocalMoney();
        }
        return true;
    }

    bool OnMessage4067(HostID remote, RmiContext context, bool accepted, int ignored, int pinSetId)
    {
        if (accepted)
        {
            PlayerEquipment.GetInstance().AddPin(pinSetId);
            CopyLocalMoney();
        }
        return true;
    }

    static void CopyLocalMoney()
    {
        PlayerData player = PlayerData.GetInstance();
        if (TurnController.Instance != null)
            TurnController.Instance.SetPlayerExp(player.userId, player.money);
    }

    // The bonus in double precision: a float would lose values above 2^24.
    public static long StartBonus(long value, float multiplier)
    {
        return (long)Math.Truncate((double)value * multiplier + (double)0.1f);
    }

    bool OnMessage4005(HostID remote, RmiContext context, ulong ignored, byte localFirst, long fee, long value)
    {
        if (matchState == MatchSyncState.SyncNone)
            return true;
        // A start whose fee cannot be settled is a server the game cannot follow.
        if (!InRange(4005, "fee", fee, 0, MaxAmount) || !InRange(4005, "value", value, 0, MaxAmount))
        {
            Disconnect();
            return true;
        }
        long bonus = StartBonus(value, StageSelection.GetInstance().multiplier);
        InGameItemController items = InGameItemController.GetInstance();
        if (items != null)
            items.SetItemValues(fee, value, bonus);
        else
            Debug.LogWarning("Game start without the scene's in-game item controller: its values " + fee + ", " + value + ", " + bonus + " are not kept");
        // Every registered player gets a new sheet; the first thrower is the local player when asked.
        if (TurnController.Instance != null)
            TurnController.Instance.StartGame(localFirst != 0, fee);
        else
            Debug.LogWarning("Game start without the scene's turn controller: nobody gets a score sheet");
        matchState = MatchSyncState.SyncStarted;
        return true;
    }

    // The opponent left the match.
    bool OnMessage4008(HostID remote, RmiContext context)
    {
        if (TurnController.Instance != null)
            TurnController.Instance.RemoveRemotePlayers();
        return Abort();
    }

    bool OnMessage4009(HostID remote, RmiContext context, int playerId)
    {
        if (TurnController.Instance != null)
            TurnController.Instance.FlagRoll(playerId);
        PlayLogRecorder.GetInstance().FlagThrow(playerId);
        return true;
    }

    // A player's answer on the result screen (rematch or not).
    bool OnMessage4010(HostID remote, RmiContext context, int playerId, bool ignored, int value, bool answer)
    {
        if (TurnController.Instance != null)
            TurnController.Instance.SetReply(playerId, answer);
        if (onReply != null)
            onReply(playerId);
        return true;
    }

    public void AddItemEventListener(Action<int, bool, int, int> listener) { OnPlayerValue += listener; }
    public void RemoveItemEventListener(Action<int, bool, int, int> listener) { OnPlayerValue -= listener; }

    bool OnMessage4011(HostID remote, RmiContext context)
    {
        if (onResultClosed != null)
            onResultClosed();
        return true;
    }

    // Counted only while a card or result screen shows emoticons: outside a game nobody does.
    bool OnMessage4002(HostID remote, RmiContext context, int playerId, string emoticon)
    {
        if (OnEmoticon == null)
            return true;
        OnEmoticon(playerId, emoticon);
        if (TurnController.Instance != null)
            TurnController.Instance.IncrementNoticeCount(playerId);
        return true;
    }

    // The answer to a friend request (3026): the server notice with the player's name, from the
    // running game's entry during a match or on its result screen, and the handler the sending
    // screen left pending. The flag and the second number are not used.
    bool OnMessage4036(HostID remote, RmiContext context, int playerId, bool ignored, int ignoredValue)
    {
        // Outside a match the screen that sent the request left the name with the popup controller.
        string name = PopupController.GetInstance().noticeName ?? "";
        PhaseManager phases = PhaseManager.GetInstance();
        int phase = phases != null ? phases.GetCurrentPhase() : -1;
        if (phase == (int)CommonDefine.Phase.MatchPlay || phase == (int)CommonDefine.Phase.MatchResult)
        {
            GameSession entry = TurnController.Instance != null ? TurnController.Instance.FindById(playerId) : null;
            name = entry != null ? entry.DisplayName ?? "" : "";
        }
        PopupController.GetInstance().ShowMessageWithPendingHandler(name, playerId);
        return true;
    }

    bool OnMessage4012(HostID remote, RmiContext context, int ignored, bool flag, int playerId, int result, int value)
    {
        if (OnPlayerValue != null)
            OnPlayerValue(playerId, flag, result, value);
        return true;
    }

    bool OnMessage4016(HostID remote, RmiContext context, int playerId)
    {
        if (onTurnChanged != null)
            onTurnChanged(playerId);
        return true;
    }

    bool OnMessage4017(HostID remote, RmiContext context, byte value1, int value2, long value3)
    {
        // The game ends all the same: only the stake is not taken.
        if (!InRange(4017, "stake", value3, 0, MaxAmount))
            value3 = 0;
        if (onGameFinished != null)
            onGameFinished(value1, value2, value3);
        if (matchState != MatchSyncState.SyncNone)
            matchState = MatchSyncState.SyncFinished;
        return true;
    }

    bool OnMessage4064(HostID remote, RmiContext context, Dictionary<int, int> table)
    {
        if (onPlayerValueTable != null)
            onPlayerValueTable(table);
        return true;
    }

    bool OnMessage4065(HostID remote, RmiContext context, bool value1, int value2)
    {
        if (onStageResult != null)
            onStageResult(value1, value2);
        PopupController.GetInstance().ClosePopup();
        return true;
    }

    // ---- match relay ----

    bool OnMessage4013(HostID remote, RmiContext context, int playerId, short tick, CBowlingVector sample)
    {
        if (onRemoteBallSample != null)
            onRemoteBallSample(playerId, tick, sample.Position, sample.Rotation);
        return true;
    }

    static void Split(List<CBowlingVector> samples, out List<Vector3> positions, out List<Quaternion> rotations)
    {
        positions = new List<Vector3>(samples.Count);
        rotations = new List<Quaternion>(samples.Count);
        foreach (CBowlingVector sample in samples)
        {
            positions.Add(sample.Position);
            rotations.Add(sample.Rotation);
        }
    }

    bool OnMessage4014(HostID remote, RmiContext context, int playerId, short tick, List<CBowlingVector> samples)
    {
        List<Vector3> positions;
        List<Quaternion> rotations;
        Split(samples, out positions, out rotations);
        if (onRemotePinSamples != null)
            onRemotePinSamples(playerId, tick, positions, rotations);
        return true;
    }

    bool OnMessage4054(HostID remote, RmiContext context, int playerId, short hundredths, CNewBowlingVector sample)
    {
        if (onRemoteBallPosition != null)
            onRemoteBallPosition(playerId, hundredths / 100f, sample.Position);
        return true;
    }

    bool OnMessage4055(HostID remote, RmiContext context, int playerId, short hundredths, List<CBowlingVector> samples)
    {
        List<Vector3> positions;
        List<Quaternion> rotations;
        Split(samples, out positions, out rotations);
        if (onRemotePinPositions != null)
            onRemotePinPositions(playerId, hundredths / 100f, positions, rotations);
        return true;
    }

    bool OnMessage4056(HostID remote, RmiContext context, int value1, bool value2, string text1, string text2)
    {
        if (onRemoteThrowOptions != null)
            onRemoteThrowOptions(value1, value2, text1, text2);
        return true;
    }

    bool OnMessage4015(HostID remote, RmiContext context, int playerId, byte ignored, byte second, byte third, List<bool> pins, bool flag)
    {
        if (onPinStates != null)
            onPinStates(playerId, second, third, pins.ToArray(), flag);
        return true;
    }

    // ---- rankings and other messages ----

    bool OnMessage4049(HostID remote, RmiContext context, RankingSeasonInfo season)
    {
        RankManager.GetInstance().SetSeasonInfo(season);
        return true;
    }

    bool OnMessage4050(HostID remote, RmiContext context, CRankingInfo info)
    {
        RankManager.GetInstance().SetRankingInfo(info);
        return true;
    }

    bool OnMessage4051(HostID remote, RmiContext context, RankingType rankingType, RankingListResultType result,
                       RankingListType listType, List<CRankingUserData> page)
    {
        RankManager.GetInstance().StoreRankingList(result, rankingType, listType, page);
        return true;
    }

    bool OnMessage4052(HostID remote, RmiContext context, CRankingUserHistory history)
    {
        RankManager.GetInstance().SetHistory(history);
        return true;
    }

    bool OnMessage4028(HostID remote, RmiContext context, bool value)
    {
        if (onMessage4028 != null)
            onMessage4028(value);
        return true;
    }

    bool OnMessage4029(HostID remote, RmiContext context, bool a, int b, byte c, int d, int e, byte f)
    {
        if (onSlotResult != null)
            onSlotResult(a, b, c, d, e, f);
        return true;
    }

    bool OnMessage4058(HostID remote, RmiContext context, RouletteResultType result, CReward reward)
    {
        if (onRouletteResult != null)
            onRouletteResult(result, reward);
        return true;
    }

    bool OnMessage4063(HostID remote, RmiContext context, List<CSearchPlayerInfo> players)
    {
        if (onSearchResult != null)
            onSearchResult(players);
        return true;
    }
}
