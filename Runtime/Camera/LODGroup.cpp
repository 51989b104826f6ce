/*
 * Keeps a LOD group, its record in the LOD manager and the scene nodes of its renderers in step.
 * The setters store a value and go through Reregister, which undoes the registration and makes a
 * new one if the group is active on a game object; a transform change only updates the existing
 * record. Register writes the group's index and level bits to the nodes, and Unregister clears
 * them. When the manager moves a record, it calls NotifyLODGroupIndexChange, which passes the new
 * index on to the nodes.
 */
#include "Runtime/Camera/LODGroup.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Filters/Renderer/LocalBounds.h"
#include "Runtime/GfxDevice/AABB.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

IMPLEMENT_CLASS(LODGroup, false)
IMPLEMENT_OBJECT_SERIALIZE(LODGroup)

namespace
{
void OnLODGroupTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<LODGroup*>(receiver)->TransformChanged(data.GetInt());
}

// A level's bit in its renderers' node masks. Only the first eight levels are ever active;
// from 31 on the levels share the top bit, which no active mask holds (a wider shift is undefined,
// and on this processor wrapped round to the bit of level 0).
UInt32 LevelBit(size_t level)
{
    // The level is limited before the shift: level 2 gives 4, level 40 gives bit 31.
    return 1u << std::min<size_t>(level, 31);
}

// Null for a renderer that is not in the scene; callers then leave the node fields alone.
SceneNode* NodeOf(const Renderer& renderer)
{
    return renderer.IsInScene() ? &GetScene().GetNode(renderer.GetSceneHandle()) : nullptr;
}

// Uses absolute values because a mirrored object has negative scale: (-3, 2, 1) gives 3.
float LargestAbsoluteComponent(const Vector3f& v)
{
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}
}

LODGroup::LODGroup(MemLabelId label, ObjectCreationMode mode) : Component(label, mode)
{
}

LODGroup::~LODGroup()
{
    // Renderers and the manager's record hold plain pointers to this group, so they must be
    // cleared before it goes.
    Unregister();
}

void LODGroup::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTransformChanged, &OnLODGroupTransformChanged, kIntMessageParameter);
    CreateLODGroupManager();
}

void LODGroup::CleanupClass()
{
    // A group unregistered after this gets null from GetLODGroupManagerIfExists and skips the
    // removal of its record.
    DestroyLODGroupManager();
}

void LODGroup::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    Reregister();
}

void LODGroup::CheckConsistency()
{
    Super::CheckConsistency();
    // The manager's active masks have eight bits, one per level; of ten loaded levels the first
    // eight stay.
    if (m_LODs.size() > size_t(kMaximumLODLevels))
        m_LODs.resize(size_t(kMaximumLODLevels));
}

void LODGroup::ResetToDefaults()
{
    // Only stored fields change here. An existing registration keeps its old values until the next
    // Reregister, such as the one in AwakeFromLoad.
    Super::ResetToDefaults();
    m_LocalReferencePoint = Vector3f(0, 0, 0);
    m_Size = 1.0f;
    m_ScreenRelativeTransitionHeight = 0.0f;
    m_LODs.clear();
    m_Enabled = true;
}

void LODGroup::ResetFromOwner()
{
    m_LODs.assign(3, LOD());
    m_LODs[0].screenRelativeHeight = 0.6f;
    m_LODs[1].screenRelativeHeight = 0.3f;
    m_LODs[2].screenRelativeHeight = 0.1f;
}

void LODGroup::Deactivate(int deactivateMode)
{
    Super::Deactivate(deactivateMode);
    Unregister();
}

void LODGroup::SetLocalReferencePoint(const Vector3f& point)
{
    m_LocalReferencePoint = point;
    Reregister();
}

void LODGroup::SetSize(float size)
{
    m_Size = size;
    Reregister();
}

void LODGroup::SetScreenRelativeTransitionHeight(float height)
{
    m_ScreenRelativeTransitionHeight = height;
    Reregister();
}

void LODGroup::SetLODs(const std::vector<LOD>& lods)
{
    // The levels may be replaced before the old registration is undone because Unregister walks
    // m_Renderers, not m_LODs.
    m_LODs = lods;
    Reregister();
}

