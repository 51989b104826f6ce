#pragma once
// Draws the interactive cloth of its game object. The simulation owns the vertices, already in
// world space: the renderer copies them (with the channels a pass asks for that the cloth has)
// into a vertex buffer of its own when they change, draws the whole mesh in one call, keeps its
// bounds from the simulated positions and can hold the simulation while it is not seen.
#include <vector>

#include "Runtime/Filters/Renderer/Renderer.h"

class InteractiveCloth;
class VBO;

class ClothRenderer : public Renderer
{
    REGISTER_DERIVED_CLASS(ClothRenderer, Renderer, 161)
    DECLARE_OBJECT_SERIALIZE()

public:
    ClothRenderer(MemLabelId label, ObjectCreationMode mode);
    ~ClothRenderer() override;

    void AwakeFromLoad(int awakeMode) override;
    void ResetToDefaults() override;
    void Deactivate(int deactivateMode) override;
    void UpdateRenderer() override;
    void UpdateTransformInfo() override;
    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;
    // The subset is ignored: the whole cloth is one draw.
    void Render(int subsetIndex, const ChannelAssigns& channels) override;

    bool GetPauseWhenNotVisible() const { return m_PauseWhenNotVisible; }
    // Takes effect at the next visibility change.
    void SetPauseWhenNotVisible(bool pause) { m_PauseWhenNotVisible = pause; }
    bool IsPausedWhileInvisible() const { return m_PausedWhileInvisible; }

    // The channels the buffer holds, and those a pass asked for that the cloth does not have.
    UInt32 GetHeldChannels() const { return m_HeldChannels; }
    UInt32 GetMissingChannels() const { return m_MissingChannels; }
    // The box of the simulated positions as last taken from the cloth (world space).
    const AABB& GetClothBounds() const { return m_ClothBounds; }
    VBO* GetVBO() const { return m_VBO; }

private:
    InteractiveCloth* GetCloth() const;
    void CreateVBO();
    // Takes what the cloth simulated since the last call, and the bounds of it.
    void UpdateClothData(InteractiveCloth& cloth);
    // Writes the cloth's vertices with the requested channels it has; false when the buffer
    // could not be written.
    bool UpdateVBO(InteractiveCloth& cloth, UInt32 requested);

    VBO* m_VBO = nullptr;
    UInt32 m_HeldChannels = 0;
    UInt32 m_MissingChannels = 0;
    AABB m_ClothBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    bool m_PauseWhenNotVisible = true;
    bool m_PausedWhileInvisible = false;
    bool m_ClothBoundsDirty = true;
    // Data taken from the cloth that the buffer does not hold yet.
    bool m_VBOStale = true;
    // The buffer keeps a pointer to the indices it draws: they live here, not in the cloth.
    std::vector<UInt16> m_Indices;
    int m_VertexCount = 0;
};

template <class TransferFunction>
void ClothRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_PauseWhenNotVisible, "m_PauseWhenNotVisible");
    transfer.Align();
}
