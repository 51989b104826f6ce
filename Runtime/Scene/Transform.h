#pragma once

#include <type_traits>
#include <vector>

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ImmediatePtr.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Serialize/MathSerializeTraits.h"

// Transform types: the scale of one transform or of a chain of them.
enum TransformType
{
    kNoScaleTransform = 0,
    kUniformScaleTransform = 1,
    kNonUniformScaleTransform = 2,
    kOddNegativeScaleTransform = 4
};

// The bits of a change notification's mask ("OnTransformChanged" carries it as its integer).
enum TransformChangeMask
{
    kPositionChanged = 0x01,
    kRotationChanged = 0x02,
    kScaleChanged = 0x08,
    kAnimatePhysics = 0x10,  // set by some callers; only forwarded here
    kParentingChanged = 0x20,
    kPositionAndRotationChanged = 0x03,
    kPositionRotationAndScaleChanged = 0x0B,
    kAllTransformChanged = 0x2B
};

// The component every game object carries: local position, rotation and scale relative to the
// parent, the parent and the ordered children. It is the only place where the scene tree
// changes. The references resolve lazily, so a hierarchy read from a file costs nothing until it
// is walked. World position and rotation are computed by walking the parents; only the world
// matrix is cached. Main thread only: even the matrix queries write the caches.
class Transform : public Component
{
    REGISTER_DERIVED_CLASS(Transform, Component, 4)
    DECLARE_OBJECT_SERIALIZE()

public:
    using TransformComList = DynamicArray<ImmediatePtr<Transform>>;

    Transform(MemLabelId label, ObjectCreationMode mode);
    ~Transform() override = default;

    // --- hierarchy ---
    // Null for a root.
    Transform* GetParent() const { return m_Father.Get(); }
    int GetChildCount() const { return static_cast<int>(m_Children.size()); }
    // No range check.
    Transform& GetChild(int index) const { return *m_Children[index].Get(); }
    TransformComList::const_iterator begin() const { return m_Children.begin(); }
    TransformComList::const_iterator end() const { return m_Children.end(); }
    // The child's position in the children, or end().
    TransformComList::const_iterator FindChild(const Transform* child) const;

    // Moves this transform to the end of newParent's children (null: a root). Refused (false)
    // while this or the new parent's game object is being destroyed, with an error while either
    // parent's game object is being activated or deactivated, and for a parent inside this
    // transform's own subtree. Flags bit 0: keep the world pose; otherwise the local values stay.
    bool SetParent(Transform* newParent, int flags);
    // Takes this transform out of its parent's children; the father reference stays. Sends nothing.
    void RemoveFromParent();
    Transform& GetRoot();
    // The number of ancestors, 0 for a root.
    int GetDepth() const;
    // True when other is this transform or one of its ancestors.
    bool IsChildOf(const Transform& other) const;
    // A "/"-separated path of child names below this transform; ".." steps to the parent and a
    // leading "/" searches the active roots instead. Siblings of the same name are all tried.
    Transform* FindRelativeTransform(const char* path) const;

    // --- local values ---
    const Vector3f& GetLocalPosition() const { return m_LocalPosition; }
    void SetLocalPosition(const Vector3f& position);
    const Quaternionf& GetLocalRotation() const { return m_LocalRotation; }
    // Normalized; a rotation shorter than 1e-5 becomes the identity.
    void SetLocalRotation(const Quaternionf& rotation);
    const Vector3f& GetLocalScale() const { return m_LocalScale; }
    void SetLocalScale(const Vector3f& scale);
    // Degrees.
    Vector3f GetLocalEulerAngles() const;
    void SetLocalEulerAngles(const Vector3f& eulerDegrees);
    void SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    // The given local values (null: kept) with no notification, for writers on job threads: the
    // caller sends SendTransformChanged from the main thread once the jobs are done.
    void SetLocalValuesSilently(const Vector3f* position, const Quaternionf* rotation, const Vector3f* scale);

    // --- world position and rotation ---
    Vector3f GetPosition() const;
    void SetPosition(const Vector3f& position);
    Quaternionf GetRotation() const;
    void SetRotation(const Quaternionf& rotation);
    void SetRotationUnnormalized(const Quaternionf& rotation);
    void GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const;
    // Local point to world, through this transform and every ancestor.
    Vector3f TransformPoint(const Vector3f& point) const;
    // World point to local; an axis whose |scale| is at most 1e-5 maps to 0.
    Vector3f InverseTransformPoint(const Vector3f& point) const;
    // Rotation only, no scale.
    Vector3f TransformDirection(const Vector3f& direction) const;
    Vector3f InverseTransformDirection(const Vector3f& direction) const;
    // The world pose at once, rotation normalized; notifies position and rotation.
    void SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionAndRotationUnnormalized(const Vector3f& position, const Quaternionf& rotation);
    // As SetPositionAndRotation without any notification or cache invalidation.
    void SetPositionAndRotationSilently(const Vector3f& position, const Quaternionf& rotation);
    // Moves the transform so that the local point localOffset lands on worldPoint.
    void SetPositionWithLocalOffset(const Vector3f& worldPoint, const Vector3f& localOffset);
    // The world position SetPositionWithLocalOffset would set.
    Vector3f CalculatePositionForLocalOffset(const Vector3f& worldPoint, const Vector3f& localOffset) const;
    // Radians, about an axis in the parent's space; an axis shorter than sqrt(1e-5) does nothing.
    void RotateAroundLocal(const Vector3f& axis, float angle);
    void RotateAroundLocalUnitAxis(const Vector3f& unitAxis, float angle);
    // Radians, about a world axis through the transform's own origin (the position stays).
    void RotateAround(const Vector3f& worldAxis, float angle);

