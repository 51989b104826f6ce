using KorvaEngine;

// The banner at the start of every turn, with the turn sound for the local player from the
// second frame on, played once the configured delay after the banner came. The delay counts on
// real time, the clock the banner's opening clip runs on: game time gains at most a third of a
// second in a frame, and after a frame that stalled for a second the clip had ended and the
// banner closed while its sound was still not due.
public class PanelTurnBanner : PanelFrameStartPopup
{
    public AudioClip turnSound;
    public float soundDelay;
    // Real time since start-up the sound falls due; 0 when none is.
    public float soundTime;

    public override void Show(int frameNumber, bool isLocalPlayer, bool isLastFrame, string nickname, string fallbackName)
    {
        soundTime = isLocalPlayer && frameNumber > 1 ? Time.realtimeSinceStartup + soundDelay : 0f;
        base.Show(frameNumber, isLocalPlayer, isLastFrame, nickname, fallbackName);
        // The final-frame mark is the local player's; the opponent's turn shows the opponent mark.
        if (lastFrameObject != null)
            lastFrameObject.SetActive(isLocalPlayer && isLastFrame);
    }

    public override void OnUpdate()
    {
        if (soundTime > 0f && Time.realtimeSinceStartup >= soundTime)
        {
            soundTime = 0f;
            SoundManager.PlayOnce(turnSound);
            Debug.Log("turn banner: turn sound");
        }
    }
}
