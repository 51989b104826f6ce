/*
 * Keeps a simulated cloth tied to a skinned mesh. Create builds the kit cloth from the renderer's
 * mesh and registers this object with that renderer. SetUpSkinnedBuffers then takes each skinning
 * pass, passes its vertices to the kit as constraint targets and remembers the destination
 * buffers. ReadBackSimulation turns the shared particle buffers into the root's space, writes them
 * to those destinations and forgets the pointers. LateUpdate turns the root's motion into an
 * acceleration on the cloth and advances the fade weight, which scales how far particles may stray
 * from the skin.
 */
#include "Runtime/Dynamics/SkinnedCloth.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "Platform/PhysicsKit/KitCloth.h"
#include "Platform/PhysicsKit/KitScene.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/NaNRefusal.h"

IMPLEMENT_CLASS(SkinnedCloth, false)
IMPLEMENT_OBJECT_SERIALIZE(SkinnedCloth)

static_assert(sizeof(ClothConstrainCoefficients) == sizeof(kit::KitClothConstrainCoefficients) &&
                  offsetof(ClothConstrainCoefficients, collisionSphereDistance) ==
                      offsetof(kit::KitClothConstrainCoefficients, collisionSphereDistance),
              "the kit reads the coefficients as they are");

namespace
{
// Goes through memcpy because the vertices sit in a raw interleaved buffer: with a stride of 32,
// vertex 3 starts at byte 96, and nothing here promises a Vector3f object or its alignment at that
// address.
Vector3f ReadVector(const UInt8* at)
{
    Vector3f v;
    std::memcpy(&v, at, sizeof(v));
    return v;
}

void WriteVector(UInt8* at, const Vector3f& v)
{
    std::memcpy(at, &v, sizeof(v));
}
}

// The renderer holds a plain pointer to this cloth, so it has to be taken back before the object
// is gone.
SkinnedCloth::~SkinnedCloth()
{
    m_LateUpdateNode.RemoveFromList();
    DetachFromRenderer();
}

// The same two values are what CheckConsistency falls back to; the coefficients and the fade state
// are left as they are.
void SkinnedCloth::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_WorldVelocityScale = 0.5f;
    m_WorldAccelerationScale = 1.0f;
}

void SkinnedCloth::JoinManager()
{
    GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, -1);
}

void SkinnedCloth::LeaveManager()
{
    GetLateBehaviourManager().RemoveBehaviour(m_LateUpdateNode);
}

// Looked up anew on each call, so it can differ from the renderer in m_RendererID; null without a
// game object or a skinned mesh renderer.
SkinnedMeshRenderer* SkinnedCloth::GetRenderer() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponent<SkinnedMeshRenderer>() : nullptr;
}

// Without a renderer the object's own transform stands in for the root bone. That fallback needs a
// game object.
Transform& SkinnedCloth::GetRoot() const
{
    if (SkinnedMeshRenderer* renderer = GetRenderer())
        return renderer->GetActualRootBone();
    return *GetGameObject().GetTransformPtr();
}

// Keeps the identifier rather than the pointer, so DetachFromRenderer can find out whether the
// renderer still exists.
void SkinnedCloth::AttachToRenderer(SkinnedMeshRenderer& renderer)
{
    renderer.SetCloth(this);
    m_RendererID = renderer.GetInstanceID();
}

// Clears the renderer's pointer only while it still names this cloth, so a cloth that has taken
// its place stays attached.
void SkinnedCloth::DetachFromRenderer()
{
    // By identifier: the renderer may already be gone.
    if (SkinnedMeshRenderer* renderer = dynamic_cast<SkinnedMeshRenderer*>(Object::IDToPointer(m_RendererID)))
        if (renderer->GetCloth() == this)
            renderer->SetCloth(nullptr);
    m_RendererID = 0;
}

bool SkinnedCloth::Create()
{
    // Cleanup also detaches from the renderer, so it has to come before AttachToRenderer below.
    Cleanup();
    SkinnedMeshRenderer* renderer = GetRenderer();
    if (renderer == nullptr)
        return false;
    Mesh* mesh = renderer->GetMesh();
    if (mesh == nullptr)
        return false;
    // Seeding the position with zero velocity keeps the next LateUpdate from reading the distance
    // from an old position as a sudden motion.
    m_PreviousRootPosition = renderer->GetActualRootBone().GetPosition();
    m_PreviousRootVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    AttachToRenderer(*renderer);
    // Remembered before anything can fail, so a mesh that makes no cloth is not tried every frame.
    m_Mesh = mesh;
    // Together with m_Mesh this is what SetUpSkinnedBuffers compares to decide on a rebuild, and
    // what HoldsPass measures a pass against.
    m_MeshVertexCount = mesh->GetVertexCount();
    kit::KitScene* scene = GetPhysicsManager().GetClothScene();
    // Kept split: every mesh vertex has its particle in the weld map.
    if (scene == nullptr || !SetupMeshData(*mesh, false, true, 1) || GetWeldMap().size() != size_t(m_MeshVertexCount))
        return false;
    kit::KitClothDesc desc;
    if (!SetupClothDesc(desc))
        return false;
    desc.flags |= kit::kClothDisableCollision;
    if (!CreateKitCloth(*scene, desc))
        return false;
    // The new kit cloth knows no limits yet; this sizes the records to its particles and hands
    // them over at the current fade weight.
    ApplyCoefficients();
    m_VertexDestination = m_NormalDestination = m_TangentDestination = nullptr;
    m_Stride = 0;
    return true;
}