void LODGroup::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    Reregister();
}

Vector3f LODGroup::GetWorldReferencePoint() const
{
    const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().GetTransformPtr() : nullptr;
    return transform != nullptr ? transform->TransformPoint(m_LocalReferencePoint) : m_LocalReferencePoint;
}

// Scales the size by the largest axis: size 2 under scale (1, -3, 2) gives 6.
float LODGroup::GetWorldSize() const
{
    const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().GetTransformPtr() : nullptr;
    return transform != nullptr ? m_Size * LargestAbsoluteComponent(transform->GetLossyScale()) : m_Size;
}

// An enabled group gets a new record, so its index may change and a level set with ForceLOD is
// lost.
void LODGroup::Reregister()
{
    Unregister();
    if (GetGameObjectPtr() != nullptr && IsActive())
        Register();
}

// Expects Unregister to have run, so that m_Renderers is empty and none of the listed renderers
// still names this group. Without a manager the index stays -1.
void LODGroup::Register()
{
    LODGroupManager* manager = GetLODGroupManagerIfExists();
    if (manager == nullptr)
        return;
    // A disabled group keeps its renderers under index 0, whose levels are never active.
    m_LODGroupIndex = m_Enabled ? manager->AddLODGroup(*this, GetWorldReferencePoint(), GetWorldSize()) : 0;
    for (size_t level = 0; level < m_LODs.size(); ++level)
    {
        const int bit = int(LevelBit(level));
        for (const LODRenderer& entry : m_LODs[level].renderers)
        {
            Renderer* renderer = entry.renderer;
            if (renderer == nullptr)
                continue;
            // The first level that lists a renderer claims it and overwrites the node's mask;
            // further levels of this group add their bits. A renderer in levels 0 and 1 ends with
            // mask 1 | 2 = 3. One that another group has claimed stays with that group and causes
            // a warning.
            if (renderer->GetLODGroup() == nullptr)
            {
                renderer->SetLODGroup(this);
                if (SceneNode* node = NodeOf(*renderer))
                {
                    node->lodGroup = m_LODGroupIndex;
                    node->lodIndexMask = bit;
                }
                // Stored once per renderer, even without a scene node, so that Unregister can take
                // back its group pointer.
                m_Renderers.push_back(renderer);
            }
            else if (renderer->GetLODGroup() == this)
            {
                if (SceneNode* node = NodeOf(*renderer))
                    node->lodIndexMask |= bit;
            }
            else
                WarningStringObject(FormatString("Renderer '%s' is registered with more than one LODGroup ('%s' and '%s').",
                                                 renderer->GetName(), GetName(), renderer->GetLODGroup()->GetName()),
                                    renderer->GetInstanceID());
        }
    }
}

// Can be called at any time: when nothing is registered the list is empty and the index is -1, so
// both steps are skipped.
void LODGroup::Unregister()
{
    for (Renderer* renderer : m_Renderers)
    {
        renderer->SetLODGroup(nullptr);
        if (SceneNode* node = NodeOf(*renderer))
        {
            node->lodGroup = 0;
            node->lodIndexMask = 0;
        }
    }
    m_Renderers.clear();
    // Index 0 is shared by disabled groups and must not be removed.
    if (m_LODGroupIndex >= 1)
        if (LODGroupManager* manager = GetLODGroupManagerIfExists())
            manager->RemoveLODGroup(*this);
    // Reset only after RemoveLODGroup, which reads the index from this group to find the record.
    m_LODGroupIndex = -1;
}

// Level bits stay as they are, since only the record's place has changed.
void LODGroup::NotifyLODGroupIndexChange(int index)
{
    m_LODGroupIndex = index;
    SetRenderersLODIndex(index);
}

void LODGroup::SetRenderersLODIndex(int index)
{
    for (Renderer* renderer : m_Renderers)
        if (SceneNode* node = NodeOf(*renderer))
            node->lodGroup = index;
}

