#include "Runtime/GfxDevice/BatchRenderer.h"

#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"

BatchRenderer::BatchRenderer() : m_BatchInstances(kMemDynamicArray)
{
    m_BatchInstances.reserve(128);
}

void BatchRenderer::Add(BaseRenderer* renderer, int subsetIndex, const ChannelAssigns* channels,
                        const Matrix4x4f& xform, int xformType)
{
    const int rendererType = renderer->GetRendererType();
    if (channels != m_ActiveChannels || rendererType != m_ActiveType)
    {
        Flush();
        m_ActiveChannels = channels;
        m_ActiveType = rendererType;
    }

    GfxDevice& device = GetGfxDevice();
    // Batched vertices are pre-transformed into world space, which coordinate generation from
    // object-space positions or normals cannot follow.
    const bool batchable =
        !device.IsPositionRequiredForTexGenAny() && !device.IsNormalRequiredForTexGenAny() &&
        (channels->GetTargetMap() & (1u << kVertexInputPosition)) != 0 &&
        (rendererType == kRendererMesh ||
         (rendererType == kRendererParticleSystem && renderer->GetParticleRenderMode() != 4));
    if (batchable)
    {
        m_BatchInstances.push_back(BatchInstance{xform, renderer, subsetIndex, xformType});
        return;
    }
    device.SetWorldMatrixAndType(xform.GetPtr(), xformType);
    renderer->Render(subsetIndex, *channels);
}

void BatchRenderer::Flush()
{
    const int count = GetInstanceCount();
    if (count == 1)
    {
        const BatchInstance& instance = m_BatchInstances[0];
        GetGfxDevice().SetWorldMatrixAndType(instance.xform.GetPtr(), instance.xformType);
        instance.renderer->Render(instance.subsetIndex, *m_ActiveChannels);
    }
    else if (count > 1)
    {
        m_BatchInstances[0].renderer->RenderMultiple(m_BatchInstances.data(), count, *m_ActiveChannels);
    }
    m_BatchInstances.clear();
    m_ActiveChannels = nullptr;
    m_ActiveType = kRendererUnknown;
}