    // --- world scale and matrices ---
    // Parent's world rotation-and-scale * R(local rotation) * S(local scale).
    Matrix3x3f GetWorldRotationAndScale() const;
    // The world rotation taken out of GetWorldRotationAndScale.
    Matrix3x3f GetWorldScale() const;
    // The diagonal of GetWorldScale: shear and rotation between non-uniform levels are lost.
    Vector3f GetLossyScale() const;
    // Sets the local scale so that the world rotation-and-scale approximates target (its
    // off-diagonal remainder is dropped); notifies position, rotation and scale.
    void SetWorldRotationAndScale(const Matrix3x3f& target);
    // Returns the local transform type.
    TransformType CalculateLocalMatrix(Matrix4x4f& out) const;
    // The cached world matrix, computing and caching it along the chain when needed; returns
    // the chain's transform type.
    TransformType CalculateLocalToWorldMatrix(Matrix4x4f& out) const;
    // Caches only this transform's result; returns the raw accumulated type bits.
    int CalculateLocalToWorldMatrixUncapped(Matrix4x4f& out) const;
    void GetLocalToWorldMatrix(Matrix4x4f& out) const { CalculateLocalToWorldMatrix(out); }
    // The inverse world matrix, scale included; no cache.
    void GetWorldToLocalMatrix(Matrix4x4f& out) const;
    // From the world position and rotation only.
    void GetLocalToWorldMatrixNoScale(Matrix4x4f& out) const;
    void GetWorldToLocalMatrixNoScale(Matrix4x4f& out) const;
    // For rendering: without non-uniform scale in the chain, out is the world matrix, scaleOut
    // the identity and uniformScaleOut the product of the x scales; with it, out holds the world
    // position and rotation only and scaleOut the rest (zero translation). Returns the type.
    TransformType CalculateTransformMatrixAndScale(Matrix4x4f& out, Matrix4x4f& scaleOut, float& uniformScaleOut) const;
    // The world matrix with the world position and rotation taken out (identity without scale).
    TransformType CalculateWorldScaleMatrix(Matrix4x4f& out) const;
    TransformType GetPositionRotationAndType(Vector3f& position, Quaternionf& rotation) const;
    // Finishes accumulated type bits: the parity of mirrored axes recomputed over the chain from
    // transform to the root, uniform dropped when non-uniform.
    static TransformType CombineTransformType(int bits, const Transform& transform);

    // --- change notification ---
    // Invalidates the cache, marks changed, sends "OnTransformChanged" when a component listens
    // and re-runs activation on a parent change, then the same for every child with the
    // position bit added.
    void SendTransformChanged(int mask);
    // Invalidates the caches and marks changed down the subtree; no message.
    void MakeHierarchyDirty();
    // Pre-order, depth first: this game object's components, then each child's subtree.
    void SendMessageToHierarchy(const MessageIdentifier& message, MessageData& data);
    bool GetHasChanged() const { return m_HasChanged != 0; }
    void SetHasChanged(bool changed) { m_HasChanged = changed ? 1 : 0; }
    TransformType GetLocalTransformType() const { return static_cast<TransformType>(m_InternalTransformType); }
    bool HasValidMatrixCache() const { return m_HasCachedTransformMatrix != 0; }

    // --- for cloning, which links a copied hierarchy directly ---
    TransformComList& GetChildrenInternal() { return m_Children; }
    void SetParentInternal(Transform* father) { m_Father = father; }

    // --- object model ---
    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void ResetToDefaults() override;
    // 8 when a component of the game object handles "OnTransformChanged".
    int GetHandledMessageMask() override;
    void HandledMessagesChanged(int newMask) override;

    // The links a file gave this transform made a tree: a father that closes a cycle goes, child
    // entries that do not name this one as their father go, and the father lists this one. Run by
    // the awake from a file, and by the awake queue for all its transforms before any other awake
    // (a rigidbody's awake reads the world pose first).
    void RepairLoadedLinks();

private:
    // visit(transform) for this transform and every descendant, pre-order in child order, in a
    // loop: files set the depth.
    template <class Visit>
    void VisitSubtree(Visit visit);
    // Removes the link that closes a cycle on the way up from here (true when there was one).
    bool BreakParentCycle();
    // Drops child entries that do not resolve or whose father is another transform.
    void RemoveChildrenWithOtherParents();
    void RecalculateScaleType();
    Vector3f InverseTransformPointNoScaleCheck(const Vector3f& point) const;
    void SetPositionAndRotationInternal(const Vector3f& position, const Quaternionf& rotation, bool normalize);
    std::vector<PPtr<Transform>> GetChildReferences() const;

