#include "Runtime/Dynamics/Cloth.h"

#include <algorithm>

#include "Platform/PhysicsKit/KitCloth.h"
#include "Platform/PhysicsKit/KitScene.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Mesh/CollisionMeshData.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/VertexData.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/Log.h"

IMPLEMENT_CLASS(Cloth, true)
IMPLEMENT_OBJECT_SERIALIZE(Cloth)

namespace
{
// The random acceleration's generator, shared by every cloth.
struct ClothRandom
{
    UInt32 x = 1, y = 0x6C078966, z = 0x714ACB3F, w = 0xDBFFE6DC;
    float Draw()
    {
        const UInt32 t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return float(w & 0x7FFFFF) * (1.0f / 8388608.0f);
    }
};
ClothRandom gClothRandom;

kit::Vec3 ToKitVector(const Vector3f& v) { return kit::Vec3{v.x, v.y, v.z}; }

// Clamps to [0, 1] with the messages of the bound crossed; the error names the component.
float ClampUnit(float value, bool zeroExcluded, int instanceID)
{
    if (zeroExcluded ? value <= 0.0f : value < 0.0f)
    {
        ErrorStringObject(zeroExcluded ? "value must be greater than 0" : "value must be greater than or equal to 0", instanceID);
        return 0.0f;
    }
    if (value > 1.0f)
    {
        ErrorStringObject("value must be smaller than or equal to 1", instanceID);
        return 1.0f;
    }
    return value;
}
}

Cloth::~Cloth()
{
    m_FixedUpdateNode.RemoveFromList();
}

void Cloth::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_BendingStiffness = 0.0f;
    m_StretchingStiffness = 1.0f;
    m_Damping = 0.0f;
    m_Thickness = 0.2f;
    m_UseGravity = true;
    m_SelfCollision = false;
    m_ExternalAcceleration = m_RandomAcceleration = Vector3f(0.0f, 0.0f, 0.0f);
}

void Cloth::AwakeFromLoad(int awakeMode)
{
    if (m_KitCloth != nullptr)
    {
        SetThickness(m_Thickness);
        SetBendingStiffness(m_BendingStiffness);
        SetStretchingStiffness(m_StretchingStiffness);
        SetDamping(m_Damping);
        SetUseGravity(m_UseGravity);
        SetSelfCollision(m_SelfCollision);
    }
    Super::AwakeFromLoad(awakeMode);
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        Cleanup();
    else if (m_KitCloth != nullptr)
        m_Dirty = true;
    else
        Create();
    m_SuspendCount = 0;
    if (!GetEnabled())
        SetSuspended(true);
}

void Cloth::Deactivate(int deactivateMode)
{
    Super::Deactivate(deactivateMode);
    Cleanup();
}

void Cloth::SetEnabled(bool enabled)
{
    if (enabled == GetEnabled())
        return;
    Super::SetEnabled(enabled);
    SetSuspended(!enabled);
}

void Cloth::JoinManager()
{
    GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, -1);
}

void Cloth::LeaveManager()
{
    GetFixedBehaviourManager().RemoveBehaviour(m_FixedUpdateNode);
}

void Cloth::SetSuspended(bool suspend)
{
    m_SuspendCount += suspend ? 1 : -1;
    if (m_KitCloth == nullptr)
        return;
    if (m_SuspendCount != 0)
        PauseSimulation();
    else
        ResumeSimulation();
}

void Cloth::PauseSimulation()
{
    if (m_KitCloth != nullptr && !m_KitCloth->isSleeping())
    {
        m_Paused = true;
        m_KitCloth->putToSleep();
    }
}

void Cloth::ResumeSimulation()
{
    if (m_Paused)
    {
        m_Paused = false;
        WakeUp();
    }
}

void Cloth::WakeUp()
{
    if (m_KitCloth != nullptr)
        m_KitCloth->wakeUp();
}

void Cloth::Cleanup()
{
    if (m_KitCloth != nullptr)
    {
        m_KitScene->releaseCloth(*m_KitCloth);
        m_KitCloth = nullptr;
        m_KitScene = nullptr;
    }
    m_SimulatedVertexCount = m_KitVertexCount = 0;
    m_IndexCount = m_KitIndexCount = 0;
}

