using System.Collections;
using KorvaEngine;

// The lane camera rig: plays an idle clip between throws and a start, tracking and end clip for a
// throw; while tracking, the follow set moves the rig after the ball and the look set turns
// lookPivot towards it. A throw view but in the single-player stages' mode sounds the ready
// sound once its delay has passed.
public class LaneCamera : GameBehaviour
{
    public const int ActionIdle = 0;
    public const int ActionStart = 1;
    public const int ActionTrack = 2;
    public const int ActionEnd = 3;

    const string StartName = "throw-start";
    const string TrackName = "throw-track";
    const string EndName = "throw-end";
    const string IdlePrefix = "idle-";

    public GameBehaviour target;
    public Transform lookPivot;
    AnimationClip[] idleClips;
    CameraClipSet followClips = new CameraClipSet();
    CameraClipSet lookClips = new CameraClipSet();
    CameraClipSet currentClips;
    public float minHeight = 1.65f;
    int action;
    Vector3 homePosition;
    Quaternion homeRotation;
    Vector3 homeLocalScale;
    Vector3 followOffset;
    bool follow;
    public AudioClip readySound;
    public float readySoundDelay = 1.0f;

    void Awake()
    {
        Transform t = GetTransform();
        homePosition = t.position;
        homeRotation = t.rotation;
        homeLocalScale = t.localScale;
    }

    void LateUpdate()
    {
        if (action == ActionTrack)
            Track();
    }

    public int GetAction() { return action; }

    // The ball's height and distance down the lane, on the lane's centre line.
    Vector3 TargetPoint()
    {
        Vector3 p = target.GetPosition();
        return new Vector3(0f, p.y, p.z);
    }

    void Track()
    {
        if (target == null)
            return;
        Vector3 point = TargetPoint();
        if (follow)
        {
            Vector3 p = point + followOffset;
            p.y = Mathf.Max(p.y, minHeight);
            SetPosition(p);
        }
        else if (lookPivot != null)
        {
            lookPivot.rotation = Quaternion.LookRotation(point - lookPivot.position);
        }
    }

    public void Setup(AnimationClip[] idle, AnimationClip followStart, AnimationClip followTrack, AnimationClip followEnd,
                      AnimationClip lookStart, AnimationClip lookTrack, AnimationClip lookEnd)
    {
        Clear();
        idleClips = idle;
        Animation animation = GetAnimation();
        if (idleClips != null && animation != null)
        {
            for (int i = 0; i < idleClips.Length; ++i)
            {
                if (idleClips[i] != null)
                    animation.AddClip(idleClips[i], IdlePrefix + i);
            }
        }
        followClips.start = followStart;
        followClips.track = followTrack;
        followClips.end = followEnd;
        lookClips.start = lookStart;
        lookClips.track = lookTrack;
        lookClips.end = lookEnd;
        ResetPose();
        Play(ActionIdle);
    }

    public void StartThrowView(bool followBall)
    {
        follow = followBall;
        ResetPose();
        SetClipSet(followBall ? followClips : lookClips);
        Play(ActionStart);
        if (readySound != null && GameModeState.GetInstance().GetMode() != (int)CommonDefine.GameMode.SecondMatch)
            StartCoroutine(PlayReadySoundLater());
    }

    IEnumerator PlayReadySoundLater()
    {
        yield return new WaitForSeconds(readySoundDelay);
        SoundManager sound = SoundManager.GetInstance();
        if (sound != null)
            sound.PlayEffect(readySound);
        else
            Debug.LogWarning("LaneCamera: no sound manager sounds the ready sound");
    }

    public void Idle()
    {
        Play(ActionIdle);
    }

    public void BeginTrack()
    {
        if (target != null)
            followOffset = GetPosition() - TargetPoint();
        if (action == ActionStart)
            Play(ActionTrack);
    }

    public void EndTrack()
    {
        if (action == ActionTrack)
            Play(ActionEnd);
    }

    public void Play(int a)
    {
        PlayAction(a);
        action = a;
    }

    void PlayAction(int a)
    {
        AnimationClip clip = null;
        string name = null;
        if (a == ActionIdle)
        {
            if (idleClips != null && idleClips.Length > 0)
            {
                int i = Random.Range(0, idleClips.Length);
                clip = idleClips[i];
                name = IdlePrefix + i;
            }
        }
        else if (a >= ActionStart && a <= ActionEnd && currentClips != null)
        {
            clip = a == ActionStart ? currentClips.start : a == ActionTrack ? currentClips.track : currentClips.end;
            name = a == ActionStart ? StartName : a == ActionTrack ? TrackName : EndName;
        }
        Animation animation = GetAnimation();
        if (clip != null && !string.IsNullOrEmpty(name) && animation != null)
            animation.Play(name);
    }

    public void Clear()
    {
        Animation animation = GetAnimation();
        if (idleClips != null && animation != null)
        {
            for (int i = 0; i < idleClips.Length; ++i)
            {
                if (idleClips[i] != null)
                    animation.RemoveClip(IdlePrefix + i);
            }
        }
        SetClipSet(null);
        idleClips = null;
        followClips.start = followClips.track = followClips.end = null;
        lookClips.start = lookClips.track = lookClips.end = null;
    }

    public void ResetPose()
    {
        Transform t = GetTransform();
        t.position = homePosition;
        t.rotation = homeRotation;
        t.localScale = homeLocalScale;
        Animation animation = GetAnimation();
        if (animation != null)
            animation.Stop();
    }

    void SetClipSet(CameraClipSet set)
    {
        Animation animation = GetAnimation();
        if (animation != null)
        {
            if (currentClips != null)
                ForEachClip(currentClips, (clip, name) => animation.RemoveClip(name));
            if (set != null)
                ForEachClip(set, (clip, name) => animation.AddClip(clip, name));
        }
        currentClips = set;
    }

    static void ForEachClip(CameraClipSet set, System.Action<AnimationClip, string> action)
    {
        if (set.start != null)
            action(set.start, StartName);
        if (set.track != null)
            action(set.track, TrackName);
        if (set.end != null)
            action(set.end, EndName);
    }
}
