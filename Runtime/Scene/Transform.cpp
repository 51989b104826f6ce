#include "Runtime/Scene/Transform.h"

#include <cmath>
#include <cstring>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Math/EulerDecomposition.h"
#include "Runtime/Math/MatrixRoutines.h"
#include "Runtime/Utilities/Log.h"

IMPLEMENT_CLASS(Transform, false)
IMPLEMENT_OBJECT_SERIALIZE(Transform)

namespace
{
constexpr float kRotationEpsilon = 1e-5f;
constexpr float kScaleTypeEpsilon = 1e-4f;
constexpr float kInverseScaleEpsilon = 1e-5f;

// A transform and its ancestors, gathered so that a walk up the parents can be applied from the
// root down; a chain as short as most stays on the stack.
class AncestorChain
{
public:
    explicit AncestorChain(const Transform& start)
    {
        for (const Transform* member = &start; member != nullptr; member = member->GetParent())
        {
            if (m_Count < kInline)
                m_Inline[m_Count] = member;
            else
                m_Spill.push_back(member);
            ++m_Count;
        }
    }
    size_t size() const { return m_Count; }
    // 0 is the start, size() - 1 the root.
    const Transform& operator[](size_t index) const { return *(index < kInline ? m_Inline[index] : m_Spill[index - kInline]); }

private:
    static constexpr size_t kInline = 32;
    const Transform* m_Inline[kInline];
    std::vector<const Transform*> m_Spill;
    size_t m_Count = 0;
};

bool IsBeingDestroyed(const Transform* transform)
{
    const GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr && gameObject->IsDestroying();
}

bool IsActivating(const Transform* transform)
{
    const GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr && gameObject->IsActivating();
}

bool IsActiveInHierarchy(const Transform* transform)
{
    const GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr && gameObject->IsActive();
}

Vector3f RotateVector(const Quaternionf& q, const Vector3f& v)
{
    const float x = q.x * 2.0f, y = q.y * 2.0f, z = q.z * 2.0f;
    const float xx = q.x * x, yy = q.y * y, zz = q.z * z;
    const float xy = q.x * y, xz = q.x * z, yz = q.y * z;
    const float wx = q.w * x, wy = q.w * y, wz = q.w * z;
    return Vector3f(((1.0f - (yy + zz)) * v.x + (xy - wz) * v.y) + (xz + wy) * v.z,
                    ((xy + wz) * v.x + (1.0f - (xx + zz)) * v.y) + (yz - wx) * v.z,
                    ((xz - wy) * v.x + (yz + wx) * v.y) + (1.0f - (xx + yy)) * v.z);
}

Vector3f Scale(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x * b.x, a.y * b.y, a.z * b.z);
}

// 1 / s per axis, 0 where |s| is too small to invert.
Vector3f InverseScale(const Vector3f& scale)
{
    Vector3f inverse;
    for (int axis = 0; axis < 3; ++axis)
        inverse[axis] = std::fabs(scale[axis]) > kInverseScaleEpsilon ? 1.0f / scale[axis] : 0.0f;
    return inverse;
}

// Bits 1 and 2 are ORed, bit 4 is the parity of the mirrored levels.
int AccumulateType(int bits, int localType)
{
    return ((bits | localType) & (kUniformScaleTransform | kNonUniformScaleTransform)) |
           ((bits ^ localType) & kOddNegativeScaleTransform);
}

TransformType DropUniformWhenNonUniform(int bits)
{
    if (bits & kNonUniformScaleTransform)
        bits &= ~kUniformScaleTransform;
    return static_cast<TransformType>(bits);
}

// What remains of the world matrix once the transform's world position and rotation are taken
// out: its scale (and shear), with zero translation.
void RemoveWorldPositionAndRotation(const Transform& transform, const Matrix4x4f& world, Matrix4x4f& out)
{
    Matrix4x4f inverseTR;
    transform.GetWorldToLocalMatrixNoScale(inverseTR);
    MultiplyMatrices4x4(&inverseTR, &world, &out);
    out[12] = 0.0f;
    out[13] = 0.0f;
    out[14] = 0.0f;
}

// The search behind FindRelativeTransform and FindActiveTransformWithPath, depth first in the
// order the names are tried, with its places to resume on a stack of its own: a path sets the
// depth. A frame either tries a transform's children against one name of the path or the active
// game objects (tagged first) against the path's first name. As a recursive search would, it
// gives up below 2000 nested names: each name gone down or ".." gone up is one more.
class PathSearch
{
public:
    Transform* FromTransform(const Transform& transform, const char* path)
    {
        Transform* found = nullptr;
        if (!Enter(transform, path, 1, found))
            return found;
        return Run();
    }

