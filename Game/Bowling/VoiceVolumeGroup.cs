using KorvaEngine;

// Clips the announcer speaks at one volume.
[System.Serializable]
public class VoiceVolumeGroup
{
    public AudioClip[] clips;
    public float volume = 1.0f;
}
