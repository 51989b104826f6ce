/*
 * Turns the emitter's particles into view-space quads on the CPU and draws them in one call.
 * Render gathers the matrices, the camera velocity and the size limit into a LegacyParticleView,
 * has GenerateQuads write four vertices per particle into a dynamic buffer chunk, and draws that
 * chunk under an identity view matrix. UpdateUVFrames builds the table of texture frames that
 * GenerateQuads reads; an empty table stands for the whole texture. UpdateRenderer shows or hides
 * the renderer by the emitter's particle count, and UpdateTransformInfo widens the emitter's box
 * by the particle size. The sort keys are shared between renderers, so two sorted draws must not
 * run at once.
 */
#include "Runtime/Particles/ParticleRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/VertexData.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/VBO.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

IMPLEMENT_CLASS(ParticleRenderer, false)
IMPLEMENT_OBJECT_SERIALIZE(ParticleRenderer)

namespace
{
// Must name the channels of LegacyParticleVertex and no others: 12 bytes of position, 12 of
// normal, 4 of colour and 8 of texture coordinate make its 36 bytes.
constexpr UInt32 kLegacyQuadChannels =
    kShaderChannelsVertex | kShaderChannelsNormal | kShaderChannelsColor | kShaderChannelsTexCoord0;

// The sort keys of mode 2, shared by every renderer and kept between frames.
std::vector<float> gSortKeys;

float Length2D(float x, float y) { return std::sqrt(x * x + y * y); }

// The frame count × cycles, whole: past the int range it is already whole as a float, and
// converting it to int there would be undefined.
float WholeFrameSteps(int frameCount, float cycles)
{
    const float steps = float(frameCount) * cycles;
    // Written as a negation so that NaN also ends up at 0.
    if (!(steps > 0.0f))
        return 0.0f;
    // 16 frames at 1.3 cycles are 20.8 steps, cut to 20.
    return steps < 2147483648.0f ? float(int(steps)) : steps;
}

// (unsigned)steps mod frameCount, also for steps past 32 bits (whole numbers there, so the
// remainder is exact); an infinite count of steps shows the first frame.
unsigned FrameIndex(float steps, unsigned frameCount)
{
    if (steps < 4294967296.0f)
        return steps > 0.0f ? unsigned(steps) % frameCount : 0u;
    // NaN fails the comparison above and is caught here together with infinity.
    if (!std::isfinite(steps))
        return 0u;
    return unsigned(std::fmod(double(steps), double(frameCount)));
}

Vector3f Normalized(const Vector3f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.00001f ? v / length : Vector3f(0, 0, 0);
}

// An insertion sort by neighbour swaps on view-space z. The camera looks along negative z, so
// ascending keys put the farthest particle first. Swapping on strictly smaller keys leaves
// particles of equal depth in their order, and the caller's array itself is reordered.
void SortBackToFront(const Matrix4x4f& modelView, EmitterParticle* particles, int count)
{
    if (int(gSortKeys.size()) < count)
        gSortKeys.resize(size_t(count));
    for (int i = 0; i < count; ++i)
    {
        const Vector3f& p = particles[i].position;
        // The translation of the matrix is left out: it would add the same amount to every key and
        // cannot change the order.
        gSortKeys[size_t(i)] = modelView.Get(2, 0) * p.x + modelView.Get(2, 1) * p.y + modelView.Get(2, 2) * p.z;
    }
    // Cheap when the order changes little from frame to frame.
    for (int i = 0; i + 1 < count;)
    {
        // After a swap the index goes back one place, so the smaller key keeps sinking. Keys -2,
        // -5, -3 become -5, -2, -3, then -5, -3, -2.
        if (gSortKeys[size_t(i + 1)] < gSortKeys[size_t(i)])
        {
            std::swap(gSortKeys[size_t(i)], gSortKeys[size_t(i + 1)]);
            std::swap(particles[i], particles[i + 1]);
            if (i > 0)
                --i;
        }
        else
            ++i;
    }
}
}

