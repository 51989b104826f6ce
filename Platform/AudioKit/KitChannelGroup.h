#pragma once
// A named mixing bus: voices and child groups sum into it, its DSP chain processes the sum in
// the order the units were added, then its volume applies and the result goes to its parent.
#include <string>
#include <vector>

#include "Platform/AudioKit/AudioKit.h"
#include "Platform/AudioKit/KitMemory.h"

namespace audiokit
{
class ChannelGroup
{
public:
    // Child groups go to the master group, voices too.
    Result release();
    Result setVolume(float volume);
    Result getVolume(float* volume);
    Result setMute(bool mute);
    Result setPaused(bool paused);
    // Moves the group under this one (and connects its output again).
    Result addGroup(ChannelGroup* group);
    Result getParentGroup(ChannelGroup** group);
    // Appends the unit to the chain (taking it out of another chain first).
    Result addDSP(DSP* dsp);
    Result getDSPHead(DSP** dsp);
    Result getName(std::string* name);
    // The latest mixed output of this group (the master: the whole mix).
    Result getWaveData(float* values, int count, int channelOffset);
    Result getSpectrum(float* values, int count, int channelOffset, int window);

private:
    friend class System;
    friend class DSP;
    ChannelGroup() = default;
    ~ChannelGroup();

    System* m_System = nullptr;
    std::string m_Name;
    ChannelGroup* m_Parent = nullptr;
    std::vector<ChannelGroup*> m_Children;
    std::vector<DSP*> m_Chain;
    DSP* m_Head = nullptr;
    float m_Volume = 1.0f;
    bool m_Mute = false;
    bool m_Paused = false;
    // The playing voices whose group this is: releasing a group none plays in looks at no voice.
    int m_PlayingVoices = 0;
    KitFloats m_Buffer;
};
}  // namespace audiokit
