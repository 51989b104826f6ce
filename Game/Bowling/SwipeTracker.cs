using System.Collections.Generic;
using KorvaEngine;

// Turns the finger's movement into strokes: straight-ish runs of touch samples from the moment a
// finger goes down until it lifts, turns sharply or rests. A scene singleton; queries are static.
public class SwipeTracker : MonoBehaviour
{
    const string ObjectName = "SwipeTracker";
    static SwipeTracker s_Instance;

    LinkedList<Vector3> samples;
    public float maxTurnAngle = 45f;
    public float minSampleDistance = 30f;
    public float maxRestTime = 0.1f;
    bool tracking;
    float strokeStartTime;
    float lastSampleTime;
    bool began;
    bool ended;
    Vector3 endVector;
    float endDuration;
    Vector3 currentVector;
    Vector3 previousVector;
    float currentDuration;

    public SwipeTracker()
    {
        samples = new LinkedList<Vector3>();
    }

    public static SwipeTracker GetInstance()
    {
        if (s_Instance == null)
            s_Instance = (SwipeTracker)Object.FindObjectOfType(typeof(SwipeTracker));
        if (s_Instance == null)
            s_Instance = new GameObject(ObjectName).AddComponent<SwipeTracker>();
        return s_Instance;
    }

    public static bool IsTracking() { return GetInstance().tracking; }
    public static bool HasBegun() { return GetInstance().began; }
    public static bool HasEnded() { return GetInstance().ended; }
    public static Vector3 GetEndVector() { return GetInstance().endVector; }
    public static Vector3 GetEndVectorOnScreen() { return OnScreen(GetInstance().endVector); }
    public static Vector3 GetCurrentVectorOnScreen() { return OnScreen(GetInstance().currentVector); }
    public static Vector3 GetVectorChangeOnScreen()
    {
        SwipeTracker tracker = GetInstance();
        return OnScreen(tracker.currentVector - tracker.previousVector);
    }
    public static float GetEndDuration() { return GetInstance().endDuration; }
    public static Vector3 GetCurrentVector() { return GetInstance().currentVector; }
    public static Vector3 GetPreviousVector() { return GetInstance().previousVector; }
    public static float GetCurrentDuration() { return GetInstance().currentDuration; }

    public static Vector3 GetSpanOnScreen()
    {
        LinkedList<Vector3> list = GetInstance().samples;
        if (list.Count == 0)
            return Vector3.zero;
        return OnScreen(list.Last.Value - list.First.Value);
    }

    static Vector3 OnScreen(Vector3 pixels)
    {
        return ScreenShape.Fraction(pixels);
    }

    void Start()
    {
        s_Instance = this;
    }

    void Update()
    {
        began = false;
        ended = false;
        if (tracking)
        {
            if (TouchInput.IsTouching())
                ContinueStroke();
            else
                EndStroke();
        }
        else if (TouchInput.AnyTouchBegan())
        {
            BeginStroke();
        }
    }

    void BeginStroke()
    {
        samples.Clear();
        AddSample(TouchInput.GetTouchPosition());
        strokeStartTime = lastSampleTime = GameBehaviour.GetTime();
        tracking = true;
        began = true;
    }

    void EndStroke()
    {
        tracking = false;
        endVector = samples.Count < 2 ? Vector3.zero : samples.Last.Value - samples.First.Value;
        endDuration = GameBehaviour.GetTime() - strokeStartTime;
        ended = true;
        currentVector = Vector3.zero;
    }

    void ContinueStroke()
    {
        Vector3 pos = TouchInput.GetTouchPosition();
        Vector3 last = samples.Last.Value;
        float distance = Vector3.Distance(pos, last);
        if (distance >= minSampleDistance)
        {
            if (samples.Count > 1)
            {
                Vector3 before = samples.Last.Previous.Value;
                float turn = Vector3.Angle(last - before, pos - last);
                if (turn > maxTurnAngle)
                {
                    EndStroke();
                    BeginStroke();
                }
            }
            AddSample(pos);
            lastSampleTime = GameBehaviour.GetTime();
            previousVector = currentVector;
            if (samples.Count < 2)
            {
                currentVector = Vector3.zero;
                currentDuration = 0f;
            }
            else
            {
                currentVector = samples.Last.Value - samples.First.Value;
                currentDuration = GameBehaviour.GetTime() - strokeStartTime;
            }
        }
        else if (GameBehaviour.GetElapsed(lastSampleTime) > maxRestTime)
        {
            EndStroke();
            BeginStroke();
        }
    }

    void AddSample(Vector3 p)
    {
        if (samples.Count > 0 && samples.Last.Value == p)
            return;
        samples.AddLast(p);
    }
}