ParticleRenderer::ParticleRenderer(MemLabelId label, ObjectCreationMode mode)
    : Renderer(kRendererLegacyParticle, label, mode)
{
    // Hidden until UpdateRenderer finds an emitter with particles.
    SetVisible(false);
}

void ParticleRenderer::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_StretchParticles = kLegacyBillboard;
    m_LengthScale = 2.0f;
    m_VelocityScale = 0.0f;
    m_MaxParticleSize = 0.25f;
    m_XTile = m_YTile = 1;
    m_Cycles = 1.0f;
    m_CameraVelocityScale = 0.0f;
}

void ParticleRenderer::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // The frame table is not among the transferred fields, so it is rebuilt from the tile counts
    // that were loaded.
    UpdateUVFrames();
}

void ParticleRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    // The negated tests here and below turn NaN into 0 as well as negative values.
    if (!(m_MaxParticleSize > 0.0f))
        m_MaxParticleSize = 0.0f;
    if (!(m_Cycles > 0.0f))
        m_Cycles = 0.0f;
    if (m_XTile < 2)
        m_XTile = 1;
    if (m_YTile < 2)
        m_YTile = 1;
}

void ParticleRenderer::UpdateUVFrames()
{
    m_XTile = std::max(m_XTile, 1);
    m_YTile = std::max(m_YTile, 1);
    m_Frames.clear();
    // Multiplied in 64 bits, since two large tile counts would overflow an int. A 1 × 1 grid
    // leaves the table empty, which GenerateQuads draws as the whole texture.
    const std::int64_t n = std::int64_t(m_XTile) * m_YTile;
    // A grid of more frames than a particle can tell apart is refused: it sizes an allocation.
    if (n == 1 || n > (1 << 20))
        return;
    m_Frames.resize(size_t(n));
    // Frames run left to right from the top row, while v grows upwards. In a 4 × 2 grid, frame 5
    // has x = 1/4 and y = 1 - 1/2 - 1/2 = 0: the second cell of the bottom row.
    for (int i = 0; i < int(n); ++i)
        m_Frames[size_t(i)] = Rectf(float(i % m_XTile) / float(m_XTile),
                                    1.0f - 1.0f / float(m_YTile) - float(i / m_XTile) / float(m_YTile),
                                    1.0f / float(m_XTile), 1.0f / float(m_YTile));
}

void ParticleRenderer::SetUVFrames(const Rectf* frames, int count)
{
    // A table set here lasts until UpdateUVFrames next runs, on load or when a tile count changes.
    // A null pointer or a count of 0 leaves the whole texture as the frame.
    m_Frames.clear();
    if (count <= 0 || frames == nullptr)
        return;
    // A table whose bytes do not fit 32 bits is refused: it is no grid a texture could hold.
    if (std::uint64_t(count) * sizeof(Rectf) > std::numeric_limits<UInt32>::max())
    {
        ErrorString(FormatString("ParticleRenderer.uvTiles: %d frames are too many", count));
        return;
    }
    m_Frames.assign(frames, frames + count);
}

void ParticleRenderer::SetUVAnimationXTile(int tiles)
{
    tiles = std::max(tiles, 1);
    // Setting the same count again returns early, so a table given to SetUVFrames survives it.
    if (tiles == m_XTile)
        return;
    m_XTile = tiles;
    UpdateUVFrames();
}

void ParticleRenderer::SetUVAnimationYTile(int tiles)
{
    tiles = std::max(tiles, 1);
    if (tiles == m_YTile)
        return;
    m_YTile = tiles;
    UpdateUVFrames();
}

void ParticleRenderer::SetUVAnimationCycles(float cycles)
{
    // NaN is no count of cycles: 0, as a stored one becomes on load.
    m_Cycles = cycles > 0.0f ? cycles : 0.0f;
}

ParticleEmitter* ParticleRenderer::GetEmitter() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponent<ParticleEmitter>() : nullptr;
}

