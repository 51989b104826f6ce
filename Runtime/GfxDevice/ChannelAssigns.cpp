#include "Runtime/GfxDevice/ChannelAssigns.h"

#include <cstring>

namespace
{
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
    m_DirectlyWired = true;
    for (int other = 0; other < kVertexInputCount; ++other)
    {
        if (m_Channels[other] != -1 && !IsDefaultPair(m_Channels[other], other))
            m_DirectlyWired = false;
    }
}
