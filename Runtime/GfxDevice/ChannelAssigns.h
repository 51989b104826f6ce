#pragma once
// Which vertex data channel feeds which vertex input of a program. Passes and programs own
// one; the vertex buffers read it when they bind their inputs; batching copies it.
#include <cstdint>

#include "Runtime/Filters/Mesh/VertexData.h"

enum VertexInput
{
    kVertexInputNone = 0,
    kVertexInputPosition = 1,
    kVertexInputColor = 2,
    kVertexInputNormal = 3,
    kVertexInputTexCoord = 4,  // not fed by the OpenGL ES devices
    kVertexInputTexCoord0 = 5, // 5 to 12: texture coordinates 0 to 7
    kVertexInputAttribute0 = 13, // 13 to 28: generic attributes
    kVertexInputCount = 29
};

class ChannelAssigns
{
public:
    ChannelAssigns();

    void Bind(int channel, int input);
    void Unbind(int input);

    uint32_t GetTargetMap() const { return m_TargetMap; }  // bit per bound input
    uint32_t GetSourceMap() const { return m_SourceMap; }  // bit per channel used
    // The channel feeding the input, or -1.
    int GetSourceForTarget(int input) const { return m_Channels[input]; }
    // True while every bound input is fed from its default channel.
    bool IsDirectlyWired() const { return m_DirectlyWired; }

    // The input a channel feeds by default.
    static int GetDefaultInput(int channel);

private:
    uint32_t m_TargetMap;
    uint32_t m_SourceMap;
    int8_t m_Channels[kVertexInputCount];
    bool m_DirectlyWired;
};

// The vertex channel a program text names ("vertex", "normal", "color", "texcoord",
// "texcoord1", "tangent", any case), or -1.
int GetChannelFromName(const char* name);