void ParticleRenderer::UpdateTransformInfo()
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
    if (transform == nullptr)
        return;
    TransformInfo& info = m_TransformInfo;
    if (m_TransformDirty)
    {
        info.invScale = 1.0f;
        info.transformType = GetTransformForRendering().CalculateLocalToWorldMatrix(info.worldMatrix);
    }
    if (!m_BoundsDirty)
        return;
    ParticleEmitter* emitter = GetEmitter();
    if (emitter == nullptr)
    {
        info.localAABB = info.worldAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        return;
    }
    const ParticleEmitterState& state = emitter->GetState();
    // A copy, so the tails added below do not reach the emitter's own box.
    MinMaxAABB box = state.aabb;
    if (m_StretchParticles == kLegacyStretchedBackward)
    {
        for (const EmitterParticle& p : emitter->GetParticles())
        {
            // The tail reaches speed × velocity scale + length scale × size behind the particle,
            // as in GenerateQuads: at speed 4, scales 0.5 and 2 and size 1 that is 4 units.
            // Near-zero speeds are skipped to avoid dividing by zero.
            const float speed2 = SqrMagnitude(p.velocity);
            if (speed2 > 0.00001f)
                box.Encapsulate(p.position - p.velocity * (m_VelocityScale + m_LengthScale * p.size / std::sqrt(speed2)));
        }
    }
    // A box whose minimum lies above its maximum, or holds NaN in x, is replaced by a point at the
    // origin.
    if (!(box.m_Min.x <= box.m_Max.x))
        box = MinMaxAABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    // Half the diagonal of a square with the largest particle's side, so a quad turned to any
    // angle still fits: size 2 widens the box by about 1.41.
    const float e = state.maxParticleSize * 0.70710677f;
    const Vector3f widen(e, e, e);
    const AABB bounds(((box.m_Min - widen) + (box.m_Max + widen)) * 0.5f, ((box.m_Max + widen) - (box.m_Min - widen)) * 0.5f);
    // The emitter's box is in simulation space, so one of the two boxes is the given one and the
    // other is derived with position and rotation, without scale, just as Render places the
    // particles.
    if (state.useWorldSpace)
    {
        info.worldAABB = bounds;
        info.localAABB = InverseTransformAABBByPositionRotation(bounds, transform->GetPosition(), transform->GetRotation());
    }
    else
    {
        info.localAABB = bounds;
        info.worldAABB = TransformAABBByPositionRotation(bounds, transform->GetPosition(), transform->GetRotation());
    }
}

void ParticleRenderer::UpdateRenderer()
{
    if (ParticleEmitter* emitter = GetEmitter())
    {
        const bool hasParticles = emitter->GetParticleCount() > 0;
        SetVisible(hasParticles);
        if (hasParticles)
            BoundsChanged();
    }
    else
        SetUpdateListed(false);
    Super::UpdateRenderer();
}

