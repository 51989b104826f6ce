using System.Collections.Generic;
using KorvaEngine;
using KorvaNet;
using VMNetworkFrameworkCS;

// One method per request; none checks the connection: what the keeper's gate refuses with no
// connection at all is lost (the proxy logs it).
public partial class ServerConnectionManager
{
    static int UserId { get { return PlayerData.GetInstance().userId; } }
    static RmiContext Context { get { return ServerProxy.RequestContext; } }
    static bool RewardsEnabled { get { return GameConfig.GetInstance().rewardSwitch; } }

    // The records' requests say when they find no connection (their callers' tests read it).
    bool Offline(int number, string arguments)
    {
        if (IsConnected())
            return false;
        Debug.Log("Game-server request " + number + " (" + arguments + ") not sent: no game-server connection");
        return true;
    }

    public void Request3001()
    {
        PlayerData player = PlayerData.GetInstance();
        SetState(ServerConnectionState.LoggingIn);
        proxy.Send3001(HostID.Server, Context, player.loginId, player.sessionCode);
    }

    // Play mode 2 is a stage game (kind 1), 4 a friend match (kind 2), others a random match.
    public void Request3003(int playMode, int stageId, bool repeat)
    {
        matchState = MatchSyncState.SyncNone;
        byte kind = playMode == 2 ? (byte)1 : playMode == 4 ? (byte)2 : (byte)0;
        proxy.Send3003(HostID.Server, Context, kind, stageId, repeat, videoBonusFlag);
        // A stage is answered at once; a match's opponent may take the server long to find.
        stageRequested = playMode == 2;
        AwaitReply("answer to the game request (4003)", 4003, 4006, 4007);
    }

    public void Request3004() { matchState = MatchSyncState.SyncNone; proxy.Send3004(HostID.Server, Context, UserId); }
    public void Request3005() { matchState = MatchSyncState.SyncNone; proxy.Send3005(HostID.Server, Context, UserId); }
    public void Request3006() { proxy.Send3006(HostID.Server, Context, UserId); }
    void Request3007() { proxy.Send3007(HostID.Server, Context, UserId, videoBonusFlag); }
    public void Request3008(int itemId, bool buy) { proxy.Send3008(HostID.Server, Context, UserId, itemId, buy); }

    public void Request3009(short tick, Transform body)
    {
        proxy.Send3009(HostID.Server, Context, UserId, tick, MakeThrowSample(body));
    }

    public void Request3010(short tick, List<Transform> bodies)
    {
        proxy.Send3010(HostID.Server, Context, UserId, tick, ThrowSamples(bodies));
    }

    public void Request3011(byte first, byte second, byte third, List<bool> pins, bool flag)
    {
        proxy.Send3011(HostID.Server, Context, UserId, first, second, third, new List<bool>(pins), flag);
    }

    public void Request3012(string text) { proxy.Send3012(HostID.Server, Context, UserId, text); }
    public void Request3013() { proxy.Send3013(HostID.Server, Context); }
    public void Request3015(string text) { proxy.Send3015(HostID.Server, Context, text); }

    // Each value is cut to its low 8 bits.
    public void Request3016(int[] values)
    {
        var bytes = new List<byte>(values.Length);
        var texts = new string[values.Length];
        for (int i = 0; i < values.Length; ++i)
        {
            bytes.Add(unchecked((byte)values[i]));
            texts[i] = values[i].ToString(System.Globalization.CultureInfo.InvariantCulture);
        }
        if (!Offline(3016, string.Join(",", texts)))
            proxy.Send3016(HostID.Server, Context, bytes);
    }

    public void Request3017(byte option) { proxy.Send3017(HostID.Server, Context, option); }
    public void Request3018(byte option) { proxy.Send3018(HostID.Server, Context, option); }
    public void Request3019(List<string> socialIds)
    {
        if (!Offline(3019, string.Join(",", socialIds.ToArray())))
            proxy.Send3019(HostID.Server, Context, socialIds);
    }
    public void Request3020()
    {
        if (RewardsEnabled && !Offline(3020, ""))
            proxy.Send3020(HostID.Server, Context);
    }
    public void Request3021(string socialId, string socialName)
    {
        if (!Offline(3021, socialId + ", " + socialName))
            proxy.Send3021(HostID.Server, Context, socialId, socialName);
    }
    public void Request3022() { if (RewardsEnabled) proxy.Send3022(HostID.Server, Context); }
    public void Request3023() { if (RewardsEnabled) proxy.Send3023(HostID.Server, Context); }
    public void Request3024(int noticeKind)
    {
        if (!Offline(3024, noticeKind.ToString(System.Globalization.CultureInfo.InvariantCulture)))
            proxy.Send3024(HostID.Server, Context, unchecked((byte)noticeKind));
    }

    public void Request3025(List<string> friendIds)
    {
        if (!Offline(3025, string.Join(",", friendIds.ToArray())))
            proxy.Send3025(HostID.Server, Context, friendIds);
    }
    public void Request3026(int otherUserId) { proxy.Send3026(HostID.Server, Context, otherUserId); }
    public void Request3027(string friendKey, int friendNumber)
    {
        if (!Offline(3027, friendKey + "," + friendNumber.ToString(System.Globalization.CultureInfo.InvariantCulture)))
            proxy.Send3027(HostID.Server, Context, friendKey, friendNumber);
    }