// With the destinations cleared, a later ReadBackSimulation returns at once instead of writing
// through pointers from an earlier pass.
void SkinnedCloth::Cleanup()
{
    Super::Cleanup();
    DetachFromRenderer();
    m_VertexDestination = m_NormalDestination = m_TangentDestination = nullptr;
}

void SkinnedCloth::SetEnabled(bool enabled)
{
    // Enabling an enabled cloth must not restart its fade or its first frame.
    if (enabled == GetEnabled())
        return;
    Super::SetEnabled(enabled);
    if (!enabled)
    {
        DetachFromRenderer();
        return;
    }
    // The cloth starts pinned to the skin and loosens over 0.1 seconds. SetEnabledFading stores
    // its own time after this call, which would otherwise overwrite it.
    m_FadeWeight = 0.0f;
    m_FadeTarget = 1.0f;
    m_FadeTime = 0.1f;
    m_FirstFrame = true;
    if (SkinnedMeshRenderer* renderer = GetRenderer())
    {
        AttachToRenderer(*renderer);
        m_PreviousRootPosition = renderer->GetActualRootBone().GetPosition();
    }
    m_PreviousRootVelocity = Vector3f(0.0f, 0.0f, 0.0f);
}

void SkinnedCloth::SetEnabledFading(bool enabled, float time)
{
    if (enabled && !GetEnabled())
        SetEnabled(true);
    // Set before the time is checked, so a refused time still changes the direction of the fade.
    m_FadeTarget = enabled ? 1.0f : 0.0f;
    // Below 0 the weight would move away from its target for ever, a NaN would reach every limit:
    // the fade goes on over the time it had.
    if (RefusedNaN(time, "SkinnedCloth.fadeTime", GetInstanceID(), false))
        return;
    if (time < 0.0f)
    {
        ErrorStringObject("Attempt to set SkinnedCloth.fadeTime to negative value ignored!", GetInstanceID());
        return;
    }
    m_FadeTime = time;
}

namespace
{
bool IsFinite(const ClothConstrainCoefficients& c)
{
    return std::isfinite(c.maxDistance) && std::isfinite(c.maxDistanceBias) && std::isfinite(c.collisionSphereRadius) &&
           std::isfinite(c.collisionSphereDistance);
}
}

void SkinnedCloth::CheckConsistency()
{
    Super::CheckConsistency();
    // As the setters never store them: each value that is not finite takes its default.
    if (!std::isfinite(m_WorldVelocityScale))
        m_WorldVelocityScale = 0.5f;
    if (!std::isfinite(m_WorldAccelerationScale))
        m_WorldAccelerationScale = 1.0f;
    const ClothConstrainCoefficients defaults;
    for (ClothConstrainCoefficients& c : m_Coefficients)
    {
        // Records that are finite throughout are left alone, and in a bad one just the bad fields
        // change: (NaN, 0.1, 0.5, 0) becomes (0.05, 0.1, 0.5, 0).
        if (IsFinite(c))
            continue;
        for (auto [value, fallback] : {std::pair{&c.maxDistance, defaults.maxDistance}, std::pair{&c.maxDistanceBias, defaults.maxDistanceBias},
                                       std::pair{&c.collisionSphereRadius, defaults.collisionSphereRadius},
                                       std::pair{&c.collisionSphereDistance, defaults.collisionSphereDistance}})
            if (!std::isfinite(*value))
                *value = fallback;
    }
}

// A scale that is not finite made the cloth's acceleration, and so every particle, NaN.
void SkinnedCloth::SetWorldVelocityScale(float value)
{
    if (RefusedNonFinite({value}, "SkinnedCloth.worldVelocityScale", GetInstanceID(), false))
        return;
    m_WorldVelocityScale = value;
}

void SkinnedCloth::SetWorldAccelerationScale(float value)
{
    if (RefusedNonFinite({value}, "SkinnedCloth.worldAccelerationScale", GetInstanceID(), false))
        return;
    m_WorldAccelerationScale = value;
}