void Cloth::FixedUpdate()
{
    if (m_KitCloth != nullptr)
    {
        Vector3f acceleration = m_ExternalAcceleration;
        acceleration.x += m_RandomAcceleration.x * (1.0f - 2.0f * gClothRandom.Draw());
        acceleration.y += m_RandomAcceleration.y * (1.0f - 2.0f * gClothRandom.Draw());
        acceleration.z += m_RandomAcceleration.z * (1.0f - 2.0f * gClothRandom.Draw());
        m_KitCloth->setExternalAcceleration(ToKitVector(acceleration));
        if (m_Dirty && !m_Paused)
            WakeUp();
    }
    m_Dirty = false;
}

void Cloth::SetThickness(float value)
{
    if (value <= 0.0f)
    {
        ErrorStringObject("value must be greater than 0", GetInstanceID());
        value = 0.0f;
    }
    SetDirty(value != m_Thickness);
    m_Thickness = value;
    if (m_KitCloth != nullptr)
        m_KitCloth->setThickness(value);
}

void Cloth::SetBendingStiffness(float value)
{
    value = ClampUnit(value, false, GetInstanceID());
    SetDirty(value != m_BendingStiffness);
    m_BendingStiffness = value;
    if (m_KitCloth == nullptr)
        return;
    m_KitCloth->setBendingStiffness(value);
    const unsigned flags = m_KitCloth->getFlags();
    m_KitCloth->setFlags(value > 0.0f ? flags | kit::kClothBending : flags & ~unsigned(kit::kClothBending));
}

void Cloth::SetStretchingStiffness(float value)
{
    value = ClampUnit(value, true, GetInstanceID());
    SetDirty(value != m_StretchingStiffness);
    m_StretchingStiffness = value;
    if (m_KitCloth != nullptr)
        m_KitCloth->setStretchingStiffness(value);
}

void Cloth::SetDamping(float value)
{
    value = ClampUnit(value, false, GetInstanceID());
    SetDirty(value != m_Damping);
    m_Damping = value;
    if (m_KitCloth == nullptr)
        return;
    m_KitCloth->setDampingCoefficient(value);
    const unsigned flags = m_KitCloth->getFlags();
    m_KitCloth->setFlags(value > 0.0f ? flags | kit::kClothDamping : flags & ~unsigned(kit::kClothDamping));
}

void Cloth::SetUseGravity(bool value)
{
    SetDirty(value != m_UseGravity);
    m_UseGravity = value;
    if (m_KitCloth == nullptr)
        return;
    const unsigned flags = m_KitCloth->getFlags();
    m_KitCloth->setFlags(value ? flags | kit::kClothGravity : flags & ~unsigned(kit::kClothGravity));
}

void Cloth::SetSelfCollision(bool value)
{
    SetDirty(value != m_SelfCollision);
    m_SelfCollision = value;
    if (m_KitCloth == nullptr)
        return;
    const unsigned flags = m_KitCloth->getFlags();
    m_KitCloth->setFlags(value ? flags | kit::kClothSelfCollision : flags & ~unsigned(kit::kClothSelfCollision));
}

std::vector<Vector3f> Cloth::GetVertices() const
{
    const size_t count = std::min(size_t(m_KitVertexCount), m_Positions.size());
    return std::vector<Vector3f>(m_Positions.begin(), m_Positions.begin() + std::ptrdiff_t(count));
}

std::vector<Vector3f> Cloth::GetNormals() const
{
    const size_t count = std::min(size_t(m_KitVertexCount), m_NormalsBuffer.size());
    return std::vector<Vector3f>(m_NormalsBuffer.begin(), m_NormalsBuffer.begin() + std::ptrdiff_t(count));
}

