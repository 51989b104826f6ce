using System;
using System.Collections.Generic;
using KorvaEngine;

// Both halves of showing one throw on both devices. Sending: samples the local ball and pins
// while the physics moves them, sends them to the game server (3043, 3044) unless every opponent
// is a recording, and hands every sample to the play log. Receiving: feeds the relayed samples
// (4013, 4014, 4054, 4055) and recorded throws (4056) to the replayers on the ball and the pins.
// Only the current thrower's samples are taken, and only while receiving: a late sample of an
// earlier throw, or one of another player, would drag the bodies off the throw being shown.
public class ThrowSynchronizer : MonoBehaviour
{
    // Two positions closer than this (squared) count as one.
    const float RestingCheck = 0.01f;
    const float AirborneInterval = 0.1f;
    const float RollingInterval = 0.2f;
    const float PinInterval = 0.2f;
    // A recorded throw's Base64 text longer than this is not decoded: its archive would be past
    // what the play log reads anyway.
    const int MaxRecordedTextLength = (PlayLogRecorder.MaxStreamBytes / 3 + 1) * 4;

    public Ball ball;
    public BodySamplePlayer ballPlayer;
    public BodySamplePlayer[] pinPlayers = new BodySamplePlayer[0];
    byte[] recordedBallData;
    byte[] recordedPinData;
    Transform ballTransform;
    List<Transform> pinTransforms = new List<Transform>();
    List<Vector3> lastPinPositions;
    float sendStartTime;
    float nextBallSendTime;
    float nextPinSendTime;
    bool sending;
    bool receiving;
    bool offline;
    bool lastAirborne;
    bool recordedReplayStarted;
    bool recordedUsesFrames;
    Vector3 lastBallPosition;
    // The user id whose samples the replay takes.
    int throwerId;
    ServerConnectionManager server;

    void Start()
    {
        CollectTransforms();
        server = ServerConnectionManager.GetInstance();
        server.onRemoteBallSample = OnBallFrameSample;
        server.onRemotePinSamples = OnPinFrameSamples;
        server.onRemoteBallPosition = OnBallTimedSample;
        server.onRemotePinPositions = OnPinTimedSamples;
        server.onRemoteThrowOptions = OnRecordedThrow;
    }

    // The manager outlives the lane: handlers of a destroyed synchroniser are taken out again,
    // unless a later one has replaced them.
    void OnDestroy()
    {
        if (server == null)
            return;
        if (server.onRemoteBallSample == (Action<int, short, Vector3, Quaternion>)OnBallFrameSample)
            server.onRemoteBallSample = null;
        if (server.onRemotePinSamples == (Action<int, short, List<Vector3>, List<Quaternion>>)OnPinFrameSamples)
            server.onRemotePinSamples = null;
        if (server.onRemoteBallPosition == (Action<int, float, Vector3>)OnBallTimedSample)
            server.onRemoteBallPosition = null;
        if (server.onRemotePinPositions == (Action<int, float, List<Vector3>, List<Quaternion>>)OnPinTimedSamples)
            server.onRemotePinPositions = null;
        if (server.onRemoteThrowOptions == (Action<int, bool, string, string>)OnRecordedThrow)
            server.onRemoteThrowOptions = null;
    }

    void CollectTransforms()
    {
        ballTransform = ballPlayer != null ? ballPlayer.transform : ball != null ? ball.transform : null;
        pinTransforms = new List<Transform>(pinPlayers.Length);
        foreach (BodySamplePlayer pin in pinPlayers)
            pinTransforms.Add(pin.transform);
    }

    void Update()
    {
        SendTick();
        if (receiving)
            CheckRecordedReplay();
    }

    static float Now()
    {
        return GameBehaviour.GetRealtime();
    }

    // offline: every opponent is a recording, so the samples only go to the play log.
    public void BeginSending(bool offline)
    {
        if (ballTransform == null)
            CollectTransforms();
        this.offline = offline;
        sending = true;
        receiving = false;
        lastAirborne = false;
        sendStartTime = Now();
        recordedReplayStarted = false;
        recordedBallData = recordedPinData = null;
        StopReplayers();
        SendBallSample(true);
        SendPinSamples(true);
    }

    public void StopSending()
    {
        sending = false;
    }

