using KorvaEngine;

// The start, tracking and end clips of one kind of throw view; each may be null.
public class CameraClipSet
{
    public AnimationClip start;
    public AnimationClip track;
    public AnimationClip end;
}