    Quaternionf m_LocalRotation;
    Vector3f m_LocalPosition;
    Vector3f m_LocalScale;
    mutable Matrix4x4f m_CachedTransformMatrix;  // meaningful only while the cache is valid
    mutable UInt8 m_CachedTransformType = 0;     // type of the chain that produced the matrix
    mutable UInt8 m_HasCachedTransformMatrix = 0;
    UInt8 m_HasChanged = 0;                      // cleared only from the scripting API
    UInt8 m_InternalTransformType = 0;           // classification of m_LocalScale
    UInt8 m_SupportsTransformChanged = 0;        // a component listens to "OnTransformChanged"
    TransformComList m_Children;
    ImmediatePtr<Transform> m_Father;
};

// The active game object reached by path: the first name is matched against the active game
// objects (tagged ones first), the rest below it; a leading "/" accepts roots only.
Transform* FindActiveTransformWithPath(const char* path);

// Rotation, position and scale carry the meta flag 0x800; in the type tree their own node also
// gets 0x200000 (not passed on to the x, y, z, w below it).
template <class TransferFunction, class T>
void TransferTransformValue(TransferFunction& transfer, T& value, const char* name)
{
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
    {
        TypeTree& node = transfer.BeginTransfer(name, SerializeTraits<T>::GetTypeString(), reinterpret_cast<char*>(&value), 0x800);
        SerializeTraits<T>::Transfer(value, transfer);
        node.m_MetaFlag |= 0x200000;
        transfer.EndTransfer();
    }
    else
        transfer.Transfer(value, name, 0x800);
}

template <class TransferFunction>
void Transform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferTransformValue(transfer, m_LocalRotation, "m_LocalRotation");
    TransferTransformValue(transfer, m_LocalPosition, "m_LocalPosition");
    TransferTransformValue(transfer, m_LocalScale, "m_LocalScale");
    if (TransferFunction::IsReading())
        RecalculateScaleType();
    // Cloning links the copies' hierarchy itself.
    if (transfer.GetFlags() & kPerformCloneCopy)
        return;

    // Read and remapped references stay instance IDs until first use.
    std::vector<PPtr<Transform>> children;
    if (!TransferFunction::IsReading())
        children = GetChildReferences();
    transfer.Transfer(children, "m_Children", 0x10041);
    if (TransferFunction::IsReading())
    {
        m_Children.clear();
        m_Children.resize(children.size());
    }
    for (size_t i = 0; i < children.size() && i < m_Children.size(); ++i)
    {
        if (TransferFunction::IsReading() || children[i].GetInstanceID() != m_Children[i].GetInstanceID())
            m_Children[i].SetInstanceID(children[i].GetInstanceID());
    }

    PPtr<Transform> father = PPtr<Transform>::FromInstanceID(m_Father.GetInstanceID());
    transfer.Transfer(father, "m_Father", 0x10001);
    if (TransferFunction::IsReading() || father.GetInstanceID() != m_Father.GetInstanceID())
        m_Father.SetInstanceID(father.GetInstanceID());
}

// Depth first through the game object and the game objects below it, children in order, in a
// loop (files set the depth): enter(gameObject) runs before a game object's children and returns
// false to skip them and its leave; leave(gameObject) runs after them. Each transform's children
// are read by index as the walk reaches them. The walk follows the child transforms themselves,
// whose lists form a tree, so a child whose game object names another transform cannot lead it
// back to a game object it is inside.
template <class Enter, class Leave>
void WalkGameObjectHierarchy(GameObject& root, Enter enter, Leave leave)
{
    struct Frame
    {
        GameObject* gameObject;
        Transform* transform;
        int next;
    };
    if (!enter(root))
        return;
    std::vector<Frame> stack{{&root, root.GetTransformPtr(), 0}};
    while (!stack.empty())
    {
        Frame& top = stack.back();
        if (top.transform != nullptr && top.next < top.transform->GetChildCount())
        {
            Transform& childTransform = top.transform->GetChild(top.next++);
            GameObject* child = childTransform.GetGameObjectPtr();
            if (child != nullptr && enter(*child))
                stack.push_back({child, &childTransform, 0});
            continue;
        }
        GameObject& done = *top.gameObject;
        stack.pop_back();
        leave(done);
    }
}

// Calls visit with the game object of each direct child of the game object's transform.
template <class Visit>
void ForEachChildGameObject(const GameObject& gameObject, Visit visit)
{
    if (Transform* transform = gameObject.GetTransformPtr())
    {
        for (int i = 0; i < transform->GetChildCount(); ++i)
        {
            if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
                visit(*child);
        }
    }
}
