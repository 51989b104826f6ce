using KorvaEngine;

// Two pieces of music for one screen: the first looping, the second once in its place.
public class SoundSwitcher : GameBehaviour
{
    public AudioClip firstClip;
    public AudioClip secondClip;

    public void PlayFirst()
    {
        SoundManager sound = SoundManager.GetInstance();
        if (sound != null)
            sound.PlayClip(firstClip, true, false);
    }

    public void PlaySecond()
    {
        SoundManager sound = SoundManager.GetInstance();
        if (sound == null)
            return;
        sound.Stop(firstClip);
        sound.PlayClip(secondClip, false, false);
    }
}
