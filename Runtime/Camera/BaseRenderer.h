#pragma once
// What the render loops and the batch collection need of a renderer: its kind and how it draws
// one subset, or a run of renderers of its kind at once.
#include <cstdint>

class ChannelAssigns;
struct BatchInstance;

enum RendererType
{
    kRendererUnknown = 0,
    kRendererMesh = 1,
    kRendererSkinnedMesh = 2,
    kRendererCloth = 3,
    kRendererLegacyParticle = 5,
    kRendererTrail = 6,
    kRendererLine = 7,
    kRendererParticleSystem = 8,
    kRendererIntermediate = 9,
};

class BaseRenderer
{
public:
    explicit BaseRenderer(RendererType type) : m_RendererType(uint8_t(type)) {}
    virtual ~BaseRenderer() = default;

    RendererType GetRendererType() const { return RendererType(m_RendererType); }
    // Draws one subset with the current pass; the world matrix is already set.
    virtual void Render(int subsetIndex, const ChannelAssigns& channels) = 0;
    // Draws a run of renderers of this one's kind together (mesh and particle-system renderers
    // batch; the batch collection calls it only for those).
    virtual void RenderMultiple(const BatchInstance* instances, int count, const ChannelAssigns& channels) = 0;
    // The particle-system renderer's render mode; mode 4 is never batched.
    virtual int GetParticleRenderMode() const { return 0; }

private:
    uint8_t m_RendererType;
};
