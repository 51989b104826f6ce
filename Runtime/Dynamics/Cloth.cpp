/*
 * Turns a mesh into a simulated kit cloth and the kit's results back into arrays to draw.
 * SetupMeshData welds the mesh and sizes the buffers, SetupClothDesc cooks a kit mesh and points
 * the kit at those buffers, and CreateKitCloth creates the cloth, in that order.
 * ProcessMeshForRenderer then picks up vertices and triangles that tearing added and, when the
 * drawn mesh is split, copies simulated vertices to their render duplicates. Property setters
 * update both the stored value and a live cloth, and two counters decide whether it is paused.
 * Cleanup releases the kit objects before the buffers they point to.
 */
#include "Runtime/Dynamics/Cloth.h"

#include <algorithm>

#include "Platform/PhysicsKit/KitCloth.h"
#include "Platform/PhysicsKit/KitClothMesh.h"
#include "Platform/PhysicsKit/KitSDK.h"
#include "Platform/PhysicsKit/KitScene.h"
#include "Runtime/Dynamics/MemoryStream.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Mesh/CollisionMeshData.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/VertexData.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/NaNRefusal.h"

IMPLEMENT_CLASS(Cloth, true)
IMPLEMENT_OBJECT_SERIALIZE(Cloth)

namespace
{
kit::Vec3 ToKitVector(const Vector3f& v) { return kit::Vec3{v.x, v.y, v.z}; }

// Clamps to [0, 1] with the messages of the bound crossed; the error names the component.
// NaN fails the lower test too: it takes the lower bound, never reaching the kit.
float ClampUnit(float value, bool zeroExcluded, int instanceID)
{
    if (!(zeroExcluded ? value > 0.0f : value >= 0.0f))
    {
        ErrorStringObject(zeroExcluded ? "value must be greater than 0" : "value must be greater than or equal to 0", instanceID);
        return 0.0f;
    }
    // Infinity ends here as well. 1.5 becomes 1, while 0.4 passes both tests unchanged.
    if (value > 1.0f)
    {
        ErrorStringObject("value must be smaller than or equal to 1", instanceID);
        return 1.0f;
    }
    return value;
}
}

// One generator serves every cloth, so the numbers a cloth draws depend on which others have
// stepped before it.
Cloth::Random Cloth::s_Random;

// A xorshift generator over four words: each draw shifts the words down and mixes a new w. The low
// 23 bits divided by 2^23 give a value from 0 up to but not including 1. The state must not be all
// zero, since it would then stay zero.
float Cloth::Random::Draw()
{
    const UInt32 t = x ^ (x << 11);
    x = y;
    y = z;
    z = w;
    w = w ^ (w >> 19) ^ t ^ (t >> 8);
    return float(w & 0x7FFFFF) * (1.0f / 8388608.0f);
}

Cloth::~Cloth()
{
    // The manager's list must not keep a node that lives inside a destroyed object. Releasing the
    // kit cloth is the work of Cleanup, which Deactivate calls.
    m_FixedUpdateNode.RemoveFromList();
}

void Cloth::ResetToDefaults()
{
    Super::ResetToDefaults();
    // Written directly rather than through the setters, so a live kit cloth keeps its old values
    // until AwakeFromLoad pushes the new ones.
    m_BendingStiffness = 0.0f;
    m_StretchingStiffness = 1.0f;
    m_Damping = 0.0f;
    m_Thickness = 0.2f;
    m_UseGravity = true;
    m_SelfCollision = false;
    m_ExternalAcceleration = m_RandomAcceleration = Vector3f(0.0f, 0.0f, 0.0f);
}

void Cloth::CheckConsistency()
{
    Super::CheckConsistency();
    // Passing each field through its own setter applies the same clamping and messages as a
    // script's assignment, and updates the kit cloth if there is one.
    SetThickness(m_Thickness);
    SetBendingStiffness(m_BendingStiffness);
    SetStretchingStiffness(m_StretchingStiffness);
    SetDamping(m_Damping);
    // One component that is not finite zeroes the whole vector, without a message.
    for (Vector3f* acceleration : {&m_ExternalAcceleration, &m_RandomAcceleration})
        if (!IsFinite(*acceleration))
            *acceleration = Vector3f(0.0f, 0.0f, 0.0f);
}