    public void Request3028(string friendKey, int friendNumber)
    {
        if (!Offline(3028, friendKey + "," + friendNumber.ToString(System.Globalization.CultureInfo.InvariantCulture)))
            proxy.Send3028(HostID.Server, Context, friendKey, friendNumber);
    }
    public void Request3029(string friendKey) { proxy.Send3029(HostID.Server, Context, friendKey); }
    public void Request3030(string friendKey) { proxy.Send3030(HostID.Server, Context, friendKey); }

    public void Request3031(string userKey, int value1, int value2, bool isFriend)
    {
        matchState = MatchSyncState.SyncNone;
        proxy.Send3031(HostID.Server, Context, userKey, value1, value2, isFriend);
    }

    public void Request3032(string userKey, int value)
    {
        matchState = MatchSyncState.SyncNone;
        proxy.Send3032(HostID.Server, Context, userKey, value);
    }

    public void Request3033(string inviterKey, int value) { proxy.Send3033(HostID.Server, Context, inviterKey, value); }

    public void Request3034(string inviterKey, int challengeNumber, int stageId)
    {
        var invariant = System.Globalization.CultureInfo.InvariantCulture;
        if (!Offline(3034, inviterKey + "," + challengeNumber.ToString(invariant) + "," + stageId.ToString(invariant)))
            proxy.Send3034(HostID.Server, Context, inviterKey, challengeNumber, stageId);
    }

    public void Request3035() { if (RewardsEnabled) proxy.Send3035(HostID.Server, Context); }
    public void Request3036(bool paused) { proxy.Send3036(HostID.Server, Context, paused ? (byte)1 : (byte)0); }
    public void Request3037() { proxy.Send3037(HostID.Server, Context); }
    public void Request3038(int userId, int ballId)
    {
        if (!Offline(3038, userId.ToString(System.Globalization.CultureInfo.InvariantCulture) + "," +
                           ballId.ToString(System.Globalization.CultureInfo.InvariantCulture)))
            proxy.Send3038(HostID.Server, Context, userId, ballId);
    }
    public void Request3039() { proxy.Send3039(HostID.Server, Context); }

    public void Request3040(RankingType type, RankingListType listType, int value1, int value2)
    {
        var invariant = System.Globalization.CultureInfo.InvariantCulture;
        if (!Offline(3040, ((int)type).ToString(invariant) + "," + ((int)listType).ToString(invariant) + "," +
                           value1.ToString(invariant) + "," + value2.ToString(invariant)))
            proxy.Send3040(HostID.Server, Context, type, listType, value1, value2);
    }

    public void Request3041(byte value) { proxy.Send3041(HostID.Server, Context, value); }
    public void Request3042() { proxy.Send3042(HostID.Server, Context); }

    public void Request3043(float elapsedSeconds, Transform ball)
    {
        proxy.Send3043(HostID.Server, Context, UserId, BowlingSampleCoding.Hundredths(elapsedSeconds), MakePositionSample(ball));
    }

    // An empty list sends nothing.
    public void Request3044(float elapsedSeconds, List<Transform> pins)
    {
        if (pins.Count == 0)
            return;
        proxy.Send3044(HostID.Server, Context, UserId, BowlingSampleCoding.Hundredths(elapsedSeconds), ThrowSamples(pins));
    }

    List<CBowlingVector> ThrowSamples(List<Transform> bodies)
    {
        var samples = new List<CBowlingVector>(bodies.Count);
        foreach (Transform body in bodies)
            samples.Add(CBowlingVector.FromPose(body.position, body.rotation.eulerAngles));
        return samples;
    }

    public void Request3045()
    {
        if (!Offline(3045, ""))
            proxy.Send3045(HostID.Server, Context);
    }
    public void Request3046(int ballId)
    {
        if (!Offline(3046, ballId.ToString(System.Globalization.CultureInfo.InvariantCulture)))
            proxy.Send3046(HostID.Server, Context, ballId);
    }
    public void Request3047(int boxId) { proxy.Send3047(HostID.Server, Context, boxId); }
    public void Request3048() { proxy.Send3048(HostID.Server, Context); }
    public void Request3049(string name) { proxy.Send3049(HostID.Server, Context, name); }
    public void Request3050(List<int> values) { proxy.Send3050(HostID.Server, Context, values); }

    public void Request3051()
    {
        PopupController.GetInstance().ShowPopupB();
        proxy.Send3051(HostID.Server, Context);
    }

    public void Request3052() { proxy.Send3052(HostID.Server, Context); }
    public void Request3053(int userId, int pinSetId)
    {
        if (!Offline(3053, userId.ToString(System.Globalization.CultureInfo.InvariantCulture) + "," +
                           pinSetId.ToString(System.Globalization.CultureInfo.InvariantCulture)))
            proxy.Send3053(HostID.Server, Context, userId, pinSetId);
    }
    public void Request3054(int pinSetId)
    {
        if (!Offline(3054, pinSetId.ToString(System.Globalization.CultureInfo.InvariantCulture)))
            proxy.Send3054(HostID.Server, Context, pinSetId);
    }
    public void Request3055(string socialId) { proxy.Send3055(HostID.Server, Context, socialId); }
    public void Request3056(byte settingKind, string value)
    {
        if (!Offline(3056, settingKind + ", " + value))
            proxy.Send3056(HostID.Server, Context, settingKind, value);
    }
}
