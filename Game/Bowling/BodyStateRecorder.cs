using System.Collections.Generic;
using KorvaEngine;

// Records a rigid body's state every few physics ticks and drives the body from such samples,
// interpolating between them. A run of identical states keeps its first and latest sample only.
public class BodyStateRecorder : MonoBehaviour
{
    // The body to record; the component's own object when none is set.
    public GameObject Target;
    public LinkedList<BodyStateSample> Samples = new LinkedList<BodyStateSample>();
    public Queue<BodyStateSample> ReplayQueue = new Queue<BodyStateSample>();
    // The sample the replay interpolates from.
    public BodyStateSample PreviousSample;
    public Transform TargetTransform;
    public Rigidbody TargetBody;
    public int SampleInterval = 5;
    public bool Recording;
    public bool Replaying;
    public int Step;
    public int NextRecordStep;

    void Awake()
    {
        ResolveTarget();
    }

    // Physics ticks: the body's state changes only there.
    void FixedUpdate()
    {
        Tick();
    }

    public void ResolveTarget()
    {
        GameObject target = Target != null ? Target : gameObject;
        TargetTransform = target.transform;
        TargetBody = target.rigidbody;
    }

    // A recording started during a replay pauses the replay.
    public void Tick()
    {
        if (Recording)
        {
            if (Step >= NextRecordStep)
                RecordSample();
        }
        else if (Replaying)
        {
            ReplayStep();
        }
        Step += 1;
    }

    public void StartRecording()
    {
        Samples.Clear();
        Step = 0;
        Recording = true;
        RecordSample();
    }

    public void StopRecording()
    {
        Recording = false;
    }

    public BodyStateSample[] GetSamples()
    {
        var copy = new BodyStateSample[Samples.Count];
        Samples.CopyTo(copy, 0);
        return copy;
    }

    // Null replays the recorder's own last recording.
    public void StartReplay(BodyStateSample[] samples)
    {
        if (samples == null)
            samples = GetSamples();
        ReplayQueue = new Queue<BodyStateSample>(samples);
        Step = 0;
        NextRecordStep = 0;
        Recording = false;
        Replaying = true;
        if (samples.Length == 0)
            Debug.LogWarning("BodyStateRecorder " + name + ": a replay of no samples ends at once");
    }

    public void StopReplay()
    {
        Replaying = false;
    }

    public bool IsRecording() { return Recording; }
    public bool IsReplaying() { return Replaying; }

    void RecordSample()
    {
        Vector3 position = TargetTransform.position;
        Quaternion rotation = TargetTransform.rotation;
        Vector3 velocity = TargetBody != null ? TargetBody.velocity : Vector3.zero;
        Vector3 angularVelocity = TargetBody != null ? TargetBody.angularVelocity : Vector3.zero;
        if (Samples.Count > 1 && Samples.Last.Value.SameState(position, rotation, velocity, angularVelocity))
            Samples.RemoveLast();
        Samples.AddLast(new BodyStateSample(Step, position, rotation, velocity, angularVelocity));
        NextRecordStep = Step + SampleInterval;
    }

    void ReplayStep()
    {
        // The normal end takes the last sample below; a queue that is empty from the start (a
        // replay of nothing) ends here instead of reading past it.
        if (ReplayQueue.Count == 0)
        {
            Replaying = false;
            return;
        }
        BodyStateSample next = ReplayQueue.Peek();
        if (PreviousSample == null || next.Step <= Step)
            PreviousSample = ReplayQueue.Dequeue();
        if (ReplayQueue.Count == 0)
        {
            Replaying = false;
            return;
        }
        next = ReplayQueue.Peek();
        // Loaded samples need not be in order: two of one tick, or a step back, go straight to
        // the later sample rather than dividing by zero.
        int span = next.Step - PreviousSample.Step;
        float t = span > 0 ? (float)(Step - PreviousSample.Step) / span : 1f;
        Apply(PreviousSample, next, t);
    }

    void Apply(BodyStateSample from, BodyStateSample to, float t)
    {
        TargetTransform.position = Vector3.Lerp(from.Position, to.Position, t);
        TargetTransform.rotation = Quaternion.Lerp(from.Rotation, to.Rotation, t);
        if (TargetBody != null)
        {
            TargetBody.velocity = Vector3.Lerp(from.Velocity, to.Velocity, t);
            TargetBody.angularVelocity = Vector3.Lerp(from.AngularVelocity, to.AngularVelocity, t);
        }
    }
}