void Cloth::AwakeFromLoad(int awakeMode)
{
    // A load writes the fields directly, so a cloth that already exists has to be told. The
    // setters compare each field with itself and see no change for values in range, which is why
    // m_Dirty is set explicitly further down.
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
    // Restarting the count keeps repeated loads of a disabled cloth from piling up: it ends at 1
    // when disabled and 0 when enabled. This comes after Create because UpdatePause does nothing
    // without a kit cloth.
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
    // Keeps the suspend count balanced. Enabling an enabled cloth would otherwise take it from 0
    // to -1, which UpdatePause treats as paused.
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
    // Calls nest and must be paired: two suspends and one resume leave 1, so the cloth stays
    // paused.
    m_SuspendCount += suspend ? 1 : -1;
    UpdatePause();
}

void Cloth::SetPausedByRenderer(bool paused)
{
    m_RendererPauseCount += paused ? 1 : -1;
    UpdatePause();
}

void Cloth::UpdatePause()
{
    if (m_KitCloth == nullptr)
        return;
    // Suspension and the renderer's pause are counted apart, and the cloth runs again when both
    // are back at zero.
    if (m_SuspendCount != 0 || m_RendererPauseCount != 0)
        PauseSimulation();
    else
        ResumeSimulation();
}

void Cloth::PauseSimulation()
{
    // m_Paused marks a sleep that was caused here. A cloth that had already fallen asleep is left
    // unmarked, so ResumeSimulation does not wake it.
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
        // The mesh pointer has to be fetched while the cloth still exists, and the mesh is
        // released after the cloth that uses it.
        kit::KitClothMesh* mesh = m_KitCloth->getClothMesh();
        m_KitScene->releaseCloth(*m_KitCloth);
        if (mesh != nullptr && GetPhysicsSDK() != nullptr)
            GetPhysicsSDK()->releaseClothMesh(*mesh);
        m_KitCloth = nullptr;
        m_KitScene = nullptr;
    }
    // The counters go back to zero with the cloth. A stale m_KitVertexCount would also enlarge the
    // buffers, since SetupMeshData takes it as a minimum capacity.
    m_SimulatedVertexCount = m_KitVertexCount = 0;
    m_IndexCount = m_KitIndexCount = 0;
    m_RenderVertexCount = m_RenderIndexCount = 0;
    m_KitParentIndexCount = m_KitTriangleSourceCount = 0;
    // Nothing is left to draw or read back.
    m_Positions = std::vector<Vector3f>();
    m_NormalsBuffer = std::vector<Vector3f>();
    m_Indices = std::vector<UInt16>();
    m_RenderPositions = std::vector<Vector3f>();
    m_RenderNormals = std::vector<Vector3f>();
    m_RenderIndices = std::vector<UInt16>();
    m_WeldMap.clear();
}

void Cloth::FixedUpdate()
{
    if (m_KitCloth != nullptr)
    {
        // Each axis adds its random part scaled by a factor above -1 and up to 1. With an external
        // x of 1, a random x of 4 and a draw of 0.75, the factor is -0.5 and the result is -1.
        Vector3f acceleration = m_ExternalAcceleration;
        acceleration.x += m_RandomAcceleration.x * (1.0f - 2.0f * s_Random.Draw());
        acceleration.y += m_RandomAcceleration.y * (1.0f - 2.0f * s_Random.Draw());
        acceleration.z += m_RandomAcceleration.z * (1.0f - 2.0f * s_Random.Draw());
        m_KitCloth->setExternalAcceleration(ToKitVector(acceleration));
        // A paused cloth must not be woken by a property change. The flag is cleared below all the
        // same, as ResumeSimulation does its own waking.
        if (m_Dirty && !m_Paused)
            WakeUp();
    }
    m_Dirty = false;
}

void Cloth::SetExternalAcceleration(const Vector3f& value)
{
    // Not finite, it would make every particle NaN at the next step (and a body it touches two-way).
    if (RefusedNonFinite({value.x, value.y, value.z}, "Cloth.externalAcceleration", GetInstanceID(), false))
        return;
    // Reaches the kit at the next FixedUpdate, which adds the random part and sends the sum.
    m_ExternalAcceleration = value;
}

