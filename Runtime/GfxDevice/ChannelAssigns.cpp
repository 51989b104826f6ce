/*
 * Records which vertex channel feeds each program input: Bind and Unbind keep a channel per input,
 * bit masks, and a flag that tells whether the bound pairs are the default ones.
 */
#include "Runtime/GfxDevice/ChannelAssigns.h"

#include <cstring>
#include <string>

namespace
{
// Indexed by channel, and not a fixed offset: channel 1 feeds input 3, channel 2 input 2.
constexpr int kDefaultInputs[kShaderChannelCount] = {
    kVertexInputPosition, kVertexInputNormal,        kVertexInputColor,
    kVertexInputTexCoord0, kVertexInputTexCoord0 + 1, kVertexInputTexCoord0 + 2,
};

bool IsDefaultPair(int channel, int input)
{
    return channel >= 0 && channel < kShaderChannelCount && kDefaultInputs[channel] == input;
}
}

ChannelAssigns::ChannelAssigns() : m_TargetMap(0), m_SourceMap(0), m_DirectlyWired(true)
{
    // Filling the bytes with 0xFF makes each int8_t entry -1, the mark for an unbound input.
    std::memset(m_Channels, -1, sizeof(m_Channels));
}

int ChannelAssigns::GetDefaultInput(int channel)
{
    return kDefaultInputs[channel];
}

void ChannelAssigns::Bind(int channel, int input)
{
    if (input < 0 || input >= kVertexInputCount || channel < 0 || channel >= kShaderChannelCount)
        return;
    m_Channels[input] = int8_t(channel);
    m_TargetMap |= 1u << input;
    m_SourceMap |= 1u << channel;
    if (m_DirectlyWired)
        m_DirectlyWired = IsDefaultPair(channel, input);
}

void ChannelAssigns::Unbind(int input)
{
    if (input < 0 || input >= kVertexInputCount)
        return;
    m_TargetMap &= ~(1u << input);
    m_Channels[input] = -1;
    // The removed pair may have been the only non-default one, so the flag is worked out again
    // from what is left.
    m_DirectlyWired = true;
    for (int other = 0; other < kVertexInputCount; ++other)
    {
        if (m_Channels[other] != -1 && !IsDefaultPair(m_Channels[other], other))
            m_DirectlyWired = false;
    }
}

// Only whole names match, so texcoord0 gives -1; name must not be null.
int GetChannelFromName(const char* name)
{
    static const char* const kNames[] = {"VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TANGENT"};
    std::string upper(name);
    for (char& c : upper)
    {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    for (int channel = 0; channel < int(sizeof(kNames) / sizeof(kNames[0])); ++channel)
    {
        if (upper == kNames[channel])
            return channel;
    }
    return -1;
}