    // throwerId: the user id of the player whose throw is shown (the turn controller's current
    // player); samples of any other sender are dropped.
    public void BeginReceiving(int throwerId)
    {
        if (ballTransform == null)
            CollectTransforms();
        this.throwerId = throwerId;
        recordedReplayStarted = false;
        sending = false;
        receiving = true;
        if (ballPlayer != null)
            ballPlayer.Begin();
        foreach (BodySamplePlayer pin in pinPlayers)
            pin.Begin();
    }

    public bool IsSending() { return sending; }
    public bool IsReceiving() { return receiving; }

    public bool IsReplaying()
    {
        if (ballPlayer != null && ballPlayer.IsReplaying())
            return true;
        foreach (BodySamplePlayer pin in pinPlayers)
        {
            if (pin.IsReplaying())
                return true;
        }
        return false;
    }

    void StopReplayers()
    {
        if (ballPlayer != null)
            ballPlayer.Stop();
        foreach (BodySamplePlayer pin in pinPlayers)
            pin.Stop();
    }

    float Elapsed()
    {
        return Mathf.Max(0f, Now() - sendStartTime);
    }

    void SendTick()
    {
        if (!sending)
            return;
        bool airborne = ball != null && ball.IsAirborne();
        if (airborne != lastAirborne)
        {
            SendBallSample(true);
            lastAirborne = airborne;
        }
        float now = Now();
        if (now >= nextBallSendTime)
            SendBallSample(false);
        if (now >= nextPinSendTime)
            SendPinSamples(false);
    }

    void SendBallSample(bool force)
    {
        float now = Now();
        Vector3 position = ballTransform.position;
        if (!force && GameUtil.ApproximatelyEqual(position, lastBallPosition))
        {
            nextBallSendTime = now + RestingCheck;
            return;
        }
        float elapsed = Elapsed();
        if (!offline)
            ServerConnectionManager.GetInstance().Request3043(elapsed, ballTransform);
        PlayLogRecorder.GetInstance().AddBallSample(elapsed, ballTransform);
        lastBallPosition = position;
        bool airborne = ball != null && ball.IsAirborne();
        nextBallSendTime = now + (airborne ? AirborneInterval : RollingInterval);
    }

    void SendPinSamples(bool force)
    {
        float now = Now();
        bool changed = force || lastPinPositions == null;
        for (int i = 0; !changed && i < pinTransforms.Count && i < lastPinPositions.Count; ++i)
            changed = !GameUtil.ApproximatelyEqual(pinTransforms[i].position, lastPinPositions[i]);
        if (!changed)
        {
            nextPinSendTime = now + RestingCheck;
            return;
        }
        var active = new List<Transform>(pinTransforms.Count);
        foreach (Transform pin in pinTransforms)
        {
            if (pin.gameObject.activeSelf)
                active.Add(pin);
        }
        float elapsed = Elapsed();
        if (!offline)
            ServerConnectionManager.GetInstance().Request3044(elapsed, active);
        PlayLogRecorder.GetInstance().AddPinSample(elapsed, active);
        lastPinPositions = new List<Vector3>(pinTransforms.Count);
        foreach (Transform pin in pinTransforms)
            lastPinPositions.Add(pin.position);
        nextPinSendTime = now + PinInterval;
    }

    // ---- receiving ----

    bool Accepts(int sender, string what)
    {
        if (receiving && sender == throwerId)
            return true;
        string line = "ThrowSynchronizer: " + what + " of player " + sender + " dropped (" +
                      (receiving ? "player " + throwerId + " throws" : "not receiving") + ")";
        // A sample still on its way when the throw's replay ended is a network's lateness, not a fault.
        if (receiving)
            Debug.LogWarning(line);
        else
            Debug.Log(line);
        return false;
    }

    public void OnBallFrameSample(int sender, short frame, Vector3 position, Quaternion rotation)
    {
        if (Accepts(sender, "a ball sample") && ballPlayer != null)
            ballPlayer.AddFrameSample(frame, position, rotation);
    }

    public void OnPinFrameSamples(int sender, short frame, List<Vector3> positions, List<Quaternion> rotations)
    {
        if (!Accepts(sender, "pin samples"))
            return;
        int count = Math.Min(Math.Min(positions.Count, rotations.Count), pinPlayers.Length);
        for (int i = 0; i < count; ++i)
            pinPlayers[i].AddFrameSample(frame, positions[i], rotations[i]);
    }

    public void OnBallTimedSample(int sender, float time, Vector3 position)
    {
        if (Accepts(sender, "a ball sample") && ballPlayer != null)
            ballPlayer.AddTimedSample(time, position, Quaternion.identity);
    }