    Transform* FromActiveGameObjects(const char* path)
    {
        if (!EnterActiveGameObjects(path, 0))
            return nullptr;
        return Run();
    }

private:
    static constexpr int kMaxNesting = 2000;

    struct Frame
    {
        const Transform* parent;  // null: the active game objects
        const char* path;         // the name to match and what follows it
        const char* slash;        // children: the end of the name, null for the path's last
        size_t next;              // children: the next child to try
        bool rootOnly;            // active game objects: roots only
        int list;                 // active game objects: 0 tagged, 1 untagged, 2 done
        GameObjectList::Node* node;
        int nesting;              // the names nested so far; what it tries nests one more
    };

    // Steps over leading ".." names, then starts the search below the transform reached. False
    // when that settles it (found, possibly null), true when a frame was pushed.
    bool Enter(const Transform& start, const char* path, int nesting, Transform*& found)
    {
        const Transform* transform = &start;
        found = nullptr;
        if (nesting > kMaxNesting)
            return false;
        while (path[0] == '.' && path[1] == '.' && (path[2] == '\0' || path[2] == '/'))
        {
            if (path[2] == '\0')
            {
                found = transform->GetParent();
                return false;
            }
            transform = transform->GetParent();
            if (transform == nullptr)
            {
                found = nullptr;
                return false;
            }
            path += 3;
            if (++nesting > kMaxNesting)
                return false;
        }
        if (path[0] == '/')
            return EnterActiveGameObjects(path, nesting);
        m_Stack.push_back({transform, path, std::strchr(path, '/'), 0, false, 0, nullptr, nesting});
        return true;
    }

    bool EnterActiveGameObjects(const char* path, int nesting)
    {
        const bool rootOnly = path[0] == '/';
        if (rootOnly)
            ++path;
        if (path[0] == '\0')
            return false;
        m_Stack.push_back({nullptr, path, nullptr, 0, rootOnly, 0, GetTaggedActiveGameObjects().first(), nesting});
        return true;
    }

    Transform* Run()
    {
        // What the frame above the top one ended with.
        Transform* result = nullptr;
        bool ended = false;
        while (!m_Stack.empty())
        {
            Frame& top = m_Stack.back();
            // A transform reached below an active game object counts only when it is active.
            if (ended && result != nullptr && (top.parent != nullptr || IsActiveInHierarchy(result)))
            {
                m_Stack.pop_back();
                continue;
            }
            ended = false;
            result = nullptr;
            if (top.parent != nullptr ? StepChildren(result) : StepActiveGameObjects(result))
            {
                m_Stack.pop_back();
                ended = true;
            }
        }
        return result;
    }

    // Tries the top frame's next children: true when the frame ends, with what it found; false
    // when it pushed a frame for a child.
    bool StepChildren(Transform*& found)
    {
        Frame& top = m_Stack.back();
        const size_t nameLength = top.slash != nullptr ? static_cast<size_t>(top.slash - top.path) : std::strlen(top.path);
        while (top.next < static_cast<size_t>(top.parent->GetChildCount()))
        {
            Transform* child = top.parent->begin()[top.next++].Get();
            if (child == nullptr)
                continue;
            const char* name = child->GetName();
            if (std::strlen(name) != nameLength || std::memcmp(name, top.path, nameLength) != 0)
                continue;
            if (top.slash == nullptr)
            {
                found = child;
                return true;
            }
            // Enter may push, which moves top.
            if (Enter(*child, top.slash + 1, top.nesting + 1, found))
                return false;
            if (found != nullptr)
                return true;
        }
        found = nullptr;
        return true;
    }

    bool StepActiveGameObjects(Transform*& found)
    {
        Frame& top = m_Stack.back();
        GameObjectList* lists[] = {&GetTaggedActiveGameObjects(), &GetUntaggedActiveGameObjects()};
        while (top.list < 2)
        {
            if (top.node == lists[top.list]->end())
            {
                if (++top.list < 2)
                    top.node = lists[top.list]->first();
                continue;
            }
            GameObject& gameObject = *top.node->GetData();
            top.node = top.node->GetNext();
            // The whole name followed by '/' or the end, so that "Goal" does not stand for "Goal2".
            const char* name = gameObject.GetName();
            const size_t nameLength = std::strlen(name);
            if (std::strncmp(top.path, name, nameLength) != 0)
                continue;
            const char* rest = top.path + nameLength;
            if (*rest != '\0' && *rest != '/')
                continue;
            if (*rest == '/')
                ++rest;
            Transform* transform = gameObject.GetTransformPtr();
            if (transform == nullptr || (top.rootOnly && transform->GetParent() != nullptr))
                continue;
            if (*rest == '\0')
            {
                if (!gameObject.IsActive())
                    continue;
                found = transform;
                return true;
            }
            // Enter may push, which moves top.
            if (Enter(*transform, rest, top.nesting + 1, found))
                return false;
            if (IsActiveInHierarchy(found))
                return true;
        }
        found = nullptr;
        return true;
    }