// The corners are written in the order top left, top right, bottom right, bottom left of the
// frame. The out array must hold 4 × count vertices, and in mode 2 the particles array comes back
// sorted.
void ParticleRenderer::GenerateQuads(const LegacyParticleView& view, EmitterParticle* particles, int count,
                                     LegacyParticleVertex* out) const
{
    int mode = m_StretchParticles;
    if (mode == kLegacySortedBillboard)
    {
        SortBackToFront(view.modelView, particles, count);
        mode = kLegacyBillboard;
    }
    else if (mode == kLegacyVerticalBillboard)
        mode = kLegacyHorizontalBillboard;
    const int frameCount = int(m_Frames.size());
    const float frameSteps = WholeFrameSteps(frameCount, m_Cycles);
    const Matrix4x4f& mv = view.modelView;
    auto limit = [&view](float size, float z) {
        // Gives half the drawn size. With a factor of 0.25 at z = -10 the largest size is 2.5, so
        // a particle of size 4 gets 1.25. A zero factor selects the orthographic limit.
        const float largest = view.sizeFactor != 0.0f ? -z * view.sizeFactor : view.sizeOffset;
        return std::min(size, largest) * 0.5f;
    };
    for (int i = 0; i < count; ++i)
    {
        const EmitterParticle& p = particles[i];
        Rectf frame(0, 0, 1, 1);
        if (frameCount >= 1)
        {
            // The share of life left, with NaN from 0/0 treated as 0. With 16 frames, one cycle
            // and 3 of 4 energy left, t is 0.75 and the frame is 0.25 × 16 = 4.
            float t = p.energy / p.startEnergy;
            t = t > 0.0f ? std::min(t, 1.0f) : 0.0f;
            frame = m_Frames[FrameIndex((1.0f - t) * frameSteps, unsigned(frameCount))];
        }
        // A mode that no branch below handles keeps these zeros, and its quads have no area.
        Vector3f c[4] = {Vector3f(0, 0, 0), Vector3f(0, 0, 0), Vector3f(0, 0, 0), Vector3f(0, 0, 0)};
        const Vector3f centre = mv.MultiplyPoint3(p.position);
        if (mode == kLegacyBillboard)
        {
            // The offsets are added after the move to view space, so the quad faces the camera; a
            // positive rotation turns it clockwise on screen.
            const float h = limit(p.size, centre.z);
            const float s = std::sin(p.rotation), k = std::cos(p.rotation);
            const float dx[4] = {-h, h, h, -h}, dy[4] = {h, h, -h, -h};
            for (int j = 0; j < 4; ++j)
                c[j] = Vector3f(centre.x + dx[j] * k + dy[j] * s, centre.y - dx[j] * s + dy[j] * k, centre.z);
        }
        else if (mode == kLegacyHorizontalBillboard)
        {
            // The limit is taken at the depth the farthest corner can reach, which in perspective
            // allows slightly more than the centre's depth would.
            const float h = limit(p.size, centre.z - 0.70710677f * p.size);
            // The quad turned by its rotation about its centre, in the plane of the two axes.
            const float s = std::sin(p.rotation), k = std::cos(p.rotation);
            const Vector3f a = (view.axis1 * k + view.axis2 * s) * h;
            const Vector3f b = (view.axis2 * k - view.axis1 * s) * h;
            // The corners are laid out in simulation space and transformed one by one, so the quad
            // keeps its plane in the world and is seen foreshortened.
            c[0] = mv.MultiplyPoint3(p.position - a + b);
            c[1] = mv.MultiplyPoint3(p.position + a + b);
            c[2] = mv.MultiplyPoint3(p.position + a - b);
            c[3] = mv.MultiplyPoint3(p.position - a - b);
        }
        else if (mode == kLegacyStretchedForward || mode == kLegacyStretchedBackward)
        {
            const Vector3f v = p.velocity - view.cameraVelocity * m_CameraVelocityScale;
            const float speed2 = SqrMagnitude(v);
            // Below the speed threshold the factor is 0 and the tail falls on the particle itself.
            const float k = speed2 > 0.00001f ? m_VelocityScale + m_LengthScale * p.size / std::sqrt(speed2) : 0.0f;
            const Vector3f tail = mode == kLegacyStretchedForward ? p.position + v * k : p.position - v * k;
            const Vector3f T = mv.MultiplyPoint3(tail);
            const float h = limit(p.size, T.z);
            float nx = 0.0f, ny = 0.0f;
            if (mode == kLegacyStretchedForward)
            {
                float dx = T.x - centre.x, dy = T.y - centre.y;
                // A streak seen end-on has no screen direction; it is taken as horizontal, which
                // also keeps the division below away from zero.
                if (dx * dx + dy * dy < 0.00001f)
                {
                    dx = 1.0f;
                    dy = 0.0f;
                }
                const float length = Length2D(dx, dy);
                nx = -dy / length;
                ny = dx / length;
            }
            else
            {
                // The eye is at the origin, so this cross product is the normal of the plane
                // through the eye and the streak. Its x and y give the width direction; when they
                // are zero the quad collapses to a line.
                const Vector3f cross = Cross(T, centre);
                const float length = Length2D(cross.x, cross.y);
                if (length != 0.0f)
                {
                    nx = cross.x / length;
                    ny = cross.y / length;
                }
            }
            const Vector3f n(nx * h, ny * h, 0.0f);
            // The left edge of the frame lies at the particle and the right edge at the tail.
            c[0] = centre + n;
            c[1] = T + n;
            c[2] = T - n;
            c[3] = centre - n;
        }
        const float us[4] = {frame.x, frame.x + frame.width, frame.x + frame.width, frame.x};
        const float vs[4] = {frame.y + frame.height, frame.y + frame.height, frame.y, frame.y};
        for (int j = 0; j < 4; ++j)
        {
            LegacyParticleVertex& vertex = out[4 * i + j];
            vertex.position = c[j];
            vertex.normal = Vector3f(0, 0, 1);
            vertex.color = p.color.GetUInt32();
            vertex.u = us[j];
            vertex.v = vs[j];
        }
    }
}