    // The sender listed only its active pins, so the receiver's active pins take the entries in order.
    public void OnPinTimedSamples(int sender, float time, List<Vector3> positions, List<Quaternion> rotations)
    {
        if (!Accepts(sender, "pin samples"))
            return;
        int count = Math.Min(positions.Count, rotations.Count);
        int j = 0;
        foreach (BodySamplePlayer pin in pinPlayers)
        {
            if (j >= count)
                break;
            if (!pin.gameObject.activeSelf)
                continue;
            pin.AddTimedSample(time, positions[j], rotations[j]);
            j += 1;
        }
    }

    // A text left empty keeps what an earlier message brought of that stream.
    public void OnRecordedThrow(int sender, bool usesFrames, string ballText, string pinText)
    {
        if (!Accepts(sender, "a recorded throw"))
            return;
        byte[] ballData = DecodeRecorded(ballText, "ball");
        byte[] pinData = DecodeRecorded(pinText, "pin");
        recordedUsesFrames = usesFrames;
        if (ballData != null)
            recordedBallData = ballData;
        if (pinData != null)
            recordedPinData = pinData;
    }

    static byte[] DecodeRecorded(string text, string kind)
    {
        if (string.IsNullOrEmpty(text))
            return null;
        if (text.Length > MaxRecordedTextLength)
        {
            Debug.LogError("ThrowSynchronizer: the recorded " + kind + " stream's text of " + text.Length + " characters is not read");
            return new byte[0];
        }
        try
        {
            return Convert.FromBase64String(text);
        }
        catch (FormatException)
        {
            Debug.LogError("ThrowSynchronizer: the recorded " + kind + " stream is not Base64");
            // Present but unreadable: the throw is refused when both streams are in.
            return new byte[0];
        }
    }

    void CheckRecordedReplay()
    {
        if (recordedReplayStarted || recordedBallData == null || recordedPinData == null)
            return;
        recordedReplayStarted = true;
        List<BallSample> ballSamples;
        List<PinSample> pinSamples;
        bool ballRead = PlayLogRecorder.TryReadBallSamples(recordedUsesFrames, recordedBallData, out ballSamples);
        bool pinsRead = PlayLogRecorder.TryReadPinSamples(recordedUsesFrames, recordedPinData, out pinSamples);
        recordedBallData = recordedPinData = null;
        // Half a throw is not shown: either stream refused refuses both.
        if (!ballRead || !pinsRead)
        {
            Debug.LogError("ThrowSynchronizer: the recorded throw of player " + throwerId + " is refused");
            return;
        }
        ReplayRecordedBall(ballSamples);
        ReplayRecordedPins(pinSamples);
    }

    void ReplayRecordedBall(List<BallSample> samples)
    {
        if (ballPlayer == null)
            return;
        foreach (BallSample sample in samples)
        {
            var position = new Vector3(sample.Position[0], sample.Position[1], sample.Position[2]);
            Quaternion rotation = Quaternion.Euler(sample.Euler[0], sample.Euler[1], sample.Euler[2]);
            if (recordedUsesFrames)
                ballPlayer.AddFrameSample(sample.Index, position, rotation);
            else
                ballPlayer.AddTimedSample(sample.Time, position, rotation);
        }
    }

    void ReplayRecordedPins(List<PinSample> samples)
    {
        foreach (PinSample sample in samples)
        {
            if (recordedUsesFrames)
            {
                int pins = Math.Min(PinSample.PinSlots, pinPlayers.Length);
                for (int i = 0; i < pins; ++i)
                    pinPlayers[i].AddFrameSample(sample.Index, PinPosition(sample, i), PinRotation(sample, i));
                continue;
            }
            int j = 0;
            foreach (BodySamplePlayer pin in pinPlayers)
            {
                if (j >= PinSample.PinSlots)
                    break;
                if (!pin.gameObject.activeSelf)
                    continue;
                pin.AddTimedSample(sample.Time, PinPosition(sample, j), PinRotation(sample, j));
                j += 1;
            }
        }
    }

    static Vector3 PinPosition(PinSample sample, int i)
    {
        return new Vector3(sample.X[i], sample.Y[i], sample.Z[i]);
    }

    static Quaternion PinRotation(PinSample sample, int i)
    {
        return Quaternion.Euler(sample.RX[i], sample.RY[i], sample.RZ[i]);
    }
}
