using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;

// Stands in for the play phases on the game's lane: loads the tables and bundles, racks the pins,
// arms the throw control for each throw, counts the pins 2.2 s after the ball's run is over and
// logs what a test needs to check (throws, release forces, steering impulses, counts, the
// camera). The last throw runs over the bundle's hurdle 1 (a type-0 ramp and a booster), and before
// its count one standing pin is lifted off the deck upright. Every line starts "LaneProbe: ".
public class LaneProbe : MonoBehaviour
{
    public Ball ball;
    public ThrowControl throwControl;
    public PinDeck pinDeck;
    public LaneCamera laneCamera;
    public StageScenery scenery;
    public LaneQuestionBox questionBox;
    public ItemEffectProps props;
    public int ballId = 1;
    public int pinSetId = 1;
    // Throws with steering reversed (1-based), and the last throw armed.
    public int reversedThrow = 3;
    public int throwCount = 5;
    public int hurdleThrow = 5;
    public int hurdleType = 1;
    public float liftHeight = 1.0f;
    public float liftWait = 0.1f;
    public float countDelay = 2.2f;
    public float bundleWaitLimit = 20f;
    public int readyFrame = 180;

    int throwNumber;
    bool launchedSeen;
    bool releaseLogged;
    bool finishedSeen;
    int countSteps;
    float minAngle;
    float maxAngle;
    float minX;
    float maxX;
    float lastVx;
    float lastVz;
    bool wasAirborne;
    Pin liftedPin;
    bool rolling;
    bool wasOnLane;
    float maxCameraDrop;
    Vector3 lastRig;
    Quaternion lastPivot;
    Quaternion armedPivot;
    float maxPivotTurn;

    // Every throw counted and logged.
    public bool IsDone() { return throwNumber > throwCount; }

    static string F(float value)
    {
        return value.ToString("F4", CultureInfo.InvariantCulture);
    }

    static string V(Vector3 v)
    {
        return "(" + F(v.x) + ", " + F(v.y) + ", " + F(v.z) + ")";
    }

    static void Log(string line)
    {
        Debug.Log("LaneProbe: " + line);
    }

    IEnumerator Start()
    {
        BundleDownloader loader = BundleDownloader.GetInstance();
        Log("before the bundles, pin-set variant table " + (loader.LoadAsset<GameObject>(PinModelCache.BundleName, "classic_variants") == null ? "null" : "loaded"));
        BallInfoManager.GetInstance().LoadTables();
        HurdleInfoManager.GetInstance().LoadTables();
        loader.Prepare();
        float waitEnd = Time.realtimeSinceStartup + bundleWaitLimit;
        while (!(Loaded(loader, PinModelCache.BundleName, "classic_variants") && Loaded(loader, Ball.BundleName, "ball_glow") &&
                 Loaded(loader, HurdleObjectLoader.BundleName, "hurdle0")))
        {
            if (Time.realtimeSinceStartup > waitEnd)
            {
                Log("the bundles did not load");
                yield break;
            }
            yield return null;
        }
        Log("bundles loaded, complete " + loader.IsComplete());
        // The lane is set up at a fixed frame, however long the downloads took: objects added to the
        // physics scene at another frame would change how later steps fall.
        if (Time.frameCount > readyFrame)
            Log("set up after frame " + readyFrame + ": this run's physics may differ from others");
        while (Time.frameCount < readyFrame)
            yield return null;

        PinModelCache.GetInstance().LoadVariantTables();
        pinDeck.InitPins(pinSetId);
        int number = 1;
        foreach (PinLayout layout in pinDeck.Layouts)
        {
            foreach (Pin pin in layout.Pins)
                Log("pin " + number++ + " " + layout.name + "/" + pin.name + " model " + ShownModel(pin));
        }
        GameObject effect = ball.SpawnEffect("ball_glow");
        Log("ball effect " + (effect == null ? "missing" : effect.name + " active " + effect.activeSelf + " under " + effect.transform.parent.name));
        ball.DestroyEffect(effect);

        CheckHurdles();

        scenery.ApplyCameraClips();
        scenery.UpdateMusic(5);
        props.ShowNormal();
        questionBox.Show(new QuestionBoxReward(7));
        Log("question box at " + V(questionBox.transform.position));
        throwControl.SetBall(ballId);
        Log("ball mass " + F(ball.GetComponent<Rigidbody>().mass));
        pinDeck.SelectLayout(0);
        NextThrow();
    }

    static bool Loaded(BundleDownloader loader, string bundle, string asset)
    {
        return loader.LoadAsset<GameObject>(bundle, asset) != null;
    }

    static string ShownModel(Pin pin)
    {
        foreach (Transform child in pin.transform)
        {
            if (child.name.StartsWith("classic_") && child.gameObject.activeSelf)
                return child.name;
        }
        return "own";
    }