void SkinnedCloth::SetCoefficients(const ClothConstrainCoefficients* coefficients)
{
    // The caller must supply at least m_Coefficients.size() records. All are checked before the
    // copy, so a refusal leaves the old set untouched.
    for (size_t i = 0; i < m_Coefficients.size(); ++i)
    {
        const ClothConstrainCoefficients& c = coefficients[i];
        if (!IsFinite(c) && RefusedNonFinite({c.maxDistance, c.maxDistanceBias, c.collisionSphereRadius, c.collisionSphereDistance},
                                             "SkinnedCloth.coefficients", GetInstanceID(), false))
            return;
    }
    std::copy(coefficients, coefficients + m_Coefficients.size(), m_Coefficients.begin());
    ApplyCoefficients();
}

void SkinnedCloth::ApplyCoefficients()
{
    // Missing records get the defaults and surplus ones are dropped, even when there is no kit
    // cloth to receive them.
    m_Coefficients.resize(GetSimulatedVertexCount(), ClothConstrainCoefficients());
    if (m_KitCloth == nullptr)
        return;
    const ClothConstrainCoefficients* given = m_Coefficients.data();
    std::vector<ClothConstrainCoefficients> faded;
    if (m_FadeWeight != 1.0f)
    {
        // Scales a copy, so the stored limits survive the fade. A maxDistance of 0.05 at weight
        // 0.5 reaches the kit as 0.025, and at weight 0 as 0, which holds the particle to its
        // skinned position.
        faded = m_Coefficients;
        for (ClothConstrainCoefficients& c : faded)
            c.maxDistance *= m_FadeWeight;
        given = faded.data();
    }
    m_KitCloth->setConstrainCoefficients(reinterpret_cast<const kit::KitClothConstrainCoefficients*>(given),
                                         sizeof(ClothConstrainCoefficients));
}

void SkinnedCloth::LateUpdate()
{
    const TimeManager& time = GetTimeManager();
    if (m_KitCloth != nullptr)
    {
        const float u[3] = {DrawRandom(), DrawRandom(), DrawRandom()};
        // Each axis maps its draw linearly: 0 gives plus the full random acceleration, 0.5 gives
        // none and 1 gives minus the full amount.
        const Vector3f random(m_RandomAcceleration.x * (1.0f - 2.0f * u[0]), m_RandomAcceleration.y * (1.0f - 2.0f * u[1]),
                              m_RandomAcceleration.z * (1.0f - 2.0f * u[2]));
        const Vector3f position = GetRoot().GetPosition();
        const float k = time.GetInvDeltaTime();
        // v points against the root's motion: the cloth lags behind it.
        const Vector3f velocity = (m_PreviousRootPosition - position) * k;
        // As velocity is the root's negated, this difference is the root's own acceleration,
        // subtracted below. Example with scales 0.5 and 1: from rest the root moves 0.1 along x in
        // 0.02 s, so k is 50, velocity -5 and acceleration 250, adding -12.5 - 250. At steady
        // speed the next frame adds just -12.5.
        const Vector3f acceleration = (m_PreviousRootVelocity - velocity) * k;
        m_PreviousRootPosition = position;
        m_PreviousRootVelocity = velocity;
        const Vector3f total = m_ExternalAcceleration + random + velocity * Magnitude(velocity) * m_WorldVelocityScale -
                               acceleration * m_WorldAccelerationScale;
        m_KitCloth->setExternalAcceleration(kit::Vec3{total.x, total.y, total.z});
    }

    if (m_FadeWeight != m_FadeTarget)
    {
        const float d = time.GetDeltaTime();
        // A zero time jumps straight to the target and avoids the division. Otherwise the step is
        // d / m_FadeTime, 0.2 for a 0.02 s frame and a 0.1 s fade, and the clamp makes the weight
        // land exactly on the target, which ends the fade.
        if (m_FadeTime == 0.0f)
            m_FadeWeight = m_FadeTarget;
        else if (m_FadeWeight > m_FadeTarget)
            m_FadeWeight = std::max(m_FadeWeight - d / m_FadeTime, m_FadeTarget);
        else
            m_FadeWeight = std::min(m_FadeWeight + d / m_FadeTime, m_FadeTarget);
        ApplyCoefficients();
    }
    // Also when the weight was at 0 already (a cloth faded out before it had faded in).
    if (m_FadeWeight == 0.0f && m_FadeTarget == 0.0f)
        SetEnabled(false);
}

