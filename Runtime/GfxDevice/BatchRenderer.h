#pragma once
// Collects consecutive renderers that share a material pass and draws them one by one or, for
// the kinds that batch, as one run. The render loops call Flush whenever a run must end before
// the next draw.
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Memory/DynamicArray.h"

class ChannelAssigns;

struct BatchInstance
{
    Matrix4x4f xform;
    BaseRenderer* renderer;
    int subsetIndex;
    int xformType;
};

class BatchRenderer
{
public:
    BatchRenderer();
    ~BatchRenderer() { Flush(); }

    void Add(BaseRenderer* renderer, int subsetIndex, const ChannelAssigns* channels, const Matrix4x4f& xform,
             int xformType);
    void Flush();

    int GetInstanceCount() const { return int(m_BatchInstances.size()); }

private:
    DynamicArray<BatchInstance> m_BatchInstances;
    // The run's bindings, compared by identity: equal content in another record starts a new run.
    const ChannelAssigns* m_ActiveChannels = nullptr;
    int m_ActiveType = kRendererUnknown;
};
