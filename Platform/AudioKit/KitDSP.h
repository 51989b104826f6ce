#pragma once
// A DSP unit: a built-in effect with indexed parameters, a custom unit whose read callback
// processes each block, or the head of a channel group.
#include <memory>
#include <vector>

#include "Platform/AudioKit/AudioKit.h"

namespace audiokit
{
class EffectProcessor;

class DSP
{
public:
    Result release();
    Result setBypass(bool bypass);
    Result getBypass(bool* bypass);
    Result setParameter(int index, float value);
    Result getParameter(int index, float* value);
    // Takes the unit out of whatever chain holds it.
    Result remove();
    // On a group head: outputs false keeps the group's output, true cuts it off its parent.
    Result disconnectAll(bool inputs, bool outputs);
    Result setUserData(void* userData);
    Result getUserData(void** userData);
    Result getType(int* type);

private:
    friend class System;
    friend class ChannelGroup;
    DSP() = default;
    ~DSP();
    // In place over interleaved frames.
    void Process(float* buffer, unsigned frames, int channels);

    System* m_System = nullptr;
    int m_Type = 0;  // 0: custom or group head
    DSPDescription m_Description;
    std::unique_ptr<EffectProcessor> m_Effect;
    std::vector<float> m_Scratch;
    ChannelGroup* m_Chain = nullptr;  // the group whose chain holds it
    ChannelGroup* m_HeadOf = nullptr;
    bool m_Bypass = false;
    bool m_OutputConnected = true;  // group heads
    void* m_UserData = nullptr;
};
}  // namespace audiokit
