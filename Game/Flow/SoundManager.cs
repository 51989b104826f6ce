using System.Collections.Generic;
using KorvaEngine;

// Plays the game's music and effects on two fixed pools of audio sources on its own object (2 for
// music, 20 for effects). Each pool has an on/off factor for the sound settings; the volume the
// game asked for is kept per source, so switching a pool back on restores it. A request that
// finds no free source is dropped: the pools never grow.
public class SoundManager : MonoBehaviour
{
    const int MusicChannelCount = 2;
    const int EffectChannelCount = 20;

    List<SoundChannel> musicChannels = new List<SoundChannel>();
    List<SoundChannel> effectChannels = new List<SoundChannel>();
    Dictionary<AudioSource, float> musicVolumes = new Dictionary<AudioSource, float>();
    Dictionary<AudioSource, float> effectVolumes = new Dictionary<AudioSource, float>();
    // Music sources a pause holds where they stood: a new clip takes an idle channel first, or the
    // resume would find its clip gone.
    HashSet<AudioSource> pausedSources = new HashSet<AudioSource>();
    bool initialised;
    float musicFactor = 1f;
    float effectFactor = 1f;

    static SoundManager instance;

    // The scene's manager, looked up while there is none (an object of a derived class does not
    // count); never created here.
    public static SoundManager GetInstance()
    {
        if (instance == null)
        {
            Object found = FindObjectOfType(typeof(SoundManager));
            instance = found != null && found.GetType() == typeof(SoundManager) ? (SoundManager)found : null;
        }
        return instance;
    }

    // The clip once on the scene's manager; nothing without a clip or a manager.
    public static void PlayOnce(AudioClip clip)
    {
        if (clip == null)
            return;
        SoundManager sound = GetInstance();
        if (sound != null)
            sound.PlayEffect(clip);
    }

    void Awake()
    {
        Init();
    }

    // Fills the pools, once.
    public bool Init()
    {
        if (initialised)
            return initialised;
        instance = this;
        for (int i = 0; i < MusicChannelCount; ++i)
            musicChannels.Add(new SoundChannel(gameObject.AddComponent<AudioSource>()));
        for (int i = 0; i < EffectChannelCount; ++i)
            effectChannels.Add(new SoundChannel(gameObject.AddComponent<AudioSource>()));
        initialised = true;
        return true;
    }

    public void PlayEffect(AudioClip clip)
    {
        PlayOnChannel(clip, false, true, 1f);
    }

    public void PlayEffectAtVolume(AudioClip clip, float volume)
    {
        PlayOnChannel(clip, false, true, volume);
    }

    public void PlayMusic(AudioClip clip, bool loop)
    {
        PlayOnChannel(clip, loop, false, 1f);
    }

    public void PlayClip(AudioClip clip, bool loop, bool isEffect)
    {
        PlayOnChannel(clip, loop, isEffect, 1f);
    }

    public void PlayOnChannel(AudioClip clip, bool loop, bool isEffect, float volume)
    {
        if (clip == null)
            return;
        SoundChannel channel = isEffect ? GetFreeEffectChannel() : GetFreeMusicChannel();
        if (channel == null)
            return;
        float factor = isEffect ? effectFactor : musicFactor;
        Dictionary<AudioSource, float> volumes = isEffect ? effectVolumes : musicVolumes;
        volumes[channel.source] = volume;
        pausedSources.Remove(channel.source);
        channel.source.clip = clip;
        channel.clip = clip;
        channel.source.loop = loop;
        channel.source.volume = volume * factor;
        channel.source.Play();
    }

    // The first channel, music pool first, whose last started clip is this one.
    public SoundChannel FindChannel(AudioClip clip)
    {
        foreach (SoundChannel channel in musicChannels)
        {
            if (channel.clip == clip)
                return channel;
        }
        foreach (SoundChannel channel in effectChannels)
        {
            if (channel.clip == clip)
                return channel;
        }
        return null;
    }

    public bool GetSource(AudioClip clip, out AudioSource source)
    {
        SoundChannel channel = FindChannel(clip);
        source = channel != null ? channel.source : null;
        return source != null;
    }

    public void Stop(AudioClip clip)
    {
        SoundChannel channel = FindChannel(clip);
        if (channel != null && channel.source.isPlaying)
            channel.source.Stop();
        if (channel != null)
            pausedSources.Remove(channel.source);
    }

    public bool IsPlaying(AudioClip clip)
    {
        SoundChannel channel = FindChannel(clip);
        return channel != null && channel.source.isPlaying;
    }

    // The source's volume as it is now, the pool's factor included; 0 when no channel holds the clip.
    public float GetVolume(AudioClip clip)
    {
        SoundChannel channel = FindChannel(clip);
        return channel != null ? channel.source.volume : 0f;
    }

    // Sets a playing source's volume directly, past the kept volume and the factor.
    public void SetVolume(AudioClip clip, float volume)
    {
        SoundChannel channel = FindChannel(clip);
        if (channel != null && channel.source.isPlaying)
            channel.source.volume = volume;
    }

    public SoundChannel GetFreeMusicChannel()
    {
        return FreeChannel(musicChannels);
    }

    public SoundChannel GetFreeEffectChannel()
    {
        return FreeChannel(effectChannels);
    }

    // The first channel not playing, one that no pause holds before a paused one.
    SoundChannel FreeChannel(List<SoundChannel> pool)
    {
        SoundChannel paused = null;
        foreach (SoundChannel channel in pool)
        {
            if (channel.source.isPlaying)
                continue;
            if (!pausedSources.Contains(channel.source))
                return channel;
            if (paused == null)
                paused = channel;
        }
        return paused;
    }

    // The sources keep playing; only their volumes follow the switch.
    public void SetMusicEnabled(bool on)
    {
        musicFactor = ApplyFactor(musicVolumes, on);
    }

    public void SetEffectsEnabled(bool on)
    {
        effectFactor = ApplyFactor(effectVolumes, on);
    }

    public bool IsMusicEnabled() { return musicFactor > 0f; }

    public bool IsEffectsEnabled() { return effectFactor > 0f; }

    static float ApplyFactor(Dictionary<AudioSource, float> volumes, bool on)
    {
        float factor = on ? 1f : 0f;
        foreach (KeyValuePair<AudioSource, float> entry in volumes)
            entry.Key.volume = factor * entry.Value;
        return factor;
    }

    public void StopAllMusic()
    {
        foreach (SoundChannel channel in musicChannels)
            channel.source.Stop();
        pausedSources.Clear();
    }

    public void PauseAllMusic()
    {
        foreach (SoundChannel channel in musicChannels)
            Pause(channel);
    }

    public void ResumeAllMusic()
    {
        foreach (SoundChannel channel in musicChannels)
            Resume(channel);
    }

    public void PauseMusic(AudioClip clip)
    {
        foreach (SoundChannel channel in MusicChannelsOf(clip))
            Pause(channel);
    }

    public void ResumeMusic(AudioClip clip)
    {
        foreach (SoundChannel channel in MusicChannelsOf(clip))
            Resume(channel);
    }

    // Only a source that was playing is held for its resume: pausing an idle one leaves it free.
    void Pause(SoundChannel channel)
    {
        if (channel.source.isPlaying)
            pausedSources.Add(channel.source);
        channel.source.Pause();
    }

    void Resume(SoundChannel channel)
    {
        pausedSources.Remove(channel.source);
        channel.source.Play();
    }

    // By the clip a channel last started, as every other look-up of a clip's channel.
    List<SoundChannel> MusicChannelsOf(AudioClip clip)
    {
        return musicChannels.FindAll(channel => channel.clip == clip);
    }
}
