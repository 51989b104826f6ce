using KorvaEngine;

// The root of a stage's scenery: gives the lane camera the stage's clips, plays the stage's music
// in the match phases and moves the scenery for whose turn it is.
public class StageScenery : GameBehaviour
{
    public AnimationClip[] IdleCameraClips;
    public AnimationClip FollowStartClip;
    public AnimationClip FollowTrackClip;
    public AnimationClip FollowEndClip;
    public AnimationClip LookStartClip;
    public AnimationClip LookTrackClip;
    public AnimationClip LookEndClip;
    public AudioClip Music;
    public Vector3 LocalTurnPosition;
    public Vector3 RemoteTurnPosition;

    public void ApplyCameraClips()
    {
        LaneCamera rig = (LaneCamera)Object.FindObjectOfType(typeof(LaneCamera));
        if (rig != null)
            rig.Setup(IdleCameraClips, FollowStartClip, FollowTrackClip, FollowEndClip, LookStartClip, LookTrackClip, LookEndClip);
    }

    // Music plays in match ready, match play and match result.
    public void UpdateMusic(int phaseId)
    {
        SoundManager sound = SoundManager.GetInstance();
        if (sound == null || Music == null)
            return;
        bool shouldPlay = phaseId == 4 || phaseId == 5 || phaseId == 6;
        bool playing = sound.IsPlaying(Music);
        if (shouldPlay && !playing)
            sound.PlayClip(Music, true, false);
        else if (!shouldPlay && playing)
            sound.Stop(Music);
    }

    public void PlaceForTurn(bool isLocalTurn)
    {
        SetPosition(isLocalTurn ? LocalTurnPosition : RemoteTurnPosition);
    }
}
