using System.Collections;
using KorvaEngine;

// Audio tweens fade a source's volume and bend its pitch; a one-shot plays a clip once and lasts
// as long as the clip plays at the source's pitch.
public partial class Tween
{
    public static void AudioTo(GameObject target, float volume, float pitch, float time)
    {
        AudioTo(target, MakeArgs(Keys.volume, volume, Keys.pitch, pitch, Keys.duration, time));
    }

    public static void AudioTo(GameObject target, Hashtable args)
    {
        args = NormalizeArgs(args);
        if (!args.Contains(Keys.ease))
            args[Keys.ease] = EaseType.linear.ToString();
        LaunchKind(target, args, Words.audio, Words.to);
    }

    public static void AudioFrom(GameObject target, float volume, float pitch, float time)
    {
        AudioFrom(target, MakeArgs(Keys.volume, volume, Keys.pitch, pitch, Keys.duration, time));
    }

    // The source takes the given volume and pitch at once and returns to its own.
    public static void AudioFrom(GameObject target, Hashtable args)
    {
        args = NormalizeArgs(args);
        AudioSource source = SourceOf(target.audio, args);
        if (source == null)
        {
            Debug.LogWarning("Tween.AudioFrom: '" + target.name + "' has no audio source: nothing launched.");
            return;
        }
        float volume = source.volume, pitch = source.pitch;
        source.volume = args.Contains(Keys.volume) ? (float)args[Keys.volume] : volume;
        source.pitch = args.Contains(Keys.pitch) ? (float)args[Keys.pitch] : pitch;
        args[Keys.volume] = volume;
        args[Keys.pitch] = pitch;
        if (!args.Contains(Keys.ease))
            args[Keys.ease] = EaseType.linear.ToString();
        LaunchKind(target, args, Words.audio, Words.to);
    }

    public static void OneShot(GameObject target, AudioClip clip, float delay)
    {
        OneShot(target, MakeArgs(Keys.audioclip, clip, Keys.delay, delay));
    }

    public static void OneShot(GameObject target, Hashtable args)
    {
        LaunchKind(target, NormalizeArgs(args), Words.oneshot, null);
    }

    // The audiosource value, unless absent or null; else the object's own source.
    static AudioSource SourceOf(AudioSource own, Hashtable args)
    {
        if (args.Contains(Keys.audiosource))
        {
            var given = (AudioSource)args[Keys.audiosource];
            if (given != null)
                return given;
        }
        return own;
    }

    void PrepareAudio()
    {
        vector2Targets = new Vector2[3];
        audioSource = SourceOf(audio, arguments);
        if (audioSource == null)
        {
            Debug.LogWarning("An audio tween on '" + gameObject.name + "' has no audio source: it ends.");
            Dispose();
            return;
        }
        vector2Targets[0] = vector2Targets[1] = new Vector2(audioSource.volume, audioSource.pitch);
        if (arguments.Contains(Keys.volume))
            vector2Targets[1].x = (float)arguments[Keys.volume];
        if (arguments.Contains(Keys.pitch))
            vector2Targets[1].y = (float)arguments[Keys.pitch];
        applyStep = StepAudio;
    }

    void StepAudio()
    {
        vector2Targets[2].x = easing(vector2Targets[0].x, vector2Targets[1].x, percentage);
        vector2Targets[2].y = easing(vector2Targets[0].y, vector2Targets[1].y, percentage);
        audioSource.volume = vector2Targets[2].x;
        audioSource.pitch = vector2Targets[2].y;
        if (percentage == 1f)
        {
            audioSource.volume = vector2Targets[1].x;
            audioSource.pitch = vector2Targets[1].y;
        }
    }

    void PrepareOneShot()
    {
        var clip = arguments.Contains(Keys.audioclip) ? (AudioClip)arguments[Keys.audioclip] : null;
        if (clip == null)
        {
            Debug.LogWarning("A one-shot tween on '" + gameObject.name + "' has no audio clip: it ends.");
            Dispose();
            return;
        }
        audioSource = SourceOf(audio, arguments);
        if (audioSource == null)
        {
            audioSource = (AudioSource)gameObject.AddComponent(typeof(AudioSource));
            audioSource.playOnAwake = false;
        }
        audioSource.clip = clip;
        if (arguments.Contains(Keys.pitch))
            audioSource.pitch = (float)arguments[Keys.pitch];
        if (arguments.Contains(Keys.volume))
            audioSource.volume = (float)arguments[Keys.volume];
        // A pitch of zero or below would never end: such a shot is timed by the clip itself.
        float pitch = audioSource.pitch;
        duration = pitch > 0f ? clip.length / pitch : clip.length;
    }
}
