using KorvaEngine;

// Plays a music clip while it is enabled; on its end it can stop all music, except while the
// application quits (the sound manager may be gone by then).
public class MusicClipPlayer : GameBehaviour
{
    public AudioClip clip;
    public bool loop;
    public bool stopAllMusicOnEnd;
    public bool quitting;

    void OnEnable()
    {
        SoundManager sound = SoundManager.GetInstance();
        if (sound == null)
        {
            Debug.LogWarning("MusicClipPlayer: no sound manager for " + name);
            return;
        }
        sound.PlayClip(clip, loop, false);
    }

    void OnDisable()
    {
        if (quitting || !stopAllMusicOnEnd)
            return;
        SoundManager sound = SoundManager.GetInstance();
        if (sound != null)
            sound.StopAllMusic();
    }

    void OnApplicationQuit()
    {
        quitting = true;
    }
}