    std::vector<Frame> m_Stack;
};
}

Transform::Transform(MemLabelId label, ObjectCreationMode mode)
    : Component(label, mode)
    , m_LocalPosition(0.0f, 0.0f, 0.0f)
    , m_LocalScale(0.0f, 0.0f, 0.0f)
    , m_Children(kMemTransform)
{
}

// --- hierarchy ---

template <class Visit>
void Transform::VisitSubtree(Visit visit)
{
    struct Frame
    {
        Transform* transform;
        size_t next;
    };
    visit(*this);
    // Most transforms moved are leaves: nothing to walk (read after the visit, which may have
    // given this one children).
    if (m_Children.empty())
        return;
    // The walk's stack: its first levels in place, so that a shallow subtree (a moved body and
    // its mesh, each step) allocates nothing; deeper ones spill to the heap.
    constexpr size_t kInPlace = 16;
    Frame inPlace[kInPlace];
    std::vector<Frame> spilled;
    size_t depth = 0;
    const auto push = [&](Frame frame) {
        if (depth < kInPlace)
            inPlace[depth] = frame;
        else
            spilled.push_back(frame);
        ++depth;
    };
    push({this, 0});
    while (depth > 0)
    {
        Frame& top = depth <= kInPlace ? inPlace[depth - 1] : spilled.back();
        // By index, as far as the list reaches now: a visit may change the hierarchy.
        if (top.next >= top.transform->m_Children.size())
        {
            if (depth > kInPlace)
                spilled.pop_back();
            --depth;
            continue;
        }
        if (Transform* child = top.transform->m_Children[top.next++].Get())
        {
            visit(*child);
            // A leaf (a moved body's mesh) has nothing to walk: it needs no frame of its own.
            if (!child->m_Children.empty())
                push({child, 0});
        }
    }
}

Transform::TransformComList::const_iterator Transform::FindChild(const Transform* child) const
{
    for (auto it = m_Children.begin(); it != m_Children.end(); ++it)
    {
        if (it->Get() == child)
            return it;
    }
    return m_Children.end();
}

bool Transform::SetParent(Transform* newParent, int flags)
{
    if (IsBeingDestroyed(this) || IsBeingDestroyed(newParent))
        return false;
    if (IsActivating(GetParent()) || IsActivating(newParent))
    {
        ErrorStringObject("Cannot change GameObject hierarchy while activating or deactivating the parent.", GetInstanceID());
        return false;
    }
    for (Transform* ancestor = newParent; ancestor != nullptr; ancestor = ancestor->GetParent())
    {
        if (ancestor == this)
            return false;
    }

    const Vector3f worldPosition = GetPosition();
    const Quaternionf worldRotation = GetRotation();
    const Matrix3x3f worldRotationAndScale = GetWorldRotationAndScale();

    RemoveFromParent();
    if (newParent != nullptr)
        newParent->m_Children.push_back(this);
    m_Father = newParent;

    int mask = kAllTransformChanged;
    if (flags & 1)
    {
        SetRotation(worldRotation);
        SetPosition(worldPosition);
        SetWorldRotationAndScale(worldRotationAndScale);
        mask = kParentingChanged;
    }
    SendTransformChanged(mask);
    MakeHierarchyDirty();
    return true;
}

void Transform::RemoveFromParent()
{
    Transform* parent = GetParent();
    if (parent == nullptr)
        return;
    TransformComList& siblings = parent->m_Children;
    if (!siblings.empty() && siblings.back().Get() == this)
    {
        siblings.pop_back();
        return;
    }
    auto found = parent->FindChild(this);
    if (found != siblings.end())
        siblings.erase(found);
}

Transform& Transform::GetRoot()
{
    Transform* root = this;
    while (Transform* parent = root->GetParent())
        root = parent;
    return *root;
}

int Transform::GetDepth() const
{
    int depth = 0;
    for (const Transform* parent = GetParent(); parent != nullptr; parent = parent->GetParent())
        ++depth;
    return depth;
}

bool Transform::IsChildOf(const Transform& other) const
{
    for (const Transform* transform = this; transform != nullptr; transform = transform->GetParent())
    {
        if (transform == &other)
            return true;
    }
    return false;
}

Transform* Transform::FindRelativeTransform(const char* path) const
{
    return PathSearch().FromTransform(*this, path);
}

Transform* FindActiveTransformWithPath(const char* path)
{
    return PathSearch().FromActiveGameObjects(path);
}

// --- local values ---

void Transform::SetLocalPosition(const Vector3f& position)
{
    m_LocalPosition = position;
    SendTransformChanged(kPositionChanged);
}