void SkinnedCloth::SetUpSkinnedBuffers(void* vertices, void* normals, void* tangents, int stride, int vertexCount)
{
    SkinnedMeshRenderer* renderer = GetRenderer();
    if (renderer == nullptr || vertices == nullptr)
        return;
    Mesh* mesh = renderer->GetMesh();
    if (mesh == nullptr)
        return;
    // Has to run before the pass is recorded below, because Create clears the destinations and the
    // stride.
    if (mesh->GetInstanceID() != m_Mesh.GetInstanceID() || mesh->GetVertexCount() != m_MeshVertexCount)
        Create();
    if (stride < int(sizeof(Vector3f)) || vertexCount < 0)
        return;
    // The conjugate of a unit rotation is its inverse. It is stored with the pass so that the
    // read-back need not touch the transform.
    QuaternionToMatrix3x3(Conjugate(GetRoot().GetRotation()), m_InverseRootRotation);
    m_Stride = stride;
    m_PassVertexCount = vertexCount;
    m_VertexDestination = static_cast<UInt8*>(vertices);
    m_NormalDestination = static_cast<UInt8*>(normals);
    m_TangentDestination = static_cast<UInt8*>(tangents);
    // A mesh that made no cloth, or vertices that are not the mesh's, leave the particles alone;
    // the read-back then only turns the skin into the root's space.
    if (!HoldsPass())
        return;

    const std::vector<UInt16>& particleOfVertex = GetWeldMap();
    std::vector<Vector3f>& positions = m_Positions;
    std::vector<Vector3f>& particleNormals = m_NormalsBuffer;
    const UInt8* vertexBytes = static_cast<const UInt8*>(vertices);
    const UInt8* normalBytes = static_cast<const UInt8*>(normals);
    for (int i = 0; i < vertexCount; ++i)
    {
        // Particles are addressed through the weld map, and ReadBackSimulation uses the same map
        // to find the way back to the vertices.
        const size_t particle = particleOfVertex[size_t(i)];
        positions[particle] = ReadVector(vertexBytes + size_t(i) * size_t(stride));
        if (normalBytes != nullptr)
            particleNormals[particle] = ReadVector(normalBytes + size_t(i) * size_t(stride));
    }
    // Puts the particles themselves on the skin once, so the simulation starts from the current
    // pose. The flag stays set until a pass gets this far.
    if (m_FirstFrame)
    {
        m_FirstFrame = false;
        m_KitCloth->setPositions(positions.data(), sizeof(Vector3f));
    }
    m_KitCloth->setConstrainPositions(positions.data(), sizeof(Vector3f));
    if (normalBytes != nullptr)
        m_KitCloth->setConstrainNormals(particleNormals.data(), sizeof(Vector3f));
}

// The weld map's size is part of the test because both vertex loops index it up to
// m_PassVertexCount.
bool SkinnedCloth::HoldsPass() const
{
    return m_KitCloth != nullptr && m_PassVertexCount == m_MeshVertexCount && GetWeldMap().size() >= size_t(m_PassVertexCount);
}

void SkinnedCloth::ReadBackSimulation()
{
    // Null means no pass is waiting. This makes a second call harmless, where rotating the same
    // buffers again would spoil them.
    if (m_VertexDestination == nullptr)
        return;
    const size_t stride = size_t(m_Stride);
    if (!HoldsPass())
    {
        // Nothing simulated these vertices: they only leave cloth space.
        for (size_t i = 0; i < size_t(m_PassVertexCount); ++i)
            for (UInt8* destination : {m_VertexDestination, m_NormalDestination, m_TangentDestination})
                if (destination != nullptr)
                    WriteVector(destination + i * stride, m_InverseRootRotation.MultiplyVector3(ReadVector(destination + i * stride)));
        m_VertexDestination = m_NormalDestination = m_TangentDestination = nullptr;
        return;
    }
    std::vector<Vector3f>& positions = m_Positions;
    std::vector<Vector3f>& particleNormals = m_NormalsBuffer;
    const size_t particles = std::min(size_t(GetSimulatedVertexCount()), positions.size());
    for (size_t p = 0; p < particles; ++p)
    {
        // Rotated in place once per particle, before the values are spread over the vertices.
        positions[p] = m_InverseRootRotation.MultiplyVector3(positions[p]);
        if (p < particleNormals.size())
            particleNormals[p] = m_InverseRootRotation.MultiplyVector3(particleNormals[p]);
    }
    const std::vector<UInt16>& particleOfVertex = GetWeldMap();
    const size_t vertices = size_t(m_PassVertexCount);
    for (size_t i = 0; i < vertices; ++i)
    {
        const size_t particle = particleOfVertex[i];
        WriteVector(m_VertexDestination + i * stride, positions[particle]);
        if (m_NormalDestination != nullptr)
            WriteVector(m_NormalDestination + i * stride, particleNormals[particle]);
        // Tangents are not simulated: the skinned ones already in the buffer are merely turned
        // into the root's space.
        if (m_TangentDestination != nullptr)
            WriteVector(m_TangentDestination + i * stride,
                        m_InverseRootRotation.MultiplyVector3(ReadVector(m_TangentDestination + i * stride)));
    }
    // The buffers are the renderer's and live only through its pass.
    m_VertexDestination = m_NormalDestination = m_TangentDestination = nullptr;
}