void ParticleRenderer::Render(int, const ChannelAssigns& channels)
{
    ParticleEmitter* emitter = GetEmitter();
    if (emitter == nullptr || emitter->GetParticleCount() == 0)
        return;
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    Transform* transform = GetGameObject().GetTransformPtr();
    if (camera == nullptr || transform == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    const bool world = emitter->GetState().useWorldSpace;

    LegacyParticleView view;
    Matrix4x4f viewMatrix;
    std::memcpy(viewMatrix.GetPtr(), device.GetViewMatrix(), sizeof(float) * 16);
    Matrix4x4f emitterMatrix;
    emitterMatrix.SetIdentity();
    // Position and rotation only: the transform's scale does not reach the particles.
    if (!world)
        emitterMatrix.SetTR(transform->GetPosition(), transform->GetRotation());
    MultiplyMatrices3x4(viewMatrix, emitterMatrix, view.modelView);
    view.cameraVelocity = world ? camera->GetVelocity() : transform->InverseTransformDirection(camera->GetVelocity());
    if (m_StretchParticles == kLegacyVerticalBillboard)
    {
        Transform* cameraTransform = camera->GetGameObjectPtr() != nullptr ? camera->GetGameObject().GetTransformPtr() : nullptr;
        const Vector3f forward = cameraTransform != nullptr ? cameraTransform->TransformDirection(Vector3f(0, 0, 1))
                                                            : Vector3f(0, 0, 1);
        // The camera's direction turned a quarter in the ground plane: (0, 0, 1) gives (1, 0, 0).
        // Looking straight up or down gives a zero axis and quads without area.
        view.axis1 = Normalized(Vector3f(forward.z, 0.0f, -forward.x));
        view.axis2 = Vector3f(0, 1, 0);
        // The camera's axes are world axes: a local emitter takes them into its own space.
        if (!world)
        {
            view.axis1 = transform->InverseTransformDirection(view.axis1);
            view.axis2 = transform->InverseTransformDirection(view.axis2);
        }
    }
    // Through the camera's own projection, which a script may have replaced.
    const float width = camera->GetFarPlaneWorldWidth();
    // Just one of the two limits is set, and the other keeps its 0, by which GenerateQuads tells
    // them apart. In perspective, a far plane 2000 wide at distance 1000 with a share of 0.25
    // gives 0.5 per unit of depth: at depth 10, where the view is 20 wide, at most 5.
    if (camera->GetOrthographic())
        view.sizeOffset = width * m_MaxParticleSize;
    else
        view.sizeFactor = width * m_MaxParticleSize / camera->GetFar();

    DynamicVBO* vbo = device.GetDynamicVBO();
    const int count = emitter->GetParticleCount();
    void* vertices = nullptr;
    if (vbo == nullptr || !vbo->GetChunk(kLegacyQuadChannels, count * 4, 0, kDrawQuads, &vertices, nullptr))
        return;
    GenerateQuads(view, emitter->GetParticles().data(), count, static_cast<LegacyParticleVertex*>(vertices));
    vbo->ReleaseChunk(count * 4, 0);
    Matrix4x4f identity;
    identity.SetIdentity();
    // The vertices are already in view space, so the device must not apply the view a second time;
    // the saved matrix is put back after the draw.
    device.SetViewMatrix(identity.GetPtr());
    // The device spends a block on the draw after it is set: each pass of a material needs it again.
    if (const MaterialPropertyBlock* block = GetCustomProperties())
        device.SetMaterialProperties(*block);
    vbo->DrawChunk(channels);
    device.SetViewMatrix(viewMatrix.GetPtr());
}
