using System.Globalization;
using KorvaEngine;

// Stands in for the play phases' part in the play log: each throw the lane probe arms is a frame
// of its own with one throw, sampled by the throw synchroniser (offline, as against recorded
// opponents) from the moment the ball rests at home until two seconds after its run, when the
// throw is ended with the standing pins. Logs each throw's two streams as stored, and the frames'
// state after the last. Every line starts "PlayLogProbe: ".
public class PlayLogProbe : MonoBehaviour
{
    public Ball ball;
    public ThrowControl throwControl;
    public PinDeck pinDeck;
    public ThrowSynchronizer synchronizer;
    public int hurdleId = 101;
    public int ballId = 1;
    public int throwCount = 5;
    // After the run, before the lane probe counts (2.2 s) and arms the next throw.
    public float endDelay = 2.0f;

    int throwNumber;
    bool inThrow;
    bool finishedSeen;
    float endTime;
    float beginRealtime;
    int standingAtStart;

    static void Log(string line)
    {
        Debug.Log("PlayLogProbe: " + line);
    }

    void Start()
    {
        PlayLogRecorder.GetInstance().ResetLog();
    }

    void Update()
    {
        if (throwNumber >= throwCount && !inThrow)
            return;
        if (!inThrow)
        {
            if (throwControl.GetState() == ThrowControl.StateReady && !ball.IsLaunched() && pinDeck.CurrentPins.Length > 0)
                BeginThrow();
            return;
        }
        if (ball.IsLaunched() && ball.IsFinished() && !finishedSeen)
        {
            finishedSeen = true;
            endTime = Time.time + endDelay;
        }
        if (finishedSeen && Time.time >= endTime)
            EndThrow();
    }

    void BeginThrow()
    {
        ++throwNumber;
        inThrow = true;
        finishedSeen = false;
        standingAtStart = pinDeck.CountStanding();
        beginRealtime = Time.realtimeSinceStartup;
        PlayLogRecorder log = PlayLogRecorder.GetInstance();
        log.BeginFrame(hurdleId);
        log.BeginThrow();
        synchronizer.BeginSending(true);
        Log("throw " + throwNumber + " sampling from frame " + Time.frameCount + ", " + standingAtStart + " standing");
    }

    void EndThrow()
    {
        inThrow = false;
        synchronizer.StopSending();
        Pin[] pins = pinDeck.CurrentPins;
        var standing = new bool[pins.Length];
        for (int i = 0; i < pins.Length; ++i)
            standing[i] = pins[i].IsShown() && !pins[i].IsFallen();
        int fallen = standingAtStart - pinDeck.CountStanding();
        PlayLogRecorder log = PlayLogRecorder.GetInstance();
        log.EndThrow(fallen, standing, ball.IsInGutter(), false, ballId);
        ThrowLogRecord record = log.CurrentThrow;
        Log("throw " + throwNumber + " ended, pins " + record.Pins + " duration " + record.Duration.ToString("F2", CultureInfo.InvariantCulture) +
            " sampled " + (Time.realtimeSinceStartup - beginRealtime).ToString("F2", CultureInfo.InvariantCulture) + " complete " + record.Complete);
        Log("throw " + throwNumber + " ball " + record.BallData);
        Log("throw " + throwNumber + " pins " + record.PinData);
        if (throwNumber == throwCount)
        {
            int complete = 0;
            foreach (FrameLogRecord frame in log.Frames)
                complete += frame.IsComplete() ? 1 : 0;
            Log("frames " + log.Frames.Count + ", complete " + complete + ", upload texts " + log.BuildBatches().Length);
        }
    }
}