    void CheckHurdles()
    {
        var frames = new Dictionary<int, int> { { 1, 101 }, { 2, 101 }, { 3, 102 }, { 4, 999 } };
        HurdleManager hurdles = HurdleManager.GetInstance();
        HurdleObjectLoader objects = HurdleObjectLoader.GetInstance();
        hurdles.SetFrameHurdles(frames);
        HurdleObject none = objects.Current;
        Log("hurdle type 0 markers none, question box place " + V(none != null ? none.GetRandomMarkerPosition() : Vector3.one));
        hurdles.PlaceFrameHurdle(1);
        HurdleObject first = objects.Current;
        hurdles.PlaceFrameHurdle(2);
        HurdleObject second = objects.Current;
        Log("frames 1 and 2 type " + objects.CurrentType + " same object " + (first != null && first == second) +
            " objects " + Object.FindObjectsOfType(typeof(HurdleObject)).Length);
        HurdleInfo row = hurdles.Get(1);
        Log("frame 1 hurdle rack " + row.RackLayout + " pins " + row.PinCount + " logged " + HurdleInfoManager.GetInstance().IsLogged(101));
        Log("frame 4 hurdle " + (hurdles.Get(4) == null ? "null" : "found"));
        objects.Show(-1);
        Log("after Show(-1) current " + (objects.Current == null ? "null" : "kept") + " type " + objects.CurrentType);
        hurdles.Reset();
        Log("after reset type " + objects.CurrentType);
    }

    void NextThrow()
    {
        ++throwNumber;
        throwControl.Disarm();
        throwControl.Arm(throwNumber == reversedThrow);
        laneCamera.StartThrowView(throwNumber % 2 == 1);
        lastRig = laneCamera.transform.position;
        lastPivot = armedPivot = laneCamera.lookPivot.rotation;
        launchedSeen = releaseLogged = finishedSeen = rolling = wasOnLane = wasAirborne = false;
        liftedPin = null;
        if (throwNumber == hurdleThrow)
        {
            HurdleObject hurdle = HurdleObjectLoader.GetInstance().Show(hurdleType);
            Log("throw " + throwNumber + " over hurdle " + hurdleType + " " + (hurdle == null ? "missing" : "shown"));
        }
        minAngle = maxAngle = Angle();
        minX = maxX = ball.transform.position.x;
        maxCameraDrop = 0f;
        maxPivotTurn = 0f;
        Log("ready for throw " + throwNumber);
    }

    float Angle()
    {
        float angle = ball.transform.eulerAngles.x;
        return angle > 180f ? angle - 360f : angle;
    }

    void Update()
    {
        if (throwNumber == 0 || throwNumber > throwCount)
            return;
        if (throwControl.GetState() == ThrowControl.StateSwinging || (throwControl.GetState() == ThrowControl.StateReady && !ball.IsLaunched()))
        {
            minAngle = Mathf.Min(minAngle, Angle());
            maxAngle = Mathf.Max(maxAngle, Angle());
            minX = Mathf.Min(minX, ball.transform.position.x);
            maxX = Mathf.Max(maxX, ball.transform.position.x);
        }
        if (ball.IsLaunched() && !launchedSeen)
        {
            launchedSeen = true;
            rolling = true;
            Log("throw " + throwNumber + " launched, arm " + F(minAngle) + " to " + F(maxAngle) + ", x " + F(minX) + " to " + F(maxX));
        }
        else if (launchedSeen && !releaseLogged)
        {
            releaseLogged = true;
            Vector3 v = ball.GetComponent<Rigidbody>().velocity;
            float mass = ball.GetComponent<Rigidbody>().mass;
            float force = new Vector2(v.x, v.z).magnitude * mass / Time.fixedDeltaTime;
            Log("throw " + throwNumber + " release velocity x " + F(v.x) + " z " + F(v.z) + " force " + F(force));
        }
        if (ball.IsOnLane() && !wasOnLane)
        {
            wasOnLane = true;
            Log("throw " + throwNumber + " on the lane at z " + F(ball.transform.position.z) + " frame " + Time.frameCount);
        }
    }

    static int Steps(float seconds)
    {
        return Mathf.Max(1, Mathf.RoundToInt(seconds / Time.fixedDeltaTime));
    }

    // The run's end and the count by physics steps, as the play phases take them.
    void CheckCount()
    {
        if (throwNumber == 0 || throwNumber > throwCount)
            return;
        if (ball.IsLaunched() && ball.IsFinished() && !finishedSeen)
        {
            finishedSeen = true;
            rolling = false;
            countSteps = Steps(countDelay);
            Log("throw " + throwNumber + " finished, gutter " + ball.IsInGutter() + " pit " + ball.IsInPit() + " speed " + F(ball.GetForwardSpeed()) + " z " + F(ball.transform.position.z) +
                " time " + F(Time.time));
        }
        else if (finishedSeen && --countSteps <= 0)
        {
            if (throwNumber == hurdleThrow && liftedPin == null && LiftStandingPin())
                countSteps = Steps(liftWait);
            else
                Count();
        }
    }

