using KorvaEngine;

// Every filter component and a reverb zone on one game object, their properties set from script
// by "Class.property" and read back.
public class AudioFilterSetterProbe : MonoBehaviour
{
    static readonly ProbeObjects s_Made = new ProbeObjects();
    static GameObject s_Object;

    public static void Clear()
    {
        s_Made.DestroyAll();
        s_Object = null;
    }

    public static GameObject Make()
    {
        s_Object = s_Made.Make("filters", Vector3.zero, typeof(AudioSource), typeof(AudioLowPassFilter), typeof(AudioHighPassFilter),
                               typeof(AudioEchoFilter), typeof(AudioDistortionFilter), typeof(AudioChorusFilter),
                               typeof(AudioReverbFilter), typeof(AudioReverbZone));
        return s_Object;
    }

    // Sets one property (levels and presets taken as integers where the API has them) and reads
    // it back.
    public static float SetFloat(string name, float value)
    {
        AudioLowPassFilter lowPass = (AudioLowPassFilter)s_Object.GetComponent(typeof(AudioLowPassFilter));
        AudioHighPassFilter highPass = (AudioHighPassFilter)s_Object.GetComponent(typeof(AudioHighPassFilter));
        AudioDistortionFilter distortion = (AudioDistortionFilter)s_Object.GetComponent(typeof(AudioDistortionFilter));
        AudioEchoFilter echo = (AudioEchoFilter)s_Object.GetComponent(typeof(AudioEchoFilter));
        AudioChorusFilter chorus = (AudioChorusFilter)s_Object.GetComponent(typeof(AudioChorusFilter));
        AudioReverbFilter reverb = (AudioReverbFilter)s_Object.GetComponent(typeof(AudioReverbFilter));
        AudioReverbZone zone = (AudioReverbZone)s_Object.GetComponent(typeof(AudioReverbZone));
        switch (name)
        {
            case "AudioLowPassFilter.cutoffFrequency": lowPass.cutoffFrequency = value; return lowPass.cutoffFrequency;
            case "AudioLowPassFilter.lowpassResonaceQ": lowPass.lowpassResonaceQ = value; return lowPass.lowpassResonaceQ;
            case "AudioHighPassFilter.cutoffFrequency": highPass.cutoffFrequency = value; return highPass.cutoffFrequency;
            case "AudioHighPassFilter.highpassResonaceQ": highPass.highpassResonaceQ = value; return highPass.highpassResonaceQ;
            case "AudioDistortionFilter.distortionLevel": distortion.distortionLevel = value; return distortion.distortionLevel;
            case "AudioEchoFilter.delay": echo.delay = value; return echo.delay;
            case "AudioEchoFilter.decayRatio": echo.decayRatio = value; return echo.decayRatio;
            case "AudioEchoFilter.dryMix": echo.dryMix = value; return echo.dryMix;
            case "AudioEchoFilter.wetMix": echo.wetMix = value; return echo.wetMix;
            case "AudioChorusFilter.dryMix": chorus.dryMix = value; return chorus.dryMix;
            case "AudioChorusFilter.wetMix1": chorus.wetMix1 = value; return chorus.wetMix1;
            case "AudioChorusFilter.wetMix2": chorus.wetMix2 = value; return chorus.wetMix2;
            case "AudioChorusFilter.wetMix3": chorus.wetMix3 = value; return chorus.wetMix3;
            case "AudioChorusFilter.delay": chorus.delay = value; return chorus.delay;
            case "AudioChorusFilter.rate": chorus.rate = value; return chorus.rate;
            case "AudioChorusFilter.depth": chorus.depth = value; return chorus.depth;
            case "AudioChorusFilter.feedback": chorus.feedback = value; return chorus.feedback;
            case "AudioReverbFilter.dryLevel": reverb.dryLevel = value; return reverb.dryLevel;
            case "AudioReverbFilter.room": reverb.room = value; return reverb.room;
            case "AudioReverbFilter.roomHF": reverb.roomHF = value; return reverb.roomHF;
            case "AudioReverbFilter.roomRolloff": reverb.roomRolloff = value; return reverb.roomRolloff;
            case "AudioReverbFilter.decayTime": reverb.decayTime = value; return reverb.decayTime;
            case "AudioReverbFilter.decayHFRatio": reverb.decayHFRatio = value; return reverb.decayHFRatio;
            case "AudioReverbFilter.reflectionsLevel": reverb.reflectionsLevel = value; return reverb.reflectionsLevel;
            case "AudioReverbFilter.reflectionsDelay": reverb.reflectionsDelay = value; return reverb.reflectionsDelay;
            case "AudioReverbFilter.reverbLevel": reverb.reverbLevel = value; return reverb.reverbLevel;
            case "AudioReverbFilter.reverbDelay": reverb.reverbDelay = value; return reverb.reverbDelay;
            case "AudioReverbFilter.diffusion": reverb.diffusion = value; return reverb.diffusion;
            case "AudioReverbFilter.density": reverb.density = value; return reverb.density;
            case "AudioReverbFilter.hfReference": reverb.hfReference = value; return reverb.hfReference;
            case "AudioReverbFilter.roomLF": reverb.roomLF = value; return reverb.roomLF;
            case "AudioReverbFilter.lFReference": reverb.lFReference = value; return reverb.lFReference;
            case "AudioReverbFilter.reverbPreset": reverb.reverbPreset = (AudioReverbPreset)(int)value; return (int)reverb.reverbPreset;
            case "AudioReverbZone.minDistance": zone.minDistance = value; return zone.minDistance;
            case "AudioReverbZone.maxDistance": zone.maxDistance = value; return zone.maxDistance;
            case "AudioReverbZone.room": zone.room = (int)value; return zone.room;
            case "AudioReverbZone.roomHF": zone.roomHF = (int)value; return zone.roomHF;
            case "AudioReverbZone.roomLF": zone.roomLF = (int)value; return zone.roomLF;
            case "AudioReverbZone.decayTime": zone.decayTime = value; return zone.decayTime;
            case "AudioReverbZone.decayHFRatio": zone.decayHFRatio = value; return zone.decayHFRatio;
            case "AudioReverbZone.reflections": zone.reflections = (int)value; return zone.reflections;
            case "AudioReverbZone.reflectionsDelay": zone.reflectionsDelay = value; return zone.reflectionsDelay;
            case "AudioReverbZone.reverb": zone.reverb = (int)value; return zone.reverb;
            case "AudioReverbZone.reverbDelay": zone.reverbDelay = value; return zone.reverbDelay;
            case "AudioReverbZone.HFReference": zone.HFReference = value; return zone.HFReference;
            case "AudioReverbZone.LFReference": zone.LFReference = value; return zone.LFReference;
            case "AudioReverbZone.roomRolloffFactor": zone.roomRolloffFactor = value; return zone.roomRolloffFactor;
            case "AudioReverbZone.diffusion": zone.diffusion = value; return zone.diffusion;
            case "AudioReverbZone.density": zone.density = value; return zone.density;
            case "AudioReverbZone.reverbPreset": zone.reverbPreset = (AudioReverbPreset)(int)value; return (int)zone.reverbPreset;
        }
        return float.NaN;
    }

    // The chorus's feedback on a destroyed filter: read and written without a throw.
    public static string FeedbackOfADestroyedChorus()
    {
        AudioChorusFilter chorus = (AudioChorusFilter)s_Object.GetComponent(typeof(AudioChorusFilter));
        DestroyImmediate(chorus);
        try
        {
            chorus.feedback = 0.7f;
            return chorus.feedback.ToString("R");
        }
        catch (System.NullReferenceException)
        {
            return "thrown";
        }
    }
}