void Transform::SetLocalRotation(const Quaternionf& rotation)
{
    m_LocalRotation = NormalizeSafe(rotation);
    SendTransformChanged(kRotationChanged);
}

void Transform::SetLocalScale(const Vector3f& scale)
{
    m_LocalScale = scale;
    RecalculateScaleType();
    SendTransformChanged(kPositionRotationAndScaleChanged);
}

Vector3f Transform::GetLocalEulerAngles() const
{
    // The inline conversions: a script reads and writes these every frame, and handing the
    // values to out-of-line routines through memory stalled their loads.
    Vector3f euler;
    EulerMath::QuaternionToEuler(NormalizeSafe(m_LocalRotation), euler);
    return euler * 57.295776f;
}

void Transform::SetLocalEulerAngles(const Vector3f& eulerDegrees)
{
    // SetLocalRotation's two steps, with the quaternion kept in registers.
    m_LocalRotation = NormalizeSafe(EulerMath::EulerToQuaternion(eulerDegrees * 0.017453294f));
    SendTransformChanged(kRotationChanged);
}

void Transform::SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    m_LocalRotation = NormalizeSafe(rotation);
    m_LocalPosition = position;
    m_LocalScale = scale;
    RecalculateScaleType();
    SendTransformChanged(kPositionRotationAndScaleChanged);
}

void Transform::SetLocalValuesSilently(const Vector3f* position, const Quaternionf* rotation, const Vector3f* scale)
{
    if (position != nullptr)
        m_LocalPosition = *position;
    if (rotation != nullptr)
        m_LocalRotation = *rotation;
    if (scale != nullptr)
    {
        m_LocalScale = *scale;
        RecalculateScaleType();
    }
}

void Transform::RecalculateScaleType()
{
    const float x = m_LocalScale.x, y = m_LocalScale.y, z = m_LocalScale.z;
    // NaN fails both comparisons and so counts as non-uniform.
    const bool uniform = std::fabs(x - y) < kScaleTypeEpsilon && std::fabs(y - z) < kScaleTypeEpsilon;
    int type;
    if (uniform)
    {
        if (std::fabs(x - 1.0f) < kScaleTypeEpsilon)
            type = kNoScaleTransform;
        else
            type = x >= 0.0f ? kUniformScaleTransform : kNonUniformScaleTransform | kOddNegativeScaleTransform;
    }
    else
        type = x * y * z < 0.0f ? kNonUniformScaleTransform | kOddNegativeScaleTransform : kNonUniformScaleTransform;
    m_InternalTransformType = static_cast<UInt8>(type);
}

// --- world position and rotation ---