// Reads the stored levels and not the nodes, so it also works while the group is unregistered.
// Listing a renderer twice in one level changes nothing.
UInt32 LODGroup::GetLODMask(const Renderer& renderer) const
{
    UInt32 mask = 0;
    for (size_t level = 0; level < m_LODs.size(); ++level)
        for (const LODRenderer& entry : m_LODs[level].renderers)
            if (entry.renderer.GetInstanceID() == renderer.GetInstanceID())
                mask |= LevelBit(level);
    return mask;
}

// m_Renderers holds raw pointers, so this must run before the renderer is freed; otherwise
// Unregister would follow a dangling pointer.
void LODGroup::RemoveRenderer(Renderer& renderer)
{
    m_Renderers.erase(std::remove(m_Renderers.begin(), m_Renderers.end(), &renderer), m_Renderers.end());
    renderer.SetLODGroup(nullptr);
}

void LODGroup::TransformChanged(int changeMask)
{
    LODGroupManager* manager = GetLODGroupManagerIfExists();
    if (m_LODGroupIndex < 1 || manager == nullptr)
        return;
    // A scale change alters the world size and with it every level distance. Without one, moving
    // the reference point is enough and the distances stay valid.
    if (changeMask & kScaleChanged)
        manager->UpdateLODGroupParameters(m_LODGroupIndex, *this, GetWorldReferencePoint(), GetWorldSize());
    else
        manager->UpdateLODGroupPosition(m_LODGroupIndex, GetWorldReferencePoint());
}

// Without a transform the old point and size stay. If no renderer supplies a box, the point
// becomes the origin and the size 1.
void LODGroup::RecalculateBounds()
{
    const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().GetTransformPtr() : nullptr;
    if (transform == nullptr)
        return;
    Matrix4x4f worldToLocal;
    transform->GetWorldToLocalMatrix(worldToLocal);
    MinMaxAABB bounds;
    bool empty = true;
    for (const LOD& lod : m_LODs)
        for (const LODRenderer& entry : lod.renderers)
        {
            Renderer* renderer = entry.renderer;
            if (renderer == nullptr || renderer->GetGameObjectPtr() == nullptr)
                continue;
            AABB local;
            if (!GetLocalAABBFromRendererOrMesh(renderer->GetGameObject(), local))
                continue;
            Matrix4x4f rendererToWorld;
            renderer->GetTransformForRendering().GetLocalToWorldMatrix(rendererToWorld);
            Matrix4x4f toGroup;
            // Takes points from the renderer's space through world space into the group's space.
            MultiplyMatrices3x4(worldToLocal, rendererToWorld, toGroup);
            Vector3f corners[8];
            local.GetVertices(corners);
            // All eight corners are needed: after a rotation, the transformed minimum and maximum
            // corners alone no longer span the box.
            for (const Vector3f& corner : corners)
                bounds.Encapsulate(toGroup.MultiplyPoint3(corner));
            empty = false;
        }
    Vector3f point(0, 0, 0);
    float size = 1.0f;
    if (!empty)
    {
        // Bounds from (-1, 0, 0) to (3, 2, 1) give the point (1, 1, 0.5) and, from the longest
        // edge, the size 4.
        point = (bounds.m_Min + bounds.m_Max) * 0.5f;
        // The box is already in the group's scaled space: dividing by the scale once more would
        // shrink the size of a scaled group, which then switches as if it were unscaled.
        size = LargestAbsoluteComponent(bounds.m_Max - bounds.m_Min);
    }
    SetLocalReferencePoint(point);
    SetSize(size);
}

void LODGroup::ForceLOD(int index)
{
    // A negative index passes this test and yields mask 0, which hands the choice back to
    // ComputeLODs. An unregistered group, with index -1, gets the warning whatever level is asked
    // for.
    if (index < GetLODCount() && m_LODGroupIndex >= 0)
    {
        const UInt32 mask = index >= 0 && index < 32 ? 1u << index : 0u;
        // Index 0 is the shared placeholder of disabled groups: nothing to force there.
        if (m_LODGroupIndex >= 1)
            GetLODGroupManager().SetForcedMask(m_LODGroupIndex, mask);
        return;
    }
    WarningStringObject("SetLODs: Attempting to force a LOD outside the number available LODs", GetInstanceID());
}
