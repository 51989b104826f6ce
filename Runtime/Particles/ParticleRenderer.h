#pragma once
// Draws the legacy particles of the emitter on its game object as camera-facing, stretched or
// axis-aligned quads with frames of a texture grid, built on the CPU in view space.
#include <vector>

#include "Runtime/Filters/Renderer/Renderer.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"

class ParticleEmitter;
struct EmitterParticle;

enum LegacyParticleRenderMode
{
    kLegacyBillboard = 0,
    kLegacyStretchedForward = 1,
    kLegacySortedBillboard = 2,
    kLegacyStretchedBackward = 3,
    kLegacyHorizontalBillboard = 4,
    kLegacyVerticalBillboard = 5,
};

// One corner of a legacy particle quad: view-space position, normal, colour, texture coordinate.
struct LegacyParticleVertex
{
    Vector3f position;
    Vector3f normal;
    UInt32 color;
    float u, v;
};
static_assert(sizeof(LegacyParticleVertex) == 36, "the legacy quad vertex is 36 bytes");

// What a draw needs besides the particles: the model-view matrix, the camera, the size limit.
struct LegacyParticleView
{
    Matrix4x4f modelView;
    Vector3f cameraVelocity = Vector3f(0, 0, 0);  // in simulation space
    Vector3f axis1 = Vector3f(1, 0, 0), axis2 = Vector3f(0, 0, 1);  // horizontal and vertical billboards
    float sizeFactor = 0.0f;  // perspective: −z × sizeFactor is the largest drawn size
    float sizeOffset = 0.0f;  // orthographic: the largest drawn size
};

class ParticleRenderer : public Renderer
{
    REGISTER_DERIVED_CLASS(ParticleRenderer, Renderer, 26)
    DECLARE_OBJECT_SERIALIZE()

public:
    ParticleRenderer(MemLabelId label, ObjectCreationMode mode);

    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void ResetToDefaults() override;
    void UpdateTransformInfo() override;
    void UpdateRenderer() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;

    // The emitter's step lists the renderer so that it is shown or hidden before the next render.
    void UpdateParticleRenderer() { SetUpdateListed(true); }
    void UpdateUVFrames();
    void SetUVFrames(const Rectf* frames, int count);
    const std::vector<Rectf>& GetUVFrames() const { return m_Frames; }
    void SetUVAnimationXTile(int tiles);
    void SetUVAnimationYTile(int tiles);
    void SetUVAnimationCycles(float cycles);
    int GetUVAnimationXTile() const { return m_XTile; }
    int GetUVAnimationYTile() const { return m_YTile; }
    float GetUVAnimationCycles() const { return m_Cycles; }

    // Writes 4 × count vertices for the particles (sorting them first in mode 2).
    void GenerateQuads(const LegacyParticleView& view, EmitterParticle* particles, int count,
                       LegacyParticleVertex* out) const;

    int m_StretchParticles = kLegacyBillboard;
    float m_LengthScale = 2.0f;
    float m_VelocityScale = 0.0f;
    float m_MaxParticleSize = 0.25f;  // share of the view width at the particle's depth
    float m_CameraVelocityScale = 0.0f;

private:
    ParticleEmitter* GetEmitter() const;

    int m_XTile = 1;
    int m_YTile = 1;
    float m_Cycles = 1.0f;
    std::vector<Rectf> m_Frames;
};

// The stored "UV Animation" block.
struct ParticleUVAnimation
{
    int& xTile;
    int& yTile;
    float& cycles;
    static const char* GetTypeString() { return "UVAnimation"; }
    static constexpr bool kMightContainPPtr = false;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(xTile, "x Tile", 2048);
        transfer.Transfer(yTile, "y Tile", 2048);
        transfer.Transfer(cycles, "cycles", 2048);
    }
};

template <class TransferFunction>
void ParticleRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_StretchParticles, "m_StretchParticles", 2048);
    transfer.Transfer(m_LengthScale, "m_LengthScale", 2048);
    transfer.Transfer(m_VelocityScale, "m_VelocityScale");
    transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize");
    ParticleUVAnimation animation{m_XTile, m_YTile, m_Cycles};
    transfer.Transfer(animation, "UV Animation");
}