Vector3f Transform::GetPosition() const
{
    Vector3f position = m_LocalPosition;
    for (const Transform* ancestor = GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
        position = RotateVector(ancestor->m_LocalRotation, Scale(ancestor->m_LocalScale, position)) + ancestor->m_LocalPosition;
    return position;
}

Vector3f Transform::TransformPoint(const Vector3f& point) const
{
    Vector3f position = point;
    for (const Transform* transform = this; transform != nullptr; transform = transform->GetParent())
        position = RotateVector(transform->m_LocalRotation, Scale(transform->m_LocalScale, position)) + transform->m_LocalPosition;
    return position;
}

Vector3f Transform::InverseTransformPoint(const Vector3f& point) const
{
    // One level's inverse, the same operations wherever the level stands.
    const auto undo = [](const Transform& member, Vector3f local) {
        local -= member.m_LocalPosition;
        local = RotateVector(Conjugate(member.m_LocalRotation), local);
        if (member.m_InternalTransformType != kNoScaleTransform)
            local = Scale(local, InverseScale(member.m_LocalScale));
        return local;
    };
    // A root is a chain of one, with nothing to gather (the parent of each body written back).
    if (GetParent() == nullptr)
        return undo(*this, point);
    // From the root down: the root's inverse is applied first.
    const AncestorChain chain(*this);
    Vector3f local = point;
    for (size_t i = chain.size(); i-- > 0;)
        local = undo(chain[i], local);
    return local;
}

Quaternionf Transform::GetRotation() const
{
    Quaternionf rotation = m_LocalRotation;
    for (const Transform* ancestor = GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
        rotation = ancestor->m_LocalRotation * rotation;
    return rotation;
}

void Transform::GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const
{
    GetPositionRotationAndType(position, rotation);
}

Vector3f Transform::TransformDirection(const Vector3f& direction) const
{
    return RotateVector(GetRotation(), direction);
}

Vector3f Transform::InverseTransformDirection(const Vector3f& direction) const
{
    return RotateVector(Conjugate(GetRotation()), direction);
}

void Transform::SetPosition(const Vector3f& position)
{
    const Transform* parent = GetParent();
    m_LocalPosition = parent != nullptr ? parent->InverseTransformPoint(position) : position;
    SendTransformChanged(kPositionChanged);
}

void Transform::SetRotation(const Quaternionf& rotation)
{
    const Transform* parent = GetParent();
    m_LocalRotation = NormalizeSafe(parent != nullptr ? Conjugate(parent->GetRotation()) * rotation : rotation);
    SendTransformChanged(kRotationChanged);
}

void Transform::SetRotationUnnormalized(const Quaternionf& rotation)
{
    const Transform* parent = GetParent();
    m_LocalRotation = parent != nullptr ? Conjugate(parent->GetRotation()) * rotation : rotation;
    SendTransformChanged(kRotationChanged);
}

void Transform::SetPositionAndRotationInternal(const Vector3f& position, const Quaternionf& rotation, bool normalize)
{
    const Transform* parent = GetParent();
    m_LocalPosition = parent != nullptr ? parent->InverseTransformPoint(position) : position;
    const Quaternionf local = parent != nullptr ? Conjugate(parent->GetRotation()) * rotation : rotation;
    m_LocalRotation = normalize ? NormalizeSafe(local) : local;
}

void Transform::SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation)
{
    SetPositionAndRotationInternal(position, rotation, true);
    SendTransformChanged(kPositionAndRotationChanged);
}

void Transform::SetPositionAndRotationUnnormalized(const Vector3f& position, const Quaternionf& rotation)
{
    SetPositionAndRotationInternal(position, rotation, false);
    SendTransformChanged(kPositionAndRotationChanged);
}

void Transform::SetPositionAndRotationSilently(const Vector3f& position, const Quaternionf& rotation)
{
    SetPositionAndRotationInternal(position, rotation, true);
}

void Transform::SetPositionWithLocalOffset(const Vector3f& worldPoint, const Vector3f& localOffset)
{
    SetPosition(CalculatePositionForLocalOffset(worldPoint, localOffset));
}

Vector3f Transform::CalculatePositionForLocalOffset(const Vector3f& worldPoint, const Vector3f& localOffset) const
{
    return worldPoint - TransformPoint(localOffset) + GetPosition();
}

void Transform::RotateAroundLocal(const Vector3f& axis, float angle)
{
    const float squaredLength = SqrMagnitude(axis);
    if (squaredLength > kRotationEpsilon)
        RotateAroundLocalUnitAxis(axis / std::sqrt(squaredLength), angle);
}

void Transform::RotateAroundLocalUnitAxis(const Vector3f& unitAxis, float angle)
{
    const Vector3f axis = unitAxis * std::sin(angle * 0.5f);
    const Quaternionf turn(axis.x, axis.y, axis.z, std::cos(angle * 0.5f));
    m_LocalRotation = Normalize(turn * m_LocalRotation);
    SendTransformChanged(kRotationChanged);
}

void Transform::RotateAround(const Vector3f& worldAxis, float angle)
{
    const Vector3f localAxis = InverseTransformDirection(worldAxis);
    const float squaredLength = SqrMagnitude(localAxis);
    if (squaredLength <= kRotationEpsilon)
        return;
    const Vector3f axis = localAxis / std::sqrt(squaredLength) * std::sin(angle * 0.5f);
    const Quaternionf turn(axis.x, axis.y, axis.z, std::cos(angle * 0.5f));
    m_LocalRotation = Normalize(m_LocalRotation * turn);
    SendTransformChanged(kRotationChanged);
}

// --- world scale and matrices ---

Matrix3x3f Transform::GetWorldRotationAndScale() const
{
    // From the root down, each level's matrix multiplied onto what lies above it.
    const AncestorChain chain(*this);
    Matrix3x3f world;
    for (size_t i = chain.size(); i-- > 0;)
    {
        const Transform& member = chain[i];
        Matrix3x3f local;
        QuaternionToMatrix3x3(member.m_LocalRotation, local);
        Matrix3x3f scale;
        scale.SetScale(member.m_LocalScale);
        local.MultiplyInPlace(scale);
        if (i == chain.size() - 1)
            world = local;
        else
            world.MultiplyInPlace(local);
    }
    return world;
}

Matrix3x3f Transform::GetWorldScale() const
{
    Matrix3x3f inverseRotation;
    QuaternionToMatrix3x3(Conjugate(GetRotation()), inverseRotation);
    inverseRotation.MultiplyInPlace(GetWorldRotationAndScale());
    return inverseRotation;
}

Vector3f Transform::GetLossyScale() const
{
    const Matrix3x3f scale = GetWorldScale();
    return Vector3f(scale.Get(0, 0), scale.Get(1, 1), scale.Get(2, 2));
}

void Transform::SetWorldRotationAndScale(const Matrix3x3f& target)
{
    m_LocalScale = Vector3f(1.0f, 1.0f, 1.0f);
    // A singular matrix inverts to zeros, and the scale becomes zero.
    Matrix3x3f inverse = GetWorldRotationAndScale();
    inverse.Invert();
    inverse.MultiplyInPlace(target);
    m_LocalScale = Vector3f(inverse.Get(0, 0), inverse.Get(1, 1), inverse.Get(2, 2));
    RecalculateScaleType();
    SendTransformChanged(kPositionRotationAndScaleChanged);
}

TransformType Transform::CalculateLocalMatrix(Matrix4x4f& out) const
{
    if (m_InternalTransformType == kNoScaleTransform)
        out.SetTR(m_LocalPosition, m_LocalRotation);
    else
        out.SetTRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    return static_cast<TransformType>(m_InternalTransformType);
}

TransformType Transform::CombineTransformType(int bits, const Transform& transform)
{
    if (bits & kOddNegativeScaleTransform)
    {
        int parity = 0;
        for (const Transform* member = &transform; member != nullptr; member = member->GetParent())
            parity ^= member->m_InternalTransformType & kOddNegativeScaleTransform;
        bits = (bits & ~kOddNegativeScaleTransform) | parity;
    }
    return DropUniformWhenNonUniform(bits);
}

TransformType Transform::CalculateLocalToWorldMatrix(Matrix4x4f& out) const
{
    if (!m_HasCachedTransformMatrix)
    {
        // A fixed chain needs no allocation; what lies above a full chain is computed uncapped.
        constexpr int kMaxChain = 31;
        const Transform* chain[kMaxChain];
        int count = 0;
        chain[count++] = this;
        const Transform* above = GetParent();
        while (above != nullptr && !above->m_HasCachedTransformMatrix && count < kMaxChain)
        {
            chain[count++] = above;
            above = above->GetParent();
        }

        int bits = 0;
        if (above != nullptr && !above->m_HasCachedTransformMatrix)
        {
            Matrix4x4f aboveMatrix;
            bits = above->CalculateLocalToWorldMatrixUncapped(aboveMatrix);
        }
        const Transform* base = above;
        for (int i = count - 1; i >= 0; --i)
        {
            const Transform& entry = *chain[i];
            Matrix4x4f local;
            bits |= entry.CalculateLocalMatrix(local);
            if (base != nullptr)
            {
                bits |= base->m_CachedTransformType;
                MultiplyMatrices4x4(&base->m_CachedTransformMatrix, &local, &entry.m_CachedTransformMatrix);
            }
            else
                entry.m_CachedTransformMatrix = local;
            entry.m_CachedTransformType = static_cast<UInt8>(CombineTransformType(bits, entry));
            entry.m_HasCachedTransformMatrix = 1;
            base = &entry;
        }
    }
    out = m_CachedTransformMatrix;
    return static_cast<TransformType>(m_CachedTransformType);
}

int Transform::CalculateLocalToWorldMatrixUncapped(Matrix4x4f& out) const
{
    if (m_HasCachedTransformMatrix)
    {
        out = m_CachedTransformMatrix;
        return m_CachedTransformType;
    }
    int bits = CalculateLocalMatrix(out);
    for (const Transform* ancestor = GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
    {
        if (ancestor->m_HasCachedTransformMatrix)
        {
            MultiplyMatrices4x4(&ancestor->m_CachedTransformMatrix, &out, &out);
            bits |= ancestor->m_CachedTransformType;
            break;
        }
        Matrix4x4f local;
        bits |= ancestor->CalculateLocalMatrix(local);
        MultiplyMatrices4x4(&local, &out, &out);
    }
    m_CachedTransformMatrix = out;
    m_CachedTransformType = static_cast<UInt8>(CombineTransformType(bits, *this));
    m_HasCachedTransformMatrix = 1;
    return bits;
}

void Transform::GetWorldToLocalMatrix(Matrix4x4f& out) const
{
    // From the root down, each level's inverse multiplied in front of what lies above it.
    const AncestorChain chain(*this);
    for (size_t i = chain.size(); i-- > 0;)
    {
        const Transform& member = chain[i];
        Matrix4x4f local;
        local.SetTRInverse(member.m_LocalPosition, member.m_LocalRotation);
        if (member.m_InternalTransformType != kNoScaleTransform)
        {
            Matrix4x4f inverseScale;
            inverseScale.SetScale(InverseScale(member.m_LocalScale));
            MultiplyMatrices4x4(&inverseScale, &local, &local);
        }
        if (i == chain.size() - 1)
            out = local;
        else
            MultiplyMatrices4x4(&local, &out, &out);
    }
}

void Transform::GetLocalToWorldMatrixNoScale(Matrix4x4f& out) const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    out.SetTR(position, rotation);
}

void Transform::GetWorldToLocalMatrixNoScale(Matrix4x4f& out) const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    out.SetTRInverse(position, rotation);
}