    void LateUpdate()
    {
        if (!launchedSeen || !finishedSeen && !rolling)
            return;
        Vector3 rig = laneCamera.transform.position;
        if (laneCamera.GetAction() == LaneCamera.ActionTrack)
            maxCameraDrop = Mathf.Max(maxCameraDrop, 1.65f - rig.y);
        lastRig = rig;
        lastPivot = laneCamera.lookPivot.rotation;
        maxPivotTurn = Mathf.Max(maxPivotTurn, Quaternion.Angle(lastPivot, armedPivot));
    }

    void FixedUpdate()
    {
        CheckCount();
        if (!rolling)
            return;
        float vx = ball.GetComponent<Rigidbody>().velocity.x;
        if (releaseLogged && Mathf.Abs(vx - lastVx) > 0.01f)
            Log("throw " + throwNumber + " steer dvx " + F(vx - lastVx) + " at " + F(Time.fixedTime) + " gutter " + ball.IsInGutter() +
                " z " + F(ball.transform.position.z));
        lastVx = vx;
        float vz = ball.GetComponent<Rigidbody>().velocity.z;
        // A booster adds speed along the travel (-z); nothing else on the lane speeds the ball up.
        if (releaseLogged && lastVz - vz > 0.5f)
            Log("throw " + throwNumber + " sped up by " + F(lastVz - vz) + " at z " + F(ball.transform.position.z));
        lastVz = vz;
        if (ball.IsAirborne() != wasAirborne)
        {
            wasAirborne = ball.IsAirborne();
            Log("throw " + throwNumber + " airborne " + wasAirborne + " at z " + F(ball.transform.position.z));
        }
    }

    // Lifts the first standing pin straight up out of the deck, as a push off the deck would leave
    // it: upright but gone.
    bool LiftStandingPin()
    {
        Pin[] pins = pinDeck.CurrentPins;
        for (int i = 0; i < pins.Length; ++i)
        {
            if (pins[i].IsShown() && !pins[i].IsFallen())
            {
                liftedPin = pins[i];
                Rigidbody body = liftedPin.GetComponent<Rigidbody>();
                body.velocity = Vector3.zero;
                body.angularVelocity = Vector3.zero;
                liftedPin.transform.position = liftedPin.transform.position + new Vector3(0f, liftHeight, 0f);
                Log("throw " + throwNumber + " lifted pin " + (i + 1) + " off the deck");
                return true;
            }
        }
        return false;
    }

    // Each shown pin's place and rotation: equal throws leave equal racks.
    string PinPoses()
    {
        string poses = "";
        foreach (Pin pin in pinDeck.CurrentPins)
        {
            if (!pin.IsShown())
                continue;
            Quaternion q = pin.transform.rotation;
            poses += (poses.Length > 0 ? " " : "") + V(pin.transform.position) + "@(" + F(q.x) + ", " + F(q.y) + ", " + F(q.z) + ", " + F(q.w) + ")";
        }
        return poses;
    }

    void Count()
    {
        finishedSeen = false;
        pinDeck.CountFallen();
        if (liftedPin != null)
        {
            Vector3 axis = liftedPin.head.position - liftedPin.transform.position;
            Log("throw " + throwNumber + " lifted pin tilt " + F(Vector3.Angle(Vector3.up, axis)) + " fallen " + liftedPin.IsFallen());
        }
        bool[] states = pinDeck.GetStandingStates();
        string standing = "";
        foreach (bool state in states)
            standing += state ? "1" : "0";
        Log("throw " + throwNumber + " pin poses " + PinPoses());
        Log("pins down: " + pinDeck.GetFallenCount() + " (throw " + throwNumber + ") of " + pinDeck.GetPinCount() + ", standing " + standing +
            ", gutter " + ball.IsInGutter());
        Log("throw " + throwNumber + " camera " + (throwNumber % 2 == 1 ? "follow" : "look") + " rig " + V(lastRig) + " lowest below 1.65 by " +
            F(maxCameraDrop) + ", pivot turned up to " + F(maxPivotTurn));
        bool fullRack = throwNumber % 2 == 0;
        pinDeck.ResetRack(fullRack);
        Log("rack reset (full " + fullRack + "): " + pinDeck.CountStanding() + " standing");
        if (throwNumber < throwCount)
            NextThrow();
        else
        {
            ++throwNumber;
            Log("done");
        }
    }
}