void Cloth::SetRandomAcceleration(const Vector3f& value)
{
    if (RefusedNonFinite({value.x, value.y, value.z}, "Cloth.randomAcceleration", GetInstanceID(), false))
        return;
    m_RandomAcceleration = value;
}

void Cloth::SetThickness(float value)
{
    // Written as a negated test so that NaN is caught too.
    if (!(value > 0.0f))
    {
        ErrorStringObject("value must be greater than 0", GetInstanceID());
        value = 0.0f;
    }
    // The comparison needs the old value, so it comes before the store; the other property setters
    // keep the same order.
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
    // The bending flag follows the stiffness: zero clears it, anything above sets it, and the
    // other flags are kept. SetupClothDesc applies the same rule to a new cloth.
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
    // Damping is switched by its flag in the same way, so a coefficient of 0 turns it off
    // altogether.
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

namespace
{
// Attributes of mesh vertices as drawn; absent channels stay empty.
struct MeshAttributes
{
    std::vector<Vector2f> uv, uv2;
    std::vector<ColorRGBA32> colors;
    std::vector<Vector4f> tangents;

    // Reads just the channels the mesh has. An empty vector then stands for a missing channel,
    // which SameLook, CopyFirst and CopyAttributes rely on.
    explicit MeshAttributes(const Mesh& mesh)
    {
        const size_t count = size_t(mesh.GetVertexCount());
        const uint32_t channels = mesh.GetAvailableChannels();
        if ((channels & kShaderChannelsTexCoord0) != 0)
        {
            uv.resize(count);
            mesh.ExtractUvArray(0, uv.data());
        }
        if ((channels & kShaderChannelsTexCoord1) != 0)
        {
            uv2.resize(count);
            mesh.ExtractUvArray(1, uv2.data());
        }
        if ((channels & kShaderChannelsColor) != 0)
        {
            colors.resize(count);
            mesh.ExtractColorArray(colors.data());
        }
        if ((channels & kShaderChannelsTangent) != 0)
        {
            const StrideIterator<Vector4f> it = mesh.GetVertexData().MakeStrideIterator<Vector4f>(kShaderChannelTangent);
            if (!it.IsNull())
            {
                tangents.resize(count);
                for (size_t i = 0; i < count; ++i)
                    tangents[i] = it[int(i)];
            }
        }
    }
    // Whether two mesh vertices draw alike (first and second texture coordinates and colour).
    bool SameLook(size_t a, size_t b) const
    {
        // A missing channel counts as equal. Tangents are not compared, so a difference in them
        // alone does not split the mesh.
        return (uv.empty() || uv[a] == uv[b]) && (uv2.empty() || uv2[a] == uv2[b]) &&
               (colors.empty() || colors[a] == colors[b]);
    }
};

// Copies up to count elements into a target sized for capacity, which leaves room at the end for
// vertices that tearing adds. An empty source leaves the target empty, so a missing channel stays
// missing.
template <class T>
void CopyFirst(const std::vector<T>& source, size_t count, size_t capacity, std::vector<T>& target)
{
    target.clear();
    if (source.empty())
        return;
    target.resize(capacity);
    std::copy_n(source.begin(), std::min(count, source.size()), target.begin());
}
}

// Checks everything before it writes a member, so a false return leaves the earlier buffers as
// they were. The multiplier is the room for tearing: 1 gives none, 2 doubles the welded vertices
// and the indices. keepSplit forces separate render vertices and leaves the drawing attributes
// empty.
bool Cloth::SetupMeshData(Mesh& mesh, bool toWorld, bool keepSplit, unsigned multiplier)
{
    std::vector<Vector3f> welded;
    std::vector<UInt16> indices;
    std::vector<SInt32> remap;
    if (!GatherCollisionTriangles(mesh, welded, indices, remap))
        return false;
    std::vector<UInt32> meshTriangles;
    mesh.GetTriangles(meshTriangles);
    const size_t meshVertexCount = size_t(mesh.GetVertexCount());
    // The welded indices and the mesh triangles must match corner by corner, because the loop
    // below filters both by the same positions. remap needs one entry for each mesh vertex.
    if (meshTriangles.size() != indices.size() || remap.size() != meshVertexCount)
    {
        ErrorStringObject("Cloth mesh data could not be read", GetInstanceID());
        return false;
    }
    // Triangles that welding collapsed have no area to simulate or draw.
    size_t kept = 0;
    // Compacts both lists in place; kept does not pass t, so no unread triangle is overwritten.
    // For 0 1 2, 2 2 3, 1 3 4 the middle triangle is dropped, the last moves to positions 3 to 5
    // and kept ends at 6.
    for (size_t t = 0; t + 2 < indices.size(); t += 3)
    {
        const UInt16 a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a == b || b == c || a == c)
            continue;
        for (size_t k = 0; k < 3; ++k)
        {
            indices[kept + k] = indices[t + k];
            meshTriangles[kept + k] = meshTriangles[t + k];
        }
        kept += 3;
    }
    indices.resize(kept);
    meshTriangles.resize(kept);

    const size_t weldedCount = welded.size();
    const MeshAttributes attributes(mesh);
    // Drawing from the welded arrays needs the welded vertices to be the mesh's leading ones and
    // every later duplicate to look like the vertex it was welded onto.
    bool split = keepSplit;
    // A remap of 0 1 0 2 has three welded vertices, but vertex 2 maps to 0, so the mesh is split.
    // A remap of 0 1 2 0 passes this loop, and the next one compares the look of vertex 3 with
    // that of vertex 0.
    for (size_t i = 0; i < weldedCount && !split; ++i)
        split = remap[i] != SInt32(i);
    for (size_t i = weldedCount; i < meshVertexCount && !split; ++i)
        split = !attributes.SameLook(i, size_t(remap[i]));

    // Tearing adds vertices: indices past 16 bits would wrap onto other vertices.
    const size_t vertexCapacity = std::max<size_t>({weldedCount, m_KitVertexCount, multiplier * weldedCount});
    const size_t indexCapacity = std::max<size_t>(indices.size(), multiplier * indices.size());
    // Split drawing keeps every mesh vertex and adds one render vertex for each torn one. With
    // 1000 welded vertices, 1200 mesh vertices and a multiplier of 2, the simulation gets room for
    // 2000 and drawing for 2200.
    const size_t renderCapacity = split ? meshVertexCount + (multiplier - 1) * weldedCount : vertexCapacity;
    if (vertexCapacity > 65535u || renderCapacity > 65535u || indexCapacity > 65535u * 3u)
    {
        ErrorStringObject("Cloth mesh has too many vertices: at most 65535 can be simulated", GetInstanceID());
        return false;
    }

    m_SimulatedVertexCount = m_WeldedCount = unsigned(weldedCount);
    m_IndexCount = unsigned(indices.size());
    m_MeshVertexCount = int(meshVertexCount);
    m_Positions.assign(vertexCapacity, Vector3f(0.0f, 0.0f, 0.0f));
    m_NormalsBuffer.assign(vertexCapacity, Vector3f(0.0f, 0.0f, 0.0f));
    m_Indices.assign(indexCapacity, 0);
    std::copy(welded.begin(), welded.end(), m_Positions.begin());
    std::copy(indices.begin(), indices.end(), m_Indices.begin());
    // Tearing records need one parent per vertex and one source per triangle. Left empty, they are
    // not offered to the kit by SetupClothDesc.
    if (multiplier >= 2)
    {
        m_ParentIndices.assign(vertexCapacity, 0);
        m_TriangleSources.assign(indexCapacity / 3, 0);
    }
    else
    {
        m_ParentIndices.clear();
        m_TriangleSources.clear();
    }
    m_KitParentIndexCount = m_KitTriangleSourceCount = 0;

    // Without a split the simulated arrays are drawn directly, so the separate render arrays are
    // released.
    if (!split)
    {
        m_WeldMap.clear();
        m_RenderPositions = std::vector<Vector3f>();
        m_RenderNormals = std::vector<Vector3f>();
        m_RenderIndices = std::vector<UInt16>();
        m_MeshTriangles = std::vector<UInt16>();
        m_RenderVertexCount = int(weldedCount);
        m_RenderIndexCount = int(m_IndexCount);
    }
    else
    {
        // Maps each render vertex to its simulated vertex. The capacity check above ensures that
        // the index fits in 16 bits.
        m_WeldMap.resize(meshVertexCount);
        for (size_t i = 0; i < meshVertexCount; ++i)
            m_WeldMap[i] = UInt16(remap[i]);
        // Kept apart from m_RenderIndices, which tearing rewrites: RebuildSplitIndices needs the
        // original corners each time.
        m_MeshTriangles.assign(meshTriangles.begin(), meshTriangles.end());
        m_RenderIndices.assign(indexCapacity, 0);
        std::copy(m_MeshTriangles.begin(), m_MeshTriangles.end(), m_RenderIndices.begin());
        m_RenderPositions.assign(renderCapacity, Vector3f(0.0f, 0.0f, 0.0f));
        m_RenderNormals.assign(renderCapacity, Vector3f(0.0f, 0.0f, 0.0f));
        m_RenderVertexCount = int(meshVertexCount);
        m_RenderIndexCount = int(m_IndexCount);
    }

    if ((mesh.GetAvailableChannels() & kShaderChannelsNormal) != 0)
    {
        std::vector<Vector3f> normals(meshVertexCount);
        mesh.ExtractNormalArray(normals.data());
        // Mesh vertices welded together write to the same slot and the last one wins; nothing is
        // averaged. Without a split the leading normals already belong to the welded vertices.
        if (split)
            for (size_t i = 0; i < meshVertexCount; ++i)
                m_NormalsBuffer[size_t(remap[i])] = normals[i];
        else
            std::copy_n(normals.begin(), weldedCount, m_NormalsBuffer.begin());
    }
    else
        WarningStringObject("Cloth simulation requires normals!", GetInstanceID());

    if (!keepSplit)
    {
        const size_t renderCount = size_t(m_RenderVertexCount);
        CopyFirst(attributes.uv, renderCount, renderCapacity, m_UV);
        CopyFirst(attributes.uv2, renderCount, renderCapacity, m_UV2);
        CopyFirst(attributes.colors, renderCount, renderCapacity, m_Colors);
        CopyFirst(attributes.tangents, renderCount, renderCapacity, m_Tangents);
    }
    else
    {
        m_UV.clear();
        m_UV2.clear();
        m_Colors.clear();
        m_Tangents.clear();
    }

    // Points take the full matrix, normals the one without scale, so scaling does not change a
    // normal's length. Tangents are normalised again, with a near-zero one set to zero, and keep
    // their w.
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
        for (Vector4f& tangent : m_Tangents)
        {
            const Vector3f direction = rotation.MultiplyVector3(Vector3f(tangent.x, tangent.y, tangent.z));
            const float length = Magnitude(direction);
            const Vector3f unit = length > 1e-05f ? direction / length : Vector3f(0.0f, 0.0f, 0.0f);
            tangent = Vector4f(unit.x, unit.y, unit.z, tangent.w);
        }
        m_KitVertexCount = m_SimulatedVertexCount;
    }
    // Split copies are drawn before the first step too.
    if (split)
        for (size_t i = 0; i < meshVertexCount; ++i)
        {
            // Has to follow the world transform so that the copies share the space of m_Positions.
            m_RenderPositions[i] = m_Positions[m_WeldMap[i]];
            m_RenderNormals[i] = m_NormalsBuffer[m_WeldMap[i]];
        }
    return true;
}

