using System.Collections.Generic;
using KorvaEngine;

// Moves a ball or a pin along a stream of timed poses instead of the physics, 1.2 s behind the
// first sample so that later ones have time to arrive: positions on a Catmull-Rom spline through
// four samples, rotations linearly between two, a jump over a gap of more than 0.3 s.
public class BodySamplePlayer : GameBehaviour
{
    public const float Delay = 1.2f;
    public const float BreakGap = 0.3f;

    LinkedList<ReplaySample> samples = new LinkedList<ReplaySample>();
    ReplaySample lastConsumed;
    // Seconds added to the replay clock.
    public float leadTime;
    public bool groundSnap;
    // Ray length of the ground test and the height kept above the ground.
    public float snapHeight = 0.1f;
    float clockStart;
    bool stopped;
    int baseFrame;
    float baseTime;

    void Update()
    {
        Play();
    }

    public void Begin()
    {
        Rigidbody body = GetRigidbody();
        if (body != null)
            body.isKinematic = true;
        stopped = false;
        samples.Clear();
    }

    public void Stop()
    {
        stopped = true;
        samples.Clear();
    }

    public bool IsStopped() { return stopped; }

    public bool IsReplaying()
    {
        return IsActiveInHierarchy() && samples.Count > 2;
    }

    // Samples waiting, the one in play first.
    public int GetWaitingCount() { return samples.Count; }

    public void AddFrameSample(int frame, Vector3 position, Quaternion rotation)
    {
        if (samples.Count == 0)
            baseFrame = frame;
        Append((frame - baseFrame) * GetFixedDeltaTime() + Delay, position, rotation);
    }

    public void AddTimedSample(float time, Vector3 position, Quaternion rotation)
    {
        if (samples.Count == 0)
            baseTime = time;
        Append(time - baseTime + Delay, position, rotation);
    }

    void Append(float clockTime, Vector3 position, Quaternion rotation)
    {
        bool isBreak = false;
        if (samples.Count == 0)
        {
            SetPosition(position);
            SetRotation(rotation);
            isBreak = true;
            lastConsumed = null;
            clockStart = GetRealtime();
        }
        else if (clockTime - samples.Last.Value.time > BreakGap)
        {
            isBreak = true;
        }
        samples.AddLast(new ReplaySample(clockTime, position, rotation, isBreak));
    }

    float Clock()
    {
        return GetRealtime() - clockStart + leadTime;
    }

    public void Play()
    {
        if (stopped || samples.Count < 3)
            return;
        float t = Clock();
        if (t < samples.First.Value.time)
            return;
        if (t >= samples.First.Next.Value.time)
        {
            lastConsumed = samples.First.Value;
            samples.RemoveFirst();
            if (samples.Count < 3)
            {
                SetPosition(samples.First.Value.position);
                SetRotation(samples.First.Value.rotation);
                return;
            }
        }
        ReplaySample a = samples.First.Value;
        ReplaySample b = samples.First.Next.Value;
        ReplaySample c = samples.First.Next.Next.Value;
        ReplaySample p0 = lastConsumed ?? a;
        float u;
        if (b.isBreak)
            u = 0f;
        else if (b.time <= a.time)
            u = 1f; // two samples of one time: the later one, not a division by zero
        else
            u = Mathf.Clamp01((t - a.time) / (b.time - a.time));
        Vector3 position = GameUtil.CatmullRom(p0.position, a.position, b.position, c.position, u);
        if (groundSnap && position.y < GetPosition().y)
            position = SnapToGround(position);
        SetPosition(position);
        SetRotation(Quaternion.Lerp(a.rotation, b.rotation, u));
    }

    // The last non-trigger hit of a ray straight down over snapHeight lifts the position to
    // snapHeight above it.
    Vector3 SnapToGround(Vector3 position)
    {
        RaycastHit[] hits = Physics.RaycastAll(position, Vector3.down, snapHeight);
        foreach (RaycastHit hit in hits)
        {
            if (hit.collider != null && !hit.collider.isTrigger)
                position = hit.point + new Vector3(0f, snapHeight, 0f);
        }
        return position;
    }
}
