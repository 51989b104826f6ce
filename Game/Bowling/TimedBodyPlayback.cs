using System.Collections.Generic;
using KorvaEngine;

// Snaps a body to queued samples once their time has come, one per frame, without
// interpolation. Its samples carry whole seconds in Step.
public class TimedBodyPlayback : MonoBehaviour
{
    public GameObject Target;
    public Queue<BodyStateSample> Queue = new Queue<BodyStateSample>();
    public Transform TargetTransform;
    public Rigidbody TargetBody;
    public bool Playing;
    // Game time when playback started.
    public float StartTime;

    void Awake()
    {
        GameObject target = Target != null ? Target : gameObject;
        TargetTransform = target.transform;
        TargetBody = target.rigidbody;
    }

    public void Play(BodyStateSample[] samples)
    {
        Queue = new Queue<BodyStateSample>(samples ?? new BodyStateSample[0]);
        StartTime = Time.time;
        Playing = true;
    }

    public void Stop()
    {
        Playing = false;
    }

    public float GetElapsed()
    {
        return Playing ? Time.time - StartTime : 0f;
    }

    void Update()
    {
        if (!Playing || Queue.Count == 0 || Queue.Peek().Step > GetElapsed())
            return;
        BodyStateSample sample = Queue.Dequeue();
        TargetTransform.position = sample.Position;
        TargetTransform.rotation = sample.Rotation;
        if (TargetBody != null)
        {
            TargetBody.constraints = RigidbodyConstraints.None;
            TargetBody.velocity = sample.Velocity;
            TargetBody.angularVelocity = sample.AngularVelocity;
        }
    }
}
