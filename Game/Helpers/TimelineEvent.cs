// One clip of a timeline, current while the timeline's time is in [startTime, endTime).
public class TimelineEvent
{
    public string clipName;
    public float startTime;
    public float endTime;

    public TimelineEvent(string clipName, float startTime, float endTime)
    {
        this.clipName = clipName;
        this.startTime = startTime;
        this.endTime = endTime;
    }
}