// Gives the lowest render vertex for each simulated one, or -1 for none. Walking backwards lets
// the lowest index write last: a weld map of 0 1 0 2 with three simulated vertices yields 0, 1, 3.
std::vector<int> Cloth::FirstRenderVertices() const
{
    std::vector<int> first(m_SimulatedVertexCount, -1);
    for (size_t r = m_WeldMap.size(); r-- > 0;)
        if (m_WeldMap[r] < first.size())
            first[m_WeldMap[r]] = int(r);
    return first;
}

void Cloth::CopyAttributes(int from, int to)
{
    const auto copy = [&](auto& channel) {
        // Testing the larger index covers both ends of the copy, and an empty channel is skipped.
        // Indices must not be negative, which the caller checks.
        if (size_t(std::max(from, to)) < channel.size())
            channel[size_t(to)] = channel[size_t(from)];
    };
    copy(m_UV);
    copy(m_UV2);
    copy(m_Colors);
    copy(m_Tangents);
}

// Compares the kit's vertex count with the one already handled; the difference is what tearing
// added since the last call. The count is capped at the buffer size.
void Cloth::ProcessMeshForRenderer()
{
    const unsigned n = std::min<unsigned>(m_KitVertexCount, unsigned(m_Positions.size()));
    const unsigned s = m_SimulatedVertexCount;
    const bool split = IsSplit();
    if (n > s)
    {
        const int firstNew = split ? m_RenderVertexCount : int(s);
        // Each added vertex gets a render vertex of its own, keeping m_WeldMap as long as
        // m_RenderVertexCount. With 3 simulated and 4 render vertices, growing to 5 simulated adds
        // render vertices 4 and 5, mapped to 3 and 4.
        if (split)
            for (unsigned v = s; v < n; ++v)
                m_WeldMap.push_back(UInt16(v));
        const std::vector<int> firstRender = split ? FirstRenderVertices() : std::vector<int>();
        for (unsigned k = 0; k < n - s; ++k)
        {
            const unsigned vertex = s + k;
            if (vertex >= m_ParentIndices.size())
                break;
            // A torn vertex takes its texture coordinates, colour and tangent from the vertex it
            // was split from. In a split mesh the parent is a simulated index and must first be
            // translated to a render vertex.
            const unsigned parent = m_ParentIndices[vertex];
            const int from = split ? (parent < firstRender.size() ? firstRender[parent] : -1) : int(parent);
            if (from >= 0)
                CopyAttributes(from, firstNew + int(k));
        }
        // Updated after the copying, since FirstRenderVertices sizes its result by the old count.
        // From here on these vertices no longer count as new.
        m_SimulatedVertexCount = n;
        m_RenderVertexCount += int(n - s);
    }
    if (split)
    {
        for (int r = 0; r < m_RenderVertexCount && size_t(r) < m_RenderPositions.size(); ++r)
        {
            m_RenderPositions[size_t(r)] = m_Positions[m_WeldMap[size_t(r)]];
            m_RenderNormals[size_t(r)] = m_NormalsBuffer[m_WeldMap[size_t(r)]];
        }
        // A kit index count of 0 means that no triangles have been received yet. Added vertices
        // force a rebuild even at an equal triangle count, because existing corners may now point
        // to them.
        if (m_KitIndexCount != 0 && (m_KitIndexCount != unsigned(m_RenderIndexCount) || n > s))
            RebuildSplitIndices();
    }
    else if (m_KitIndexCount > unsigned(m_RenderIndexCount))
        m_RenderIndexCount = int(m_KitIndexCount);
}

