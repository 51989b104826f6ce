#pragma once
// Draws a camera-facing ribbon through points that scripts set, its width and colour running
// from the first point to the last; the points are world positions or local to the transform.
#include <vector>

#include "Runtime/Filters/Mesh/LineBuilder.h"
#include "Runtime/Filters/Renderer/Renderer.h"

class LineRenderer : public Renderer
{
    REGISTER_DERIVED_CLASS(LineRenderer, Renderer, 120)
    DECLARE_OBJECT_SERIALIZE()

public:
    // Two vertices a point must fit one dynamic buffer chunk of 16-bit vertex numbers.
    static constexpr int kMaxVertexCount = 32767;

    LineRenderer(MemLabelId label, ObjectCreationMode mode);
    static void InitializeClass();

    void AwakeFromLoad(int awakeMode) override;
    void ResetToDefaults() override;
    void UpdateRenderer() override;
    void UpdateTransformInfo() override;
    void UpdateLocalAABB() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;

    void SetVertexCount(int count);
    void SetPosition(int index, const Vector3f& position);
    void SetWidth(float start, float end);
    void SetColors(const ColorRGBAf& start, const ColorRGBAf& end);
    bool GetUseWorldSpace() const { return m_UseWorldSpace; }
    void SetUseWorldSpace(bool world);
    const std::vector<Vector3f>& GetPositions() const { return m_Positions; }
    const LineParameters& GetParameters() const { return m_Parameters; }

private:
    bool m_UseWorldSpace = false;
    LineParameters m_Parameters;
    std::vector<Vector3f> m_Positions;
};

template <class TransferFunction>
void LineRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Positions, "m_Positions");
    transfer.Transfer(m_Parameters, "m_Parameters");
    transfer.Transfer(m_UseWorldSpace, "m_UseWorldSpace");
}
