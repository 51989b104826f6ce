using KorvaEngine;

// The banner at the start of every turn, with the turn sound for the local player from the
// second frame on, played once the configured delay after the banner came.
public class PanelTurnBanner : PanelFrameStartPopup
{
    public AudioClip turnSound;
    public float soundDelay;
    // Game time the sound falls due; 0 when none is.
    public float soundTime;

    public override void Show(int frameNumber, bool isLocalPlayer, bool isLastFrame, string nickname, string fallbackName)
    {
        soundTime = isLocalPlayer && frameNumber > 1 ? GetTime() + soundDelay : 0f;
        base.Show(frameNumber, isLocalPlayer, isLastFrame, nickname, fallbackName);
        // The final-frame mark is the local player's; the opponent's turn shows the opponent mark.
        if (lastFrameObject != null)
            lastFrameObject.SetActive(isLocalPlayer && isLastFrame);
    }

    public override void OnUpdate()
    {
        if (soundTime > 0f && GetTime() >= soundTime)
        {
            soundTime = 0f;
            SoundManager.PlayOnce(turnSound);
            Debug.Log("turn banner: turn sound");
        }
    }
}
