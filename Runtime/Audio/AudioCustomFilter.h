#pragma once
// The bridge from a script's OnAudioFilterRead to a custom kit DSP: each mixed block reaches the
// script as one shared pinned float array on the mixing thread, and what it writes goes back.
#include <mono/metadata/appdomain.h>

#include "Platform/AudioKit/AudioKit.h"

class MonoBehaviour;
class AudioSource;

class AudioCustomFilter
{
public:
    explicit AudioCustomFilter(MonoBehaviour* owner);
    ~AudioCustomFilter();
    AudioCustomFilter(const AudioCustomFilter&) = delete;
    AudioCustomFilter& operator=(const AudioCustomFilter&) = delete;

    void Init();
    audiokit::DSP* GetOrCreateDSP();
    audiokit::DSP* GetDSP() const { return m_DSP; }
    void Cleanup();
    void SetPlayingSource(AudioSource* source) { m_PlayingSource = source; }
    AudioSource* GetPlayingSource() const { return m_PlayingSource; }
    MonoBehaviour* GetOwner() const { return m_Owner; }

    static audiokit::Result ReadCallback(audiokit::DSPState* state, float* inBuffer, float* outBuffer, unsigned length, int inChannels,
                                         int outChannels);

private:
    MonoDomain* m_Domain = nullptr;
    audiokit::DSP* m_DSP = nullptr;
    MonoBehaviour* m_Owner = nullptr;
    AudioSource* m_PlayingSource = nullptr;
};
