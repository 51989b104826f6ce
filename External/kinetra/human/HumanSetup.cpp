/*
 * Creates skeletons and humans and derives from a global reference pose what retargeting needs:
 * joint frames, bone lengths, colliders and the body root. Bone masses feed the body root, so they
 * have to be settled before ComputeHumanBoneAxes, which stores the reference root, the scale and
 * the local pose. Colliders take their lengths from the axes and therefore come after it. The same
 * body root measurement is used later on posed skeletons, relative to the stored reference. The
 * conversions between local and global poses rely on parents having lower node indices than their
 * children.
 */
#include "External/kinetra/human/HumanSetup.h"

#include <cmath>

#include <initializer_list>

namespace kinetra
{
using math::float4;
using math::xform;

namespace
{
constexpr float kDegreesToRadians = 0.017453292f;

float4 Cross(const float4& a, const float4& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}
float Length3(const float4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// v / |v|, or false for a direction too short (or not finite) to have one.
bool Normalize3(float4& v)
{
    const float length = Length3(v);
    // Writing the test as a negated comparison also rejects NaN, which compares false with
    // everything; infinity passes it and is caught by isfinite. On failure v is left unchanged.
    if (!(length > 1e-8f) || !std::isfinite(length))
        return false;
    v = v * (1.0f / length);
    v.w = 0.0f;
    return true;
}

bool ValidNode(const SkeletonPose& pose, std::int32_t node)
{
    return node >= 0 && static_cast<std::uint32_t>(node) < pose.m_Count;
}

float4 NodePosition(const SkeletonPose& pose, std::int32_t node)
{
    // A missing node reads as the origin, so code that averages positions has to check optional
    // bones first.
    if (!ValidNode(pose, node))
        return {};
    float4 t = pose.m_X[node].t;
    // The fourth lane is cleared so that it cannot leak into sums of positions.
    t.w = 0.0f;
    return t;
}

std::int32_t BoneNode(const Human& human, int bone) { return human.m_HumanBoneIndex[bone]; }
bool HasBone(const Human& human, int bone) { return human.m_HumanBoneIndex[bone] != -1; }
float4 BonePosition(const Human& human, const SkeletonPose& pose, int bone)
{
    return NodePosition(pose, BoneNode(human, bone));
}

// The first mapped bone of a list of alternatives, with its length factor.
struct ChildChoice
{
    int bone;
    // The size scales the bone length, and a negative sign turns the bone's axis away from the
    // chosen bone.
    float factor;
};
}

Skeleton* CreateSkeleton(std::uint32_t nodeCount, std::uint32_t axesCount, memory::Allocator& allocator)
{
    Skeleton* skeleton = memory::Construct<Skeleton>(allocator, 16);
    if (skeleton == nullptr)
        return nullptr;
    Node* nodes = memory::AllocateArray<Node>(allocator, nodeCount, 4);
    std::uint32_t* ids = memory::AllocateArray<std::uint32_t>(allocator, nodeCount, 4);
    Axes* axes = memory::AllocateArray<Axes>(allocator, axesCount, 16);
    // The arrays are attached before they are checked, so that DestroySkeleton can find and free
    // whichever of them was allocated. A null array is accepted only when its count is 0.
    skeleton->m_Count = nodeCount;
    skeleton->m_Node.Set(nodes);
    skeleton->m_ID.Set(ids);
    skeleton->m_AxesCount = axesCount;
    skeleton->m_AxesArray.Set(axes);
    // What was taken before a failed allocation goes back with the skeleton.
    if ((nodeCount != 0 && (nodes == nullptr || ids == nullptr)) || (axesCount != 0 && axes == nullptr))
    {
        DestroySkeleton(skeleton, allocator);
        return nullptr;
    }
    return skeleton;
}

void DestroySkeleton(Skeleton* skeleton, memory::Allocator& allocator)
{
    if (skeleton == nullptr)
        return;
    // The arrays go first because their pointers are stored in the skeleton.
    memory::Free(allocator, skeleton->m_Node.GetOrNull());
    memory::Free(allocator, skeleton->m_ID.GetOrNull());
    memory::Free(allocator, skeleton->m_AxesArray.GetOrNull());
    memory::Free(allocator, skeleton);
}

std::int32_t FindSkeletonNode(const Skeleton& skeleton, std::uint32_t id)
{
    // This is a linear search in which the first of several equal ids wins, so building an index
    // for two skeletons costs the product of their node counts.
    for (std::uint32_t i = 0; i < skeleton.m_Count; ++i)
        if (skeleton.m_ID[i] == id)
            return static_cast<std::int32_t>(i);
    return -1;
}

void BuildSkeletonIndexArray(std::int32_t* out, const Skeleton& a, const Skeleton& b)
{
    // out needs room for one entry per node of a. With ids {7, 9} in a and {9, 5} in b it becomes
    // {-1, 0}.
    for (std::uint32_t i = 0; i < a.m_Count; ++i)
        out[i] = FindSkeletonNode(b, a.m_ID[i]);
}

void CopySkeletonPoseByID(const Skeleton& a, const SkeletonPose& poseA, const Skeleton& b, SkeletonPose& poseB)
{
    for (std::uint32_t i = 0; i < a.m_Count && i < poseA.m_Count; ++i)
    {
        // Nodes of b that have no counterpart in a keep the transform they had.
        const std::int32_t j = FindSkeletonNode(b, a.m_ID[i]);
        if (j != -1 && static_cast<std::uint32_t>(j) < poseB.m_Count)
            poseB.m_X[j] = poseA.m_X[i];
    }
}

void GlobalPoseToLocal(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local)
{
    const std::uint32_t count = skeleton.m_Count;
    // If either pose is too small for the skeleton nothing is written, so the caller's local pose
    // keeps its old contents.
    if (count == 0 || global.m_Count < count || local.m_Count < count)
        return;
    // Children first, so the pose may be converted in place.
    for (std::uint32_t i = count - 1; i >= 1; --i)
    {
        const std::int32_t parent = skeleton.m_Node[i].m_ParentId;
        // A node without a parent, or whose parent does not come before it, is treated as a root
        // and copied as it is.
        if (parent < 0 || static_cast<std::uint32_t>(parent) >= i)
        {
            local.m_X[i] = global.m_X[i];
            continue;
        }
        const xform& p = global.m_X[parent];
        const xform& g = global.m_X[i];
        const float4 inverseQ = math::QuatConj(p.q);
        xform result;
        // This undoes the parent's translation, rotation and scale in that order. With an
        // unrotated parent at x = 1 with scale 2, a child at x = 5 gets a local x of (5 - 1) / 2 =
        // 2.
        const float4 t = math::QuatRotate(inverseQ, g.t - p.t);
        result.t = {t.x / p.s.x, t.y / p.s.y, t.z / p.s.z, 0.0f};
        result.q = math::QuatNormalize(math::QuatMul(inverseQ, g.q));
        result.s = {g.s.x / p.s.x, g.s.y / p.s.y, g.s.z / p.s.z, g.s.w / p.s.w};
        local.m_X[i] = result;
    }
    local.m_X[0] = global.m_X[0];
}

void LocalPoseToGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global)
{
    const std::uint32_t count = skeleton.m_Count;
    if (count == 0 || global.m_Count < count || local.m_Count < count)
        return;
    global.m_X[0] = local.m_X[0];
    // Parents come first here, since a node needs its parent's finished global transform. Each
    // result is built completely before it is stored, so this direction also works in place.
    for (std::uint32_t i = 1; i < count; ++i)
    {
        const std::int32_t parent = skeleton.m_Node[i].m_ParentId;
        if (parent < 0 || static_cast<std::uint32_t>(parent) >= i)
        {
            global.m_X[i] = local.m_X[i];
            continue;
        }
        const xform& p = global.m_X[parent];
        const xform& l = local.m_X[i];
        xform result;
        // The reverse of the example in GlobalPoseToLocal: a local x of 2 under a parent at 1 with
        // scale 2 gives 1 + 2 * 2 = 5.
        result.t = p.t + math::QuatRotate(p.q, p.s * l.t);
        result.q = math::QuatMul(p.q, l.q);
        result.s = p.s * l.s;
        global.m_X[i] = result;
    }
}

Human* CreateHuman(const Skeleton& skeleton, const SkeletonPose& pose, std::uint32_t handleCount,
                   std::uint32_t colliderCount, memory::Allocator& allocator)
{
    Human* human = memory::Construct<Human>(allocator, 16);
    if (human == nullptr)
        return nullptr;
    Handle* handles = memory::AllocateArray<Handle>(allocator, handleCount, 16);
    Collider* colliders = memory::AllocateArray<Collider>(allocator, colliderCount, 16);
    // The human points at the caller's skeleton and pose and does not copy them. They must outlive
    // it, and ComputeHumanBoneAxes writes to both through these pointers.
    human->m_Skeleton.Set(&skeleton);
    human->m_SkeletonPose.Set(&pose);
    human->m_HandlesCount = handleCount;
    human->m_Handles.Set(handles);
    human->m_ColliderCount = colliderCount;
    human->m_ColliderArray.Set(colliders);
    if ((handleCount != 0 && handles == nullptr) || (colliderCount != 0 && colliders == nullptr))
    {
        DestroyHuman(human, allocator);
        return nullptr;
    }
    return human;
}

void DestroyHuman(Human* human, memory::Allocator& allocator)
{
    if (human == nullptr)
        return;
    // Just the handles and colliders belong to the human. Its skeleton, pose and hands have to be
    // released by whoever created them.
    memory::Free(allocator, human->m_Handles.GetOrNull());
    memory::Free(allocator, human->m_ColliderArray.GetOrNull());
    memory::Free(allocator, human);
}

Hand* CreateHand(memory::Allocator& allocator) { return memory::Construct<Hand>(allocator, 4); }
void DestroyHand(Hand* hand, memory::Allocator& allocator) { memory::Free(allocator, hand); }

void NormalizeBoneMasses(Human& human)
{
    // The order carries mass through several missing bones: neck and shoulders move to the chest
    // before the chest moves to the spine. With neck 1, chest 12 and spine 10, and neither neck
    // nor chest mapped, the chest first becomes 13 and the spine then 23. The total does not
    // change, and a second run moves only zeros.
    static const int kMoves[][2] = {{kNeck, kChest},       {kLeftShoulder, kChest}, {kRightShoulder, kChest},
                                    {kChest, kSpine},      {kLeftToes, kLeftFoot},  {kRightToes, kRightFoot}};
    for (const auto& move : kMoves)
    {
        if (HasBone(human, move[0]))
            continue;
        human.m_HumanBoneMass[move[1]] += human.m_HumanBoneMass[move[0]];
        human.m_HumanBoneMass[move[0]] = 0.0f;
    }
}

float4 QuatFromColumns(const float4& x, const float4& y, const float4& z)
{
    // m[row][column]: the columns are x, y, z.
    const float m00 = x.x, m10 = x.y, m20 = x.z;
    const float m01 = y.x, m11 = y.y, m21 = y.z;
    const float m02 = z.x, m12 = z.y, m22 = z.z;
    // The formulas hold for unit columns at right angles with z = x × y. Each branch divides by
    // four times one quaternion lane, so the branch is chosen to keep that lane well away from 0.
    const float trace = m00 + m11 + m22;
    float4 q;
    if (trace > 0.0f)
    {
        // The identity has trace 3, so s = 4 and w = 1.
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    }
    else if (m00 >= m11 && m00 >= m22)
    {
        // A half turn about x has the diagonal 1, -1, -1 and trace -1. It lands here with s = 4
        // and gives (1, 0, 0, 0), where the first branch would have taken the root of 0.
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    }
    else if (m11 >= m22)
    {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    }
    else
    {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return math::QuatNormalize(q);
}

void ComputeNodeAxes(Skeleton& skeleton, const SkeletonPose& globalPose, const HumanBoneRecord& record,
                     std::int32_t node, std::int32_t childNode, bool left, float lengthFactor)
{
    if (node < 0 || static_cast<std::uint32_t>(node) >= skeleton.m_Count || !ValidNode(globalPose, node))
        return;
    // Nodes without an axes entry are skipped, so a skeleton can hold extra nodes that no muscle
    // drives.
    const std::int32_t axesId = skeleton.m_Node[node].m_AxesId;
    if (axesId < 0 || static_cast<std::uint32_t>(axesId) >= skeleton.m_AxesCount)
        return;
    const bool hasChild = ValidNode(globalPose, childNode);
    Axes& axes = skeleton.m_AxesArray[axesId];
    // The side sign lets one table row serve both hands: on the right it flips the first and third
    // axis signs and reverses the pre-rotation below.
    const float s = left ? 1.0f : -1.0f;

    axes.m_Limit.m_Min = float4(record.m_Min[0], record.m_Min[1], record.m_Min[2], 0.0f) * kDegreesToRadians;
    axes.m_Limit.m_Max = float4(record.m_Max[0], record.m_Max[1], record.m_Max[2], 0.0f) * kDegreesToRadians;
    axes.m_Sgn = {record.m_Sign[0] * s, record.m_Sign[1], record.m_Sign[2] * s, s};
    axes.m_Type = record.m_Type;

    const float4 position = NodePosition(globalPose, node);
    const float4 toChild = hasChild ? NodePosition(globalPose, childNode) - position : float4();
    // With a child the factor scales the distance, so 0.25 at factor -0.5 gives 0.125. Without one
    // the factor itself is the length.
    axes.m_Length = hasChild ? Length3(toChild) * std::fabs(lengthFactor) : std::fabs(lengthFactor);

    // Only the sign of d matters for the direction: the frame stays orthonormal. A zero child
    // direction, or a main axis along the reference axis, leaves no frame defined: identity.
    float4 x;
    bool identityFrame = false;
    switch (record.m_AxisMode)
    {
    case 0:
        x = toChild * lengthFactor;
        // The child test comes first, so a bone without a child gets the identity frame without
        // trying to normalise a zero vector.
        identityFrame = !hasChild || !Normalize3(x);
        break;
    case 1: x = {1, 0, 0, 0}; break;
    case 2: x = {0, 1, 0, 0}; break;
    case 3: x = {0, 0, 1, 0}; break;
    case -1: x = {-1, 0, 0, 0}; break;
    case -2: x = {0, -1, 0, 0}; break;
    default: x = {0, 0, -1, 0}; break;
    }
    float4 frame = math::QuatIdentity();
    if (!identityFrame)
    {
        // y is perpendicular to both the reference axis and x, and the second cross product
        // completes a right-handed frame. A reference axis of z with x along x gives y along y,
        // which is the identity frame.
        float4 y = Cross(record.m_ReferenceAxis, x);
        if (Normalize3(y))
            frame = QuatFromColumns(x, y, Cross(x, y));
    }

    float4 preRotation = record.m_PreQ;
    // Negating w reverses the rotation, because q and -q are the same turn: 30 degrees on the left
    // becomes -30 on the right.
    preRotation.w *= s;
    const std::int32_t parent = skeleton.m_Node[node].m_ParentId;
    const float4 parentQ = ValidNode(globalPose, parent) ? globalPose.m_X[parent].q : math::QuatIdentity();
    const float4 nodeQ = globalPose.m_X[node].q;
    // The frame is stored once relative to the parent and once relative to the node. Multiplying
    // m_PreQ by the conjugate of m_PostQ cancels it, which leaves the node's reference local
    // rotation when the pre-rotation is the identity.
    axes.m_PreQ = math::QuatNormalize(math::QuatMul(math::QuatMul(math::QuatConj(parentQ), preRotation), frame));
    axes.m_PostQ = math::QuatNormalize(math::QuatMul(math::QuatConj(nodeQ), frame));
}

void ComputeHumanBoneAxes(Human& human, const SkeletonPose& globalPose)
{
    Skeleton* skeleton = human.m_Skeleton.GetOrNull();
    SkeletonPose* localPose = human.m_SkeletonPose.GetOrNull();
    if (skeleton == nullptr || localPose == nullptr)
        return;
    // The default root is the reference the body orientation is measured against.
    human.m_RootX = xform();
    // The reset above matters because the measurement divides out the stored root rotation; a
    // leftover value from an earlier call would distort the new reference.
    human.m_RootX = BodyRootFromBones(human, globalPose);
    // The scale is the height of the centre of mass in the reference pose. With 0.95, a
    // muscle-space root height of 1 is placed at 0.95.
    human.m_Scale = human.m_RootX.t.y;
    // This overwrites the human's stored pose. globalPose is still read for the axes below, so it
    // has to be a separate pose.
    GlobalPoseToLocal(*skeleton, globalPose, *localPose);

    auto first = [&](std::initializer_list<ChildChoice> choices) -> ChildChoice {
        // Alternatives are tried in order, which lets a bone reach past an unmapped optional
        // neighbour. If none is mapped the bone has no child and a length of 1.
        for (const ChildChoice& choice : choices)
            if (HasBone(human, choice.bone))
                return choice;
        return {-1, 1.0f};
    };
    for (int bone = 0; bone <= kLastBodyBone; ++bone)
    {
        if (!HasBone(human, bone))
            continue;
        ChildChoice child{-1, 1.0f};
        switch (bone)
        {
        case kHips: child = first({{kSpine, 1.0f}}); break;
        case kLeftUpperLeg: child = first({{kLeftLowerLeg, 1.0f}}); break;
        case kRightUpperLeg: child = first({{kRightLowerLeg, 1.0f}}); break;
        case kLeftLowerLeg: child = first({{kLeftFoot, 1.0f}}); break;
        case kRightLowerLeg: child = first({{kRightFoot, 1.0f}}); break;
        case kLeftFoot:
        // The foot has no child, so its length is the ankle's height above y = 0. An ankle at 0.1
        // gives a length of 0.1.
        case kRightFoot: child = {-1, -BonePosition(human, globalPose, bone).y}; break;
        case kSpine: child = first({{kChest, 1.0f}, {kNeck, 1.0f}, {kHead, 1.0f}}); break;
        case kChest: child = first({{kNeck, 1.0f}, {kHead, 1.0f}}); break;
        case kNeck: child = first({{kHead, 1.0f}}); break;
        // The head extends away from the bone below it. The factor shrinks as that bone lies
        // further down: a neck 0.1 away gives 0.1, and a chest 0.25 away gives 0.125.
        case kHead: child = first({{kNeck, -1.0f}, {kChest, -0.5f}, {kSpine, -0.25f}}); break;
        case kLeftShoulder: child = first({{kLeftUpperArm, 1.0f}}); break;
        case kRightShoulder: child = first({{kRightUpperArm, 1.0f}}); break;
        case kLeftUpperArm: child = first({{kLeftLowerArm, 1.0f}}); break;
        case kRightUpperArm: child = first({{kRightLowerArm, 1.0f}}); break;
        case kLeftLowerArm: child = first({{kLeftHand, 1.0f}}); break;
        case kRightLowerArm: child = first({{kRightHand, 1.0f}}); break;
        // The hand continues the forearm's direction for half of its length.
        case kLeftHand: child = first({{kLeftLowerArm, -0.5f}}); break;
        case kRightHand: child = first({{kRightLowerArm, -0.5f}}); break;
        case kLeftToes: child = first({{kLeftFoot, 0.5f}}); break;
        case kRightToes: child = first({{kRightFoot, 0.5f}}); break;
        default: child = {-1, 0.1f}; break;
        }
        const std::int32_t childNode = child.bone >= 0 ? BoneNode(human, child.bone) : -1;
        // Both body sides pass left as true, so a difference between left and right bones has to
        // come from their own table rows.
        ComputeNodeAxes(*skeleton, globalPose, BodyBoneRecord(bone), BoneNode(human, bone), childNode, true,
                        child.factor);
    }
}

void ComputeFingerAxes(const Hand& hand, const SkeletonPose& globalPose, Skeleton& skeleton, bool left)
{
    for (int finger = 0; finger < 5; ++finger)
    {
        const std::int32_t* nodes = hand.m_HandBoneIndex + finger * 3;
        const std::int32_t proximal = nodes[0], intermediate = nodes[1], distal = nodes[2];
        for (int phalanx = 0; phalanx < 3; ++phalanx)
        {
            const std::int32_t node = nodes[phalanx];
            if (node == -1)
                continue;
            std::int32_t child = -1;
            float factor = 1.0f;
            if (phalanx == 0)
                child = intermediate;
            else if (phalanx == 1)
            {
                // Without a last phalanx the middle one points away from the first and takes three
                // quarters of its length: 0.04 gives 0.03. The last phalanx below is measured from
                // the middle one in the same way.
                if (distal != -1)
                    child = distal;
                else if (proximal != -1)
                    child = proximal, factor = -0.75f;
            }
            else if (intermediate != -1)
                child = intermediate, factor = -0.75f;
            ComputeNodeAxes(skeleton, globalPose, FingerBoneRecord(finger * 3 + phalanx), node, child, left, factor);
        }
    }
}

void ComputeDefaultColliders(Human& human, const SkeletonPose& globalPose)
{
    const Skeleton* skeleton = human.m_Skeleton.GetOrNull();
    Collider* colliders = human.m_ColliderArray.GetOrNull();
    if (skeleton == nullptr)
        return;
    // The distances between the upper arms (A) and between the upper legs (W) size the parts whose
    // own bone length says little about their thickness.
    const float A = Length3(BonePosition(human, globalPose, kLeftUpperArm) - BonePosition(human, globalPose, kRightUpperArm));
    const float W = Length3(BonePosition(human, globalPose, kLeftUpperLeg) - BonePosition(human, globalPose, kRightUpperLeg));
    std::uint32_t next = 0;
    for (int bone = 0; bone <= kLastBodyBone; ++bone)
    {
        if (!HasBone(human, bone))
            continue;
        // When the array is full the remaining bones get no collider, and their index entries are
        // not touched.
        if (next >= human.m_ColliderCount || colliders == nullptr)
            return;
        // Colliders are packed in bone order, so an unmapped bone leaves no gap and later bones
        // move up by one.
        const std::uint32_t index = next++;
        human.m_ColliderIndex[bone] = static_cast<std::int32_t>(index);
        Collider& c = colliders[index];
        const std::int32_t node = BoneNode(human, bone);
        // This length is kept when the node has no axes entry.
        float len = 1.0f;
        if (node >= 0 && static_cast<std::uint32_t>(node) < skeleton->m_Count)
        {
            const std::int32_t axesId = skeleton->m_Node[node].m_AxesId;
            if (axesId >= 0 && static_cast<std::uint32_t>(axesId) < skeleton->m_AxesCount)
                len = skeleton->m_AxesArray[axesId].m_Length;
        }
        // The collider lies along the bone's x axis with its centre halfway: a length of 0.4 puts
        // the centre at 0.2.
        c.m_X.t = {len / 2.0f, 0.0f, 0.0f, 0.0f};
        c.m_X.s.x = len;
        auto set = [&c](float sy, float sz, std::uint32_t type, std::uint32_t mx, std::uint32_t my, std::uint32_t mz) {
            c.m_X.s.y = sy;
            c.m_X.s.z = sz;
            c.m_Type = type;
            c.m_XMotionType = mx;
            c.m_YMotionType = my;
            c.m_ZMotionType = mz;
        };
        auto limits = [&c](float minX, float maxX, float maxY, float maxZ) {
            c.m_MinLimitX = minX;
            c.m_MaxLimitX = maxX;
            c.m_MaxLimitY = maxY;
            c.m_MaxLimitZ = maxZ;
        };
        switch (bone)
        {
        case kHips:
            // The hips' collider is centred on the node itself and not halfway along the bone.
            c.m_X.t = {0.0f, 0.0f, 0.0f, 0.0f};
            set(W, 1.5f * W, 1, 0, 0, 0);
            break;
        case kLeftUpperLeg:
        case kRightUpperLeg:
            set(0.175f * len, 0.175f * len, 4, 2, 2, 2);
            limits(-70, 10, 45, 60);
            break;
        case kLeftLowerLeg:
        case kRightLowerLeg:
            set(0.175f * len, 0.175f * len, 4, 2, 1, 2);
            limits(0, 130, 0, 10);
            break;
        case kLeftFoot:
        case kRightFoot:
            // The foot's own length is just the ankle's height, so the other sizes come from A. At
            // A = 0.4 the y size is 0.34 and the centre moves down by a quarter of that, 0.085.
            c.m_X.t.y = -0.2125f * A;
            set(0.85f * A, 0.4f * A, 1, 2, 2, 2);
            limits(-45, 20, 30, 50);
            break;
        case kSpine:
            set(0.8f * W, 1.2f * W, 2, 2, 2, 2);
            limits(-7, 7, 7, 7);
            break;
        case kChest:
            set(0.6f * A, A, 1, 2, 2, 2);
            limits(-11, 11, 11, 11);
            break;
        case kNeck:
            c.m_X.t.y = 0.1f * len;
            set(0.33f * len, 0.33f * len, 2, 2, 2, 2);
            limits(-10, 10, 20, 5);
            break;
        case kHead:
            c.m_X.t.y = 0.12f * A;
            // The size along the bone is replaced by one taken from A, while the centre stays at
            // half the bone length.
            c.m_X.s.x = 0.6f * A;
            set(0.45f * A, 0.4f * A, 2, 2, 2, 2);
            limits(-5, 8, 20, 10);
            break;
        case kLeftShoulder:
        case kRightShoulder: set(0.2f * A, 0.1f * A, 0, 0, 0, 0); break;
        case kLeftUpperArm:
        case kRightUpperArm:
            set(0.25f * len, 0.25f * len, 4, 2, 2, 2);
            limits(-100, 100, 20, 45);
            break;
        case kLeftLowerArm:
            set(0.25f * len, 0.25f * len, 4, 2, 1, 2);
            // The elbow's range is mirrored between the sides, -130 to 0 here and 0 to 130 on the
            // right, whereas both knees use 0 to 130.
            limits(-130, 0, 5, 20);
            break;
        case kRightLowerArm:
            set(0.25f * len, 0.25f * len, 4, 2, 1, 2);
            limits(0, 130, 5, 20);
            break;
        case kLeftHand:
        case kRightHand:
            set(0.2f * len, 0.5f * len, 1, 2, 2, 2);
            limits(-30, 30, 40, 25);
            break;
        case kLeftToes:
        case kRightToes:
            c.m_X.t.y = -0.1f * A;
            set(0.2f * A, 0.4f * A, 0, 0, 0, 0);
            break;
        default:
            // The eyes and the jaw still take up a collider slot, but just their x size and centre
            // are set here.
            c.m_Type = 0;
            c.m_XMotionType = c.m_YMotionType = c.m_ZMotionType = 0;
            break;
        }
    }
}

float4 BoneMassCenter(const Human& human, const SkeletonPose& pose, int bone)
{
    auto at = [&](int b) { return BonePosition(human, pose, b); };
    auto mid = [&](int a, int b) { return (at(a) + at(b)) * 0.5f; };
    switch (bone)
    {
    // The bones read without a check in these cases are required ones or the mapped bone itself.
    // Chest, neck and shoulders are optional and are tested before they enter another bone's
    // average.
    case kHips: return (at(kLeftUpperLeg) + at(kRightUpperLeg) + at(kSpine)) * (1.0f / 3.0f);
    case kLeftUpperLeg: return mid(kLeftUpperLeg, kLeftLowerLeg);
    case kRightUpperLeg: return mid(kRightUpperLeg, kRightLowerLeg);
    case kLeftLowerLeg: return mid(kLeftLowerLeg, kLeftFoot);
    case kRightLowerLeg: return mid(kRightLowerLeg, kRightFoot);
    case kSpine:
        if (HasBone(human, kChest))
            return mid(kSpine, kChest);
        // Without a chest the spine stands for the whole upper trunk and also carries the chest's
        // mass, so its centre moves towards the upper arms. The weights add up to 1.
        return at(kSpine) * 0.1f + at(kLeftUpperArm) * 0.45f + at(kRightUpperArm) * 0.45f;
    case kChest:
        if (HasBone(human, kNeck) && HasBone(human, kLeftShoulder) && HasBone(human, kRightShoulder))
            return (at(kChest) + at(kNeck) + at(kLeftShoulder) + at(kRightShoulder)) * 0.25f;
        // The upper arms replace the neck and shoulders as soon as one of those three is unmapped.
        return (at(kChest) + at(kLeftUpperArm) + at(kRightUpperArm)) * (1.0f / 3.0f);
    case kNeck: return mid(kNeck, kHead);
    case kLeftShoulder: return mid(kLeftShoulder, kLeftUpperArm);
    case kRightShoulder: return mid(kRightShoulder, kRightUpperArm);
    case kLeftUpperArm: return mid(kLeftUpperArm, kLeftLowerArm);
    case kRightUpperArm: return mid(kRightUpperArm, kRightLowerArm);
    // The forearm's centre lies between the elbow and the wrist on both sides.
    case kLeftLowerArm: return mid(kLeftLowerArm, kLeftHand);
    case kRightLowerArm: return mid(kRightLowerArm, kRightHand);
    default: return at(bone);
    }
}

float4 BodyOrientationFromLimbs(const Human& human, const SkeletonPose& pose)
{
    auto at = [&](int b) { return BonePosition(human, pose, b); };
    // Adding the hip line and the shoulder line averages the two when the trunk is twisted, so the
    // body faces between them.
    float4 r = (at(kRightUpperLeg) - at(kLeftUpperLeg)) + (at(kRightUpperArm) - at(kLeftUpperArm));
    float4 u = (at(kLeftUpperArm) + at(kRightUpperArm)) * 0.5f - (at(kLeftUpperLeg) + at(kRightUpperLeg)) * 0.5f;
    if (!Normalize3(r) || !Normalize3(u))
        return math::QuatConj(human.m_RootX.q);
    // The up direction is kept as it is and x is rebuilt from it, because the measured right
    // direction need not be at a right angle to up.
    const float4 z = Cross(r, u);
    const float4 x = Cross(u, z);
    const float4 q = QuatFromColumns(x, u, z);
    // Removing the reference rotation makes the reference pose itself measure as the identity. A
    // reference of 10 degrees and a pose of 40 about the same axis give 30.
    return math::QuatNormalize(math::QuatMul(q, math::QuatConj(human.m_RootX.q)));
}

xform BodyRootFromBones(const Human& human, const SkeletonPose& pose)
{
    float mass = 0.0f;
    float4 centre;
    for (int bone = 0; bone <= kLastBodyBone; ++bone)
    {
        if (!HasBone(human, bone))
            continue;
        // The masses are summed over the mapped bones and divided out below, so they need not add
        // up to 1. Mass 1 at height 1 and mass 3 at height 2 give (1 + 6) / 4 = 1.75.
        mass += human.m_HumanBoneMass[bone];
        centre = centre + BoneMassCenter(human, pose, bone) * human.m_HumanBoneMass[bone];
    }
    xform root;
    // With no mass at all the root stays at the origin and the division by 0 is avoided.
    if (mass > 0.0f)
        root.t = centre * math::RcpRefined(mass);
    root.t.w = 0.0f;
    root.q = BodyOrientationFromLimbs(human, pose);
    return root;
}
}