TransformType Transform::CalculateTransformMatrixAndScale(Matrix4x4f& out, Matrix4x4f& scaleOut, float& uniformScaleOut) const
{
    int bits = m_InternalTransformType;
    float uniformScale = m_LocalScale.x;
    CalculateLocalMatrix(out);
    for (const Transform* ancestor = GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
    {
        bits = AccumulateType(bits, ancestor->m_InternalTransformType);
        Matrix4x4f local;
        ancestor->CalculateLocalMatrix(local);
        MultiplyMatrices4x4(&local, &out, &out);
        uniformScale *= ancestor->m_LocalScale.x;
    }
    const TransformType type = DropUniformWhenNonUniform(bits);
    if ((type & kNonUniformScaleTransform) == 0)
    {
        scaleOut.SetIdentity();
        uniformScaleOut = uniformScale;
        return type;
    }
    RemoveWorldPositionAndRotation(*this, out, scaleOut);
    GetLocalToWorldMatrixNoScale(out);
    uniformScaleOut = 1.0f;
    return type;
}

TransformType Transform::CalculateWorldScaleMatrix(Matrix4x4f& out) const
{
    Matrix4x4f world;
    const TransformType type = CalculateLocalToWorldMatrix(world);
    if ((type & (kUniformScaleTransform | kNonUniformScaleTransform)) == 0)
    {
        out.SetIdentity();
        return type;
    }
    RemoveWorldPositionAndRotation(*this, world, out);
    return type;
}

TransformType Transform::GetPositionRotationAndType(Vector3f& position, Quaternionf& rotation) const
{
    position = m_LocalPosition;
    rotation = m_LocalRotation;
    int bits = m_InternalTransformType;
    for (const Transform* ancestor = GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
    {
        position = RotateVector(ancestor->m_LocalRotation, Scale(ancestor->m_LocalScale, position)) + ancestor->m_LocalPosition;
        rotation = ancestor->m_LocalRotation * rotation;
        bits = AccumulateType(bits, ancestor->m_InternalTransformType);
    }
    return DropUniformWhenNonUniform(bits);
}

// --- change notification ---

void Transform::SendTransformChanged(int mask)
{
    VisitSubtree([this, mask](Transform& transform) {
        // Below this transform its parent moved, so its position did too.
        const int ownMask = &transform == this ? mask : mask | kPositionChanged;
        transform.m_HasCachedTransformMatrix = 0;
        transform.m_HasChanged = 1;
        if (!transform.m_SupportsTransformChanged && (ownMask & kParentingChanged) == 0)
            return;
        // The owner read inline where it is resolved (each moved body and its mesh, each step).
        GameObject* owner = GameObject::OwnerIfResolved(transform);
        if (GameObject* gameObject = owner != nullptr ? owner : transform.GetGameObjectPtr())
        {
            if (transform.m_SupportsTransformChanged)
            {
                MessageData data = MessageData::FromInt(ownMask);
                gameObject->SendMessageToComponents(kOnTransformChanged, data);
            }
            // Components join or leave their managers as the new parent's active state dictates.
            if (ownMask & kParentingChanged)
                gameObject->TransformParentHasChanged();
        }
    });
}

void Transform::MakeHierarchyDirty()
{
    VisitSubtree([](Transform& transform) {
        transform.m_HasCachedTransformMatrix = 0;
        transform.m_HasChanged = 1;
    });
}

void Transform::SendMessageToHierarchy(const MessageIdentifier& message, MessageData& data)
{
    VisitSubtree([&message, &data](Transform& transform) {
        if (GameObject* gameObject = transform.GetGameObjectPtr())
            gameObject->SendMessageToComponents(message, data);
    });
}

// --- object model ---

std::vector<PPtr<Transform>> Transform::GetChildReferences() const
{
    std::vector<PPtr<Transform>> references;
    references.reserve(m_Children.size());
    for (const ImmediatePtr<Transform>& child : m_Children)
        references.push_back(PPtr<Transform>::FromInstanceID(child.GetInstanceID()));
    return references;
}

bool Transform::BreakParentCycle()
{
    // Walks up from here; the first father already seen closes a cycle, and that link goes.
    // Every loaded transform walks its fathers at its check, so the walk keeps nothing per step
    // (a set of the fathers seen cost most of a deep chain's load): a cycle is found by a marker
    // left at doubling distances, which gives its length; a second walk that far ahead finds
    // where it closes.
    Transform* marker = this;
    Transform* walker = GetParent();
    size_t length = 1;
    for (size_t stride = 1; walker != marker; ++length)
    {
        if (walker == nullptr)
            return false;
        if (length == stride)
        {
            marker = walker;
            stride *= 2;
            length = 0;
        }
        walker = walker->GetParent();
    }
    Transform* father = this;
    Transform* ahead = this;
    for (size_t i = 0; i < length; ++i)
        ahead = ahead->GetParent();
    for (; father != ahead; ahead = ahead->GetParent())
        father = father->GetParent();
    // The father is the first transform met twice; the link into it from the cycle goes.
    Transform* member = father;
    for (size_t i = 1; i < length; ++i)
        member = member->GetParent();
    ErrorStringObject("Transform hierarchy is cyclic: the parent link is removed", member->GetInstanceID());
    member->m_Father = nullptr;
    auto found = father->FindChild(member);
    if (found != father->end())
        father->m_Children.erase(father->m_Children.begin() + (found - father->begin()));
    return true;
}

void Transform::RemoveChildrenWithOtherParents()
{
    // Only a child that names this transform as its father stays: with the fathers free of
    // cycles, the children lists then form a tree as well.
    for (size_t i = 0; i < m_Children.size();)
    {
        Transform* child = m_Children[i].Get();
        if (child != nullptr && child->GetParent() == this)
        {
            ++i;
            continue;
        }
        ErrorStringObject(child == nullptr ? "Transform child can't be loaded" : "Transform child has another parent",
                          child != nullptr ? child->GetInstanceID() : GetInstanceID());
        m_Children.erase(m_Children.begin() + i);
    }
}

void Transform::RepairLoadedLinks()
{
    BreakParentCycle();
    RemoveChildrenWithOtherParents();
    // A father whose list lacks this transform would leave it behind, pointing at the deleted
    // father, when the father's hierarchy is destroyed.
    Transform* father = GetParent();
    if (father != nullptr && father->FindChild(this) == father->end())
        father->m_Children.push_back(this);
}

void Transform::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // A file may link transforms into a cycle, list children that do not name this one as their
    // parent, or name a parent that does not list this one: walks of the hierarchy would then
    // run forever or miss transforms.
    if (awakeMode & kDidLoadFromDisk)
        RepairLoadedLinks();
    MakeHierarchyDirty();
    // Objects integrated after loading from a file send nothing during their awake.
    if ((awakeMode & kDidLoadFromDisk) == 0)
    {
        RecalculateScaleType();
        SendTransformChanged(kPositionRotationAndScaleChanged);
    }
}

void Transform::ResetToDefaults()
{
    m_LocalRotation = Quaternionf();
    m_LocalPosition = Vector3f(0.0f, 0.0f, 0.0f);
    m_LocalScale = Vector3f(1.0f, 1.0f, 1.0f);
    RecalculateScaleType();
    m_HasCachedTransformMatrix = 0;
    m_HasChanged = 1;
    if (GetGameObjectPtr() != nullptr)
        SendTransformChanged(kAllTransformChanged);
}

void Transform::CheckConsistency()
{
    Super::CheckConsistency();
    float* values[] = {&m_LocalRotation.x, &m_LocalRotation.y, &m_LocalRotation.z, &m_LocalRotation.w,
                       &m_LocalPosition.x, &m_LocalPosition.y, &m_LocalPosition.z,
                       &m_LocalScale.x, &m_LocalScale.y, &m_LocalScale.z};
    for (float* value : values)
    {
        if (!std::isfinite(*value))
            *value = 0.0f;
    }
    m_LocalRotation = NormalizeSafe(m_LocalRotation);

    // A father that is also a descendant is not completed into a cycle.
    BreakParentCycle();
    Transform* father = GetParent();
    if (father != nullptr && father->FindChild(this) == father->end())
        father->m_Children.push_back(this);

    for (size_t i = 0; i < m_Children.size();)
    {
        Transform* child = m_Children[i].Get();
        if (child == nullptr)
        {
            ErrorStringObject("CheckConsistency: Transform child can't be loaded", GetInstanceID());
            m_Children.erase(m_Children.begin() + i);
        }
        else if (child->GetParent() != this)
        {
            ErrorStringObject("CheckConsistency: Transform child has another parent", child->GetInstanceID());
            m_Children.erase(m_Children.begin() + i);
        }
        else
            ++i;
    }
}

int Transform::GetHandledMessageMask()
{
    GameObject* gameObject = GetGameObjectPtr();
    MessageHandler* handler = GetMessageHandlerPtr();
    if (gameObject == nullptr || handler == nullptr)
        return 0;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        if (handler->HasMessageCallback(gameObject->GetComponentClassIDAtIndex(i), kOnTransformChanged))
            return kTransformChangedMask;
    }
    return 0;
}

void Transform::HandledMessagesChanged(int newMask)
{
    m_SupportsTransformChanged = (newMask & kTransformChangedMask) != 0 ? 1 : 0;
}