void Cloth::RebuildSplitIndices()
{
    // Every kit triangle, torn ones included, is drawn: a corner keeps the mesh vertex of its
    // source triangle while that still maps to the same simulated vertex, and a vertex tearing
    // added is drawn by the render vertex added for it.
    const std::vector<int> firstRender = FirstRenderVertices();
    // Rounds down to whole triangles within the buffer: 11 indices give 9.
    const unsigned count = std::min<unsigned>(m_KitIndexCount, unsigned(m_RenderIndices.size())) / 3 * 3;
    for (unsigned t = 0; t < count; t += 3)
    {
        const unsigned triangle = t / 3;
        // A triangle without a source entry from the kit is taken to be its own source.
        unsigned source = triangle;
        if (triangle < m_KitTriangleSourceCount && triangle < m_TriangleSources.size())
            source = m_TriangleSources[triangle];
        for (unsigned c = 0; c < 3; ++c)
        {
            const UInt16 vertex = m_Indices[t + c];
            int render = -1;
            // If the source corners 4 7 9 weld onto 0 2 5, simulated vertex 2 is drawn by render
            // vertex 7, which keeps that triangle's own texture seam. A torn vertex 12 matches no
            // corner and falls through to firstRender.
            if (source * 3 + 2 < m_MeshTriangles.size())
                for (unsigned k = 0; k < 3 && render < 0; ++k)
                {
                    const UInt16 corner = m_MeshTriangles[source * 3 + k];
                    if (m_WeldMap[corner] == vertex)
                        render = corner;
                }
            if (render < 0 && vertex < firstRender.size())
                render = firstRender[vertex];
            // The fallback to 0 keeps -1 from wrapping to 65535.
            m_RenderIndices[t + c] = UInt16(std::max(render, 0));
        }
    }
    m_RenderIndexCount = int(count);
}

