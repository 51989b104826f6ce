using KorvaEngine;

// Shown with its music while the server looks for an opponent; an exit clip takes it away.
public class MatchSearchBox : GameBehaviour
{
    public string exitClip = "";
    public AudioClip searchingMusic;
    public bool positionSaved;
    public Vector3 savedLocalPosition;

    // Every show starts where the box first stood, whatever an earlier exit clip moved.
    public void Show()
    {
        SetActive(true);
        if (!positionSaved)
        {
            savedLocalPosition = GetLocalPosition();
            positionSaved = true;
        }
        SetLocalPosition(savedLocalPosition);
        SoundManager sound = SoundManager.GetInstance();
        if (sound != null && searchingMusic != null)
            sound.PlayMusic(searchingMusic, true);
    }

    public void Hide()
    {
        StopMusic();
        Animation boxAnimation = GetAnimation();
        if (!string.IsNullOrEmpty(exitClip) && boxAnimation != null)
            boxAnimation.Play(exitClip);
        else
            SetActive(false);
    }

    void StopMusic()
    {
        SoundManager sound = SoundManager.GetInstance();
        if (sound != null && searchingMusic != null)
            sound.Stop(searchingMusic);
    }

    void OnDestroy()
    {
        StopMusic();
    }
}