bool Cloth::SetupMeshData(Mesh& mesh, bool toWorld, unsigned multiplier)
{
    std::vector<Vector3f> welded;
    std::vector<UInt16> indices;
    std::vector<SInt32> remap;
    if (!GatherCollisionTriangles(mesh, welded, indices, remap))
        return false;
    // Tearing adds vertices: indices past 16 bits would wrap onto other vertices.
    if (size_t(welded.size()) * multiplier > 65535u || size_t(indices.size()) * multiplier > 65535u * 3u)
    {
        ErrorStringObject("Cloth mesh has too many vertices: at most 65535 can be simulated", GetInstanceID());
        return false;
    }
    m_SimulatedVertexCount = unsigned(welded.size());
    m_IndexCount = unsigned(indices.size());
    const size_t vertexCapacity = std::max<size_t>({welded.size(), m_KitVertexCount, multiplier * welded.size()});
    m_Positions.assign(vertexCapacity, Vector3f(0.0f, 0.0f, 0.0f));
    m_NormalsBuffer.assign(vertexCapacity, Vector3f(0.0f, 0.0f, 0.0f));
    m_Indices.assign(std::max<size_t>(indices.size(), multiplier * indices.size()), 0);
    std::copy(welded.begin(), welded.end(), m_Positions.begin());
    std::copy(indices.begin(), indices.end(), m_Indices.begin());

    const int meshVertexCount = mesh.GetVertexCount();
    if ((mesh.GetAvailableChannels() & kShaderChannelsNormal) != 0)
    {
        std::vector<Vector3f> normals(static_cast<size_t>(meshVertexCount));
        mesh.ExtractNormalArray(normals.data());
        // The last mesh vertex of a welded vertex gives its normal.
        for (int i = 0; i < meshVertexCount && i < int(remap.size()); ++i)
            m_NormalsBuffer[size_t(remap[size_t(i)])] = normals[size_t(i)];
    }
    else
        WarningStringObject("Cloth simulation requires normals!", GetInstanceID());

    if (toWorld)
    {
        const Transform& transform = *GetGameObject().GetTransformPtr();
        Matrix4x4f matrix;
        transform.GetLocalToWorldMatrix(matrix);
        Matrix4x4f rotation;
        transform.GetLocalToWorldMatrixNoScale(rotation);
        for (unsigned i = 0; i < m_SimulatedVertexCount; ++i)
        {
            m_Positions[i] = matrix.MultiplyPoint3(m_Positions[i]);
            m_NormalsBuffer[i] = rotation.MultiplyVector3(m_NormalsBuffer[i]);
        }
        m_KitVertexCount = m_SimulatedVertexCount;
    }
    return true;
}

void Cloth::SetupClothDesc(kit::KitClothDesc& desc)
{
    static_assert(sizeof(Vector3f) == sizeof(kit::Vec3));
    desc.positions = reinterpret_cast<const kit::Vec3*>(m_Positions.data());
    desc.vertexCount = m_SimulatedVertexCount;
    desc.indices = m_Indices.data();
    desc.indexCount = m_IndexCount;
    desc.receive.positions = reinterpret_cast<kit::Vec3*>(m_Positions.data());
    desc.receive.positionCapacity = unsigned(m_Positions.size());
    desc.receive.vertexCount = &m_KitVertexCount;
    desc.receive.normals = m_NormalsBuffer.empty() ? nullptr : reinterpret_cast<kit::Vec3*>(m_NormalsBuffer.data());
    desc.receive.indices = m_Indices.data();
    desc.receive.indexCapacity = unsigned(m_Indices.size());
    desc.receive.indexCount = &m_KitIndexCount;
    desc.group = GetGameObject().GetLayer();
    desc.bendingStiffness = m_BendingStiffness;
    desc.stretchingStiffness = m_StretchingStiffness;
    desc.dampingCoefficient = m_Damping;
    desc.thickness = m_Thickness;
    desc.userData = this;
    desc.flags = 0;
    if (m_BendingStiffness > 0.0f)
        desc.flags |= kit::kClothBending;
    if (m_Damping > 0.0f)
        desc.flags |= kit::kClothDamping;
    if (m_UseGravity)
        desc.flags |= kit::kClothGravity;
    if (m_SelfCollision)
        desc.flags |= kit::kClothSelfCollision;
}