// Describes just the vertices and triangles in use, not the spare capacity. The strides are three
// floats and three 16-bit indices. Returns null when cooking or creation fails.
kit::KitClothMesh* Cloth::CookClothMesh(bool tearable)
{
    kit::KitClothMeshDesc meshDesc;
    meshDesc.numVertices = m_SimulatedVertexCount;
    meshDesc.numTriangles = m_IndexCount / 3;
    meshDesc.pointStrideBytes = 12;
    meshDesc.triangleStrideBytes = 6;
    meshDesc.points = m_Positions.data();
    meshDesc.triangles = m_Indices.data();
    meshDesc.flags = kit::kClothMesh16BitIndices | (tearable ? unsigned(kit::kClothMeshTearable) : 0u);
    MemoryStream stream(nullptr, 0);
    kit::KitSDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr || !kit::KitCookClothMesh(meshDesc, stream))
    {
        ErrorStringObject("Failed cooking cloth", GetInstanceID());
        return nullptr;
    }
    // A second stream presents the written bytes for reading from the start; the first one stays
    // alive until the mesh has been created.
    MemoryStream cooked(stream.GetBuffer(), stream.GetWritePosition());
    return sdk->createClothMesh(cooked);
}

// Takes over the mesh in desc in both outcomes: on failure it is released here, on success Cleanup
// finds it through the cloth. m_KitScene is set together with a live cloth, as Cleanup releases
// through it.
bool Cloth::CreateKitCloth(kit::KitScene& scene, kit::KitClothDesc& desc)
{
    m_KitCloth = scene.createCloth(desc);
    if (m_KitCloth == nullptr)
    {
        if (desc.clothMesh != nullptr && GetPhysicsSDK() != nullptr)
            GetPhysicsSDK()->releaseClothMesh(*desc.clothMesh);
        return false;
    }
    m_KitScene = &scene;
    return true;
}

