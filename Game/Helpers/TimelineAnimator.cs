using System;
using System.Collections.Generic;
using KorvaEngine;

// Follows a time the caller ticks through a list of clip events: each event's clip is cross-faded
// in while the time is inside it, the idle clip when it ends, and the callers hear both.
public class TimelineAnimator : MonoBehaviour
{
    public Animation animationComponent;
    public string idleClip;
    public Action<string> onEventStart;
    public Action<string> onEventEnd;
    public TimelineEvent currentEvent;
    public List<TimelineEvent> events = new List<TimelineEvent>();
    public float crossFadeTime = 0.2f;
    public bool paused;

    void Start()
    {
        if (animationComponent == null)
            animationComponent = GetComponent<Animation>();
    }

    public void SetStartCallback(Action<string> callback) { onEventStart = callback; }
    public void SetEndCallback(Action<string> callback) { onEventEnd = callback; }

    public void AddEvent(string clipName, float startTime, float endTime)
    {
        events.Add(new TimelineEvent(clipName, startTime, endTime));
    }

    public void Tick(float time)
    {
        if (paused)
            return;
        if (currentEvent != null && time >= currentEvent.endTime)
        {
            TimelineEvent ended = currentEvent;
            currentEvent = null;
            if (onEventEnd != null)
                onEventEnd(ended.clipName);
            CrossFade(idleClip);
        }
        if (currentEvent != null)
            return;
        foreach (TimelineEvent candidate in events)
        {
            if (candidate.startTime <= time && time < candidate.endTime)
            {
                currentEvent = candidate;
                if (onEventStart != null)
                    onEventStart(candidate.clipName);
                CrossFade(candidate.clipName);
                return;
            }
        }
    }

    public void Pause()
    {
        paused = true;
        SetCurrentSpeed(0f);
    }

    public void Resume()
    {
        paused = false;
        SetCurrentSpeed(1f);
    }

    void CrossFade(string clipName)
    {
        if (animationComponent != null && !string.IsNullOrEmpty(clipName))
            animationComponent.CrossFade(clipName, crossFadeTime);
    }

    void SetCurrentSpeed(float speed)
    {
        if (animationComponent == null || currentEvent == null || string.IsNullOrEmpty(currentEvent.clipName))
            return;
        AnimationState state = animationComponent[currentEvent.clipName];
        if (state != null)
            state.speed = speed;
    }
}
