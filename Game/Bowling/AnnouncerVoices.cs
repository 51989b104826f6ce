using System;
using System.Collections.Generic;
using System.Reflection;
using KorvaEngine;

// Gives the announcer the voice of the game's language. A language's clips are named as the
// announcer's own (English) clips with the set's suffix ("voice_spare_0" and "voice_spare_0_fr");
// a language without a set, or a line its set lacks, keeps the English clip. Applied whenever the
// lane's objects come on, so a language chosen in the lobby speaks from the next game.
public class AnnouncerVoices : MonoBehaviour
{
    [Serializable]
    public class VoiceSet
    {
        public string language;
        public string suffix;
        public AudioClip[] clips;
    }

    public Announcer announcer;
    public VoiceSet[] voiceSets;

    // Every clip array of the announcer's calls and exclamations, with the English clips it held.
    readonly List<AudioClip[]> places = new List<AudioClip[]>();
    readonly List<AudioClip[]> english = new List<AudioClip[]>();
    string applied;

    void OnEnable()
    {
        Apply(Localization.exists ? Localization.instance.currentLanguage : null);
    }

    public void Apply(string language)
    {
        if (announcer == null || language == applied)
            return;
        if (places.Count == 0)
            CollectPlaces();
        VoiceSet set = Find(language);
        Dictionary<string, AudioClip> byName = new Dictionary<string, AudioClip>();
        if (set != null && set.clips != null)
        {
            foreach (AudioClip clip in set.clips)
            {
                if (clip != null)
                    byName[clip.name] = clip;
            }
        }
        int missing = 0;
        for (int p = 0; p < places.Count; ++p)
        {
            for (int i = 0; i < places[p].Length; ++i)
            {
                AudioClip own = english[p][i];
                AudioClip spoken;
                if (set == null || own == null)
                    spoken = own;
                else if (!byName.TryGetValue(own.name + "_" + set.suffix, out spoken))
                {
                    spoken = own;
                    ++missing;
                }
                places[p][i] = spoken;
            }
        }
        if (missing > 0)
            Debug.LogWarning("AnnouncerVoices: " + language + " lacks " + missing + " lines; they stay English");
        applied = language;
        Debug.Log("AnnouncerVoices: the announcer speaks " + (set != null ? language : "English"));
    }

    VoiceSet Find(string language)
    {
        if (voiceSets == null || string.IsNullOrEmpty(language))
            return null;
        foreach (VoiceSet set in voiceSets)
        {
            if (set != null && set.language == language)
                return set;
        }
        return null;
    }

    void CollectPlaces()
    {
        foreach (FieldInfo field in typeof(Announcer).GetFields(BindingFlags.Public | BindingFlags.Instance))
        {
            object value = field.GetValue(announcer);
            if (value is Announcement)
                Add(((Announcement)value).variants);
            else if (value is Announcement[])
            {
                foreach (Announcement entry in (Announcement[])value)
                {
                    if (entry != null)
                        Add(entry.variants);
                }
            }
        }
        Add(announcer.prefixClips);
    }

    void Add(AudioClip[] clips)
    {
        if (clips == null)
            return;
        places.Add(clips);
        english.Add((AudioClip[])clips.Clone());
    }
}