// Needs the buffers and counts from SetupMeshData. The other fields are filled even when cooking
// fails, so the caller has to check the result before creating a cloth.
bool Cloth::SetupClothDesc(kit::KitClothDesc& desc, bool tearable)
{
    static_assert(sizeof(Vector3f) == sizeof(kit::Vec3));
    desc.clothMesh = CookClothMesh(tearable);
    // The kit gets raw pointers into these vectors and to the count members. They must not be
    // reallocated while the cloth lives, which is why the room for tearing is reserved beforehand.
    desc.receive.positions = reinterpret_cast<kit::Vec3*>(m_Positions.data());
    desc.receive.positionCapacity = unsigned(m_Positions.size());
    desc.receive.vertexCount = &m_KitVertexCount;
    desc.receive.normals = m_NormalsBuffer.empty() ? nullptr : reinterpret_cast<kit::Vec3*>(m_NormalsBuffer.data());
    desc.receive.indices = m_Indices.data();
    desc.receive.indexCapacity = unsigned(m_Indices.size());
    desc.receive.indexCount = &m_KitIndexCount;
    if (!m_ParentIndices.empty())
    {
        desc.receive.parentIndices = m_ParentIndices.data();
        desc.receive.parentIndexCount = &m_KitParentIndexCount;
    }
    if (!m_TriangleSources.empty())
    {
        desc.receive.triangleSources = m_TriangleSources.data();
        desc.receive.triangleSourceCount = &m_KitTriangleSourceCount;
    }
    desc.group = GetGameObject().GetLayer();
    desc.bendingStiffness = m_BendingStiffness;
    desc.stretchingStiffness = m_StretchingStiffness;
    desc.dampingCoefficient = m_Damping;
    desc.thickness = m_Thickness;
    desc.userData = this;
    desc.flags = 0;
    // The flags start from zero and follow the same conditions as the setters, so a new cloth
    // behaves like one changed afterwards.
    if (m_BendingStiffness > 0.0f)
        desc.flags |= kit::kClothBending;
    if (m_Damping > 0.0f)
        desc.flags |= kit::kClothDamping;
    if (m_UseGravity)
        desc.flags |= kit::kClothGravity;
    if (m_SelfCollision)
        desc.flags |= kit::kClothSelfCollision;
    return desc.clothMesh != nullptr;
}
