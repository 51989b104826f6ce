/*
 * Builds an avatar constant from a game object's transforms and a human description. BuildAvatar
 * collects the transforms into a flat list with parents before children, turns that list into a
 * skeleton with local and global poses, adds a human model for the human kind and hands the result
 * to the avatar. List index and skeleton node index are the same number throughout, so the list
 * must not change once the skeleton is made. Names are matched through identifiers computed from
 * them. All working memory comes from one local allocator, and a failure before the final SetAsset
 * leaves the avatar untouched and puts a message in error.
 */
#include "Runtime/Animation/AvatarBuilder.h"

#include <map>
#include <set>
#include <unordered_map>

#include "External/kinetra/human/HumanModel.h"
#include "External/kinetra/human/HumanSetup.h"
#include "External/kinetra/layers/GenericLayers.h"
#include "External/kinetra/memory/ChainedAllocator.h"
#include "External/kinetra/records/AvatarRecords.h"
#include "External/kinetra/values/ValueArray.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/KinetraAllocator.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace AvatarBuilder
{
namespace
{
using kinetra::math::float4;
using kinetra::math::xform;

constexpr std::uint32_t kBuildBlockSize = 0x7800;
constexpr float kDegreesToRadians = 0.017453292f;

// Keeps the name next to the transform so that searches and messages need not go through the game
// object again. The transform is only pointed to, not owned.
struct NamedTransform
{
    std::string name;
    Transform* transform;
};
using TransformList = std::vector<NamedTransform>;

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// A transform without a game object gets an empty name.
std::string NameOf(Transform& transform)
{
    GameObject* gameObject = transform.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetName() : std::string();
}

// The first description bone with the human bone name, or null.
const HumanBoneDescription* FindHumanBone(const HumanDescription& description, const char* humanName)
{
    for (const HumanBoneDescription& bone : description.m_Human)
        if (bone.m_HumanName == humanName)
            return &bone;
    return nullptr;
}

// Linear search for an exact name. When several transforms share the name the first in the list
// wins, which is the one nearest the front of the parents-first order; -1 means not found.
int FindInList(const TransformList& list, const std::string& name)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Checks the description alone, before any transform is looked at: each required body bone needs
// an entry, and no two entries may name the same transform. CollectTransforms runs it first,
// because the later steps look up required bones without testing for null.
bool CheckHumanDescription(const HumanDescription& description, std::string& error)
{
    for (int bone = 0; bone <= kinetra::kLastBodyBone; ++bone)
        if (kinetra::HumanBoneRequired(bone) && FindHumanBone(description, kinetra::HumanBoneName(bone)) == nullptr)
            return (error = "Required human bone " + Quoted(kinetra::HumanBoneName(bone)) + " not found", false);
    // For each bone the next later one with the same transform, found walking backwards.
    const std::vector<HumanBoneDescription>& bones = description.m_Human;
    // One backward walk links each entry to its next duplicate without comparing all pairs. If
    // entries 0, 2 and 5 name the same transform, entry 2 gets 5 and entry 0 gets 2, and the
    // forward loop below then reports entry 0 together with entry 2.
    std::vector<int> nextSame(bones.size(), -1);
    std::unordered_map<std::string, int> later;
    for (int i = static_cast<int>(bones.size()) - 1; i >= 0; --i)
    {
        // Entries without a transform name are unassigned bones, so several of them do not count
        // as duplicates.
        if (bones[i].m_TransformName.empty())
            continue;
        const auto found = later.find(bones[i].m_TransformName);
        if (found != later.end())
            nextSame[i] = found->second;
        later[bones[i].m_TransformName] = i;
    }
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (nextSame[i] != -1)
            return (error = "Found duplicate transform " + Quoted(bones[i].m_TransformName) + " for human bone " +
                            Quoted(bones[nextSame[i]].m_HumanName) + " and " + Quoted(bones[i].m_HumanName),
                    false);
    return true;
}

// The transform and its descendants, parents before children in child order; without recursion.
void AddDescendants(TransformList& list, Transform& start, const std::set<std::string>* filter)
{
    std::vector<Transform*> stack{&start};
    while (!stack.empty())
    {
        Transform* transform = stack.back();
        stack.pop_back();
        std::string name = NameOf(*transform);
        // Children of a filtered-out transform are still visited.
        if (filter == nullptr || filter->count(name) != 0)
            list.push_back({std::move(name), transform});
        // Children go on the stack last to first, so the first child is popped next and its whole
        // subtree is listed before its sibling's.
        for (int i = transform->GetChildCount() - 1; i >= 0; --i)
            stack.push_back(&transform->GetChild(i));
    }
}

// Every proper ancestor up to the scene's top, top first, each when its child on the path passes.
void AddAncestors(TransformList& list, Transform& start, const std::set<std::string>* filter)
{
    // The climb meets the nearest parent first, so the chain is inserted in reverse to keep
    // parents before children. The filter looks at the child's name, not the parent's: with
    // Root/Rig/Hips, Hips as the start and only Hips in the filter, Rig is added because Hips
    // passes, while Root is left out because Rig does not. The start itself is not added here;
    // AddDescendants does that.
    std::vector<NamedTransform> chain;
    Transform* child = &start;
    for (Transform* parent = start.GetParent(); parent != nullptr; child = parent, parent = parent->GetParent())
        if (filter == nullptr || filter->count(NameOf(*child)) != 0)
            chain.push_back({NameOf(*parent), parent});
    list.insert(list.end(), chain.rbegin(), chain.rend());
}

// Leaves that are no human bone's transform go, again and again.
TransformList PruneToHumanBones(const TransformList& list, const HumanDescription& description)
{
    std::set<std::string> humanNames;
    for (const HumanBoneDescription& bone : description.m_Human)
        humanNames.insert(bone.m_TransformName);
    // Parents are found by pointer rather than by name, so transforms with equal names are not
    // mixed up.
    std::unordered_map<Transform*, int> indexOf;
    for (std::size_t i = 0; i < list.size(); ++i)
        indexOf.emplace(list[i].transform, static_cast<int>(i));
    // Counts the children that are still in the list. A transform counts as a leaf once this
    // reaches zero, even if the scene has further children under it that were filtered out.
    std::vector<int> children(list.size(), 0);
    std::vector<int> parentIndex(list.size(), -1);
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const auto parent = indexOf.find(list[i].transform->GetParent());
        if (parent != indexOf.end())
        {
            parentIndex[i] = parent->second;
            ++children[parent->second];
        }
    }
    std::vector<bool> removed(list.size(), false);
    std::vector<int> pending;
    for (std::size_t i = 0; i < list.size(); ++i)
        pending.push_back(static_cast<int>(i));
    // Removing a leaf can turn its parent into one, so the parent is queued again when its count
    // drops to zero. For Hips > A > B with only Hips a human bone, B goes first, then A, and Hips
    // stays because its name is in the set. An index can be queued twice; the removed test makes
    // the second visit do nothing, so no parent is counted down twice.
    while (!pending.empty())
    {
        const int i = pending.back();
        pending.pop_back();
        if (removed[i] || children[i] != 0 || humanNames.count(list[i].name) != 0)
            continue;
        removed[i] = true;
        if (parentIndex[i] != -1 && --children[parentIndex[i]] == 0)
            pending.push_back(parentIndex[i]);
    }
    // Copying the survivors in their old order keeps parents before children, which the skeleton
    // needs.
    TransformList pruned;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!removed[i])
            pruned.push_back(list[i]);
    return pruned;
}

bool IsAncestorOrSelf(Transform* ancestor, Transform* transform)
{
    for (Transform* t = transform; t != nullptr; t = t->GetParent())
        if (t == ancestor)
            return true;
    return false;
}

// The transform name a human bone 0 to 53 has in the description, or null.
const HumanBoneDescription* DescriptionOf(const HumanDescription& description, int bone)
{
    return FindHumanBone(description, kinetra::HumanBoneName(bone));
}

// Checks the list as the avatar will have it, so it must run after filtering and pruning: either
// step may have dropped a transform that the description names. It makes sure that the required
// body bones are present, that the hips have a parent in the scene, and that each mapped bone lies
// below the nearest required bone above it.
bool CheckHumanHierarchy(const TransformList& list, const HumanDescription& description, std::string& error)
{
    for (int bone = 0; bone <= kinetra::kLastBodyBone; ++bone)
    {
        if (!kinetra::HumanBoneRequired(bone))
            continue;
        const HumanBoneDescription* found = DescriptionOf(description, bone);
        if (found == nullptr)
            return (error = "Required human bone " + Quoted(kinetra::HumanBoneName(bone)) + " not found", false);
        if (FindInList(list, found->m_TransformName) == -1)
            return (error = "Transform " + Quoted(found->m_TransformName) + " for human bone " +
                            Quoted(kinetra::HumanBoneName(bone)) + " not found",
                    false);
    }
    // The lookups here are not tested because the loop above has already returned if a required
    // bone lacks an entry or a transform. This holds only as long as the hips count as a required
    // bone.
    const NamedTransform& hips = list[FindInList(list, DescriptionOf(description, kinetra::kHips)->m_TransformName)];
    if (hips.transform->GetParent() == nullptr)
        return (error = "Hips bone " + Quoted(hips.name) + " must have a parent", false);
    for (int bone = 0; bone < kinetra::kHumanBoneCount; ++bone)
    {
        const HumanBoneDescription* found = DescriptionOf(description, bone);
        const int at = found != nullptr ? FindInList(list, found->m_TransformName) : -1;
        // Bones that are not described, or whose transform is not in the list, are left out
        // without an error; missing required body bones were reported above.
        if (at == -1)
            continue;
        // Optional parents are stepped over because they may have no transform at all. If a bone's
        // parent is optional and that one's parent is required, the bone is tested against the
        // latter. A bone with no required bone above it has nothing to be tested against.
        int required = kinetra::HumanBoneParent(bone);
        while (required != -1 && !kinetra::HumanBoneRequired(required))
            required = kinetra::HumanBoneParent(required);
        if (required == -1)
            continue;
        const NamedTransform& ancestor = list[FindInList(list, DescriptionOf(description, required)->m_TransformName)];
        if (!IsAncestorOrSelf(ancestor.transform, list[at].transform))
            return (error = "Transform " + Quoted(ancestor.name) + " is not an ancestor of " + Quoted(list[at].name),
                    false);
    }
    return true;
}

// Picks the start transform and fills the list with its ancestors and then its subtree. The start
// is the hips for a human, the root motion transform for a generic avatar that names one, and
// otherwise the root. Siblings of the start and of its ancestors are not listed: under a root with
// children Hips and Props, a human avatar gets the root and Hips but not Props. On failure the
// reason is in error and the list may be partly filled.
bool CollectTransforms(TransformList& avatarList, GameObject& root, const HumanDescription& description, int kind,
                       std::uint32_t options, std::string& error)
{
    const bool human = kind == kHuman;
    if (human && !CheckHumanDescription(description, error))
        return false;
    Transform* rootTransform = root.GetTransformPtr();
    if (rootTransform == nullptr)
        return (error = "The root game object has no transform", false);
    // This unfiltered list only serves to find the start transform by name; the avatar's own list
    // is built separately below.
    TransformList full;
    AddDescendants(full, *rootTransform, nullptr);

    Transform* start = rootTransform;
    if (human)
    {
        const std::string& hipsName = FindHumanBone(description, "Hips")->m_TransformName;
        const int at = FindInList(full, hipsName);
        if (at == -1)
            return (error = "Transform " + Quoted(hipsName) + " for human bone 'Hips' not found", false);
        start = full[at].transform;
    }
    else if (!description.m_RootMotionBoneName.empty())
    {
        const int at = FindInList(full, description.m_RootMotionBoneName);
        if (at == -1)
            return (error = "Cannot find root motion transform " + Quoted(description.m_RootMotionBoneName), false);
        start = full[at].transform;
    }

    std::set<std::string> names;
    const bool filtered = (options & kFilterBySkeletonBones) != 0;
    for (const SkeletonBoneDescription& bone : description.m_Skeleton)
        names.insert(bone.m_Name);
    // Ancestors go in first so that each listed parent has a lower index than its children. With
    // the filter on and no name matching, the list can end up empty, which BuildAvatar reports.
    AddAncestors(avatarList, *start, filtered ? &names : nullptr);
    AddDescendants(avatarList, *start, filtered ? &names : nullptr);

    if (human)
    {
        if ((options & kKeepTransformList) == 0)
            avatarList = PruneToHumanBones(avatarList, description);
        if (!CheckHumanHierarchy(avatarList, description, error))
            return false;
    }
    return true;
}

// Later steps need one root, node 0, and (for a human) a parent above the hips.
bool CheckSkeletonRoots(const kinetra::Skeleton& skeleton, const TransformList& list, int hipsNode,
                        std::string& error)
{
    // BuildHuman reads the identifier of the hips' parent node without a test, so this check has
    // to pass first. The hips can have a parent in the scene and still lack one here, if the
    // filter dropped it. Without a human, hipsNode is -1 and the check is skipped.
    if (hipsNode != -1 && skeleton.m_Node[hipsNode].m_ParentId == -1)
        return (error = "Hips bone " + Quoted(list[hipsNode].name) + " has no parent among the avatar's transforms",
                false);
    // Starts at 1 because node 0 is first in a parents-first list and is the root by design.
    // Another node without a parent means that a transform between it and the root was left out of
    // the list.
    for (std::uint32_t i = 1; i < skeleton.m_Count; ++i)
        if (skeleton.m_Node[i].m_ParentId == -1)
            return (error = "Transform " + Quoted(list[i].name) + " has no parent among the avatar's transforms",
                    false);
    return true;
}

xform ToXform(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    xform x;
    x.t = {position.x, position.y, position.z, 0.0f};
    x.q = {rotation.x, rotation.y, rotation.z, rotation.w};
    x.s = {scale.x, scale.y, scale.z, 1.0f};
    return x;
}

// Per listed transform, which human bone it carries: a body bone number in body, or a finger index
// counted from 0 within its hand in left or right. -1 means none. The counts tell BuildHuman
// whether a hand is needed at all.
struct Marks
{
    std::vector<int> body, left, right;
    int leftCount = 0, rightCount = 0;
    int hipsNode = -1;
    bool Any(std::size_t i) const { return body[i] != -1 || left[i] != -1 || right[i] != -1; }
};

Marks MarkHumanBones(const TransformList& list, const HumanDescription& description)
{
    Marks marks;
    marks.body.assign(list.size(), -1);
    marks.left.assign(list.size(), -1);
    marks.right.assign(list.size(), -1);
    // Bones that are not described or not assigned are skipped. Every transform with the name is
    // marked, so a repeated name marks more than one node.
    auto mark = [&](int bone, std::vector<int>& into, int value, int* count) {
        const HumanBoneDescription* found = DescriptionOf(description, bone);
        if (found == nullptr || found->m_TransformName.empty())
            return;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].name == found->m_TransformName)
            {
                into[i] = value;
                if (count != nullptr)
                    ++*count;
            }
    };
    for (int bone = 0; bone <= kinetra::kLastBodyBone; ++bone)
        mark(bone, marks.body, bone, nullptr);
    for (int finger = 0; finger < kinetra::kHandBoneCount; ++finger)
    {
        mark(kinetra::kFirstLeftFingerBone + finger, marks.left, finger, &marks.leftCount);
        mark(kinetra::kFirstRightFingerBone + finger, marks.right, finger, &marks.rightCount);
    }
    for (std::size_t i = 0; i < list.size(); ++i)
        if (marks.body[i] == kinetra::kHips)
            marks.hipsNode = static_cast<int>(i);
    return marks;
}

// Limits of the description replace the table's unless left at default zero.
void ApplyHumanLimit(kinetra::Skeleton& skeleton, std::int32_t node, const HumanLimit& limit)
{
    // Callers may pass -1 for a bone that has no node. Nodes without axes have no limits to set
    // and are skipped too.
    if (node < 0 || static_cast<std::uint32_t>(node) >= skeleton.m_Count)
        return;
    const std::int32_t axesId = skeleton.m_Node[node].m_AxesId;
    if (axesId < 0 || static_cast<std::uint32_t>(axesId) >= skeleton.m_AxesCount)
        return;
    const bool zero = limit.m_Min.x == 0.0f && limit.m_Min.y == 0.0f && limit.m_Min.z == 0.0f &&
                      limit.m_Max.x == 0.0f && limit.m_Max.y == 0.0f && limit.m_Max.z == 0.0f;
    // A limit of all zeros counts only when it is flagged as modified; otherwise the joint keeps
    // the limits it has.
    if (!limit.m_Modified && zero)
        return;
    kinetra::Axes& axes = skeleton.m_AxesArray[axesId];
    // The description holds degrees and the axes hold radians, so a maximum of 90 is stored as
    // about 1.571.
    axes.m_Limit.m_Min = float4(limit.m_Min.x, limit.m_Min.y, limit.m_Min.z, 0.0f) * kDegreesToRadians;
    axes.m_Limit.m_Max = float4(limit.m_Max.x, limit.m_Max.y, limit.m_Max.z, 0.0f) * kDegreesToRadians;
}

// Steps 6 to 17 for a human: the human skeleton and its records. Null when out of memory.
kinetra::Human* BuildHuman(const TransformList& list, const Marks& marks, const kinetra::Skeleton& skeleton,
                           const kinetra::SkeletonPose& globalPose, const HumanDescription& description,
                           kinetra::memory::Allocator& allocator)
{
    using namespace kinetra;
    const std::size_t count = list.size();
    // Each marked transform is kept together with the unmarked ones between it and the hips, so
    // the human skeleton has no gaps. If an arm bone hangs on a helper transform below the spine,
    // the helper is selected as well, but gets no axes. A marked transform outside the hips'
    // subtree never meets the hips, so its walk goes up to the root.
    std::vector<bool> selected(count, false);
    std::size_t axesCount = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        if (!marks.Any(i))
            continue;
        ++axesCount;
        for (int node = static_cast<int>(i); node != -1; node = skeleton.m_Node[node].m_ParentId)
        {
            selected[node] = true;
            if (node == marks.hipsNode)
                break;
        }
    }
    std::uint32_t selectedCount = 0;
    for (bool s : selected)
        selectedCount += s ? 1 : 0;

    // One node more than was selected: node 0 stands for the hips' parent, which gives the hips a
    // parent in the human skeleton. There is one set of axes per marked transform.
    Skeleton* humanSkeleton = CreateSkeleton(selectedCount + 1, static_cast<std::uint32_t>(axesCount), allocator);
    if (humanSkeleton == nullptr)
        return nullptr;
    humanSkeleton->m_ID[0] = skeleton.m_ID[skeleton.m_Node[marks.hipsNode].m_ParentId];
    std::uint32_t next = 1;
    std::int32_t nextAxes = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        if (!selected[i])
            continue;
        // Nodes are added in list order, so a parent is already present when its child looks for
        // it among the first next nodes. For the hips the search finds node 0, which was given the
        // identifier of their parent.
        humanSkeleton->m_ID[next] = skeleton.m_ID[i];
        const std::int32_t avatarParent = skeleton.m_Node[i].m_ParentId;
        std::int32_t parent = -1;
        for (std::uint32_t j = 0; j < next && avatarParent != -1; ++j)
            if (humanSkeleton->m_ID[j] == skeleton.m_ID[avatarParent])
            {
                parent = static_cast<std::int32_t>(j);
                break;
            }
        // A marked transform outside the hips' subtree (a repeated name) hangs from the root:
        // node 0 stays the only root.
        humanSkeleton->m_Node[next].m_ParentId = parent == -1 ? 0 : parent;
        // Axes numbers are handed out in the same order and under the same test as they were
        // counted above, so they fill 0 to axesCount - 1 exactly.
        humanSkeleton->m_Node[next].m_AxesId = marks.Any(i) ? nextAxes++ : -1;
        ++next;
    }

    SkeletonPose* humanPose = CreateSkeletonPose(humanSkeleton->m_Count, allocator);
    SkeletonPose* global = CreateSkeletonPose(humanSkeleton->m_Count, allocator);
    if (humanPose == nullptr || global == nullptr)
        return nullptr;
    Human* human = CreateHuman(*humanSkeleton, *humanPose, static_cast<std::uint32_t>(description.m_Handles.size()),
                               humanSkeleton->m_AxesCount, allocator);
    if (human == nullptr)
        return nullptr;
    // A hand exists only if at least one of its fingers is marked. Later code tests the hand
    // pointers, so a human without hands passes through the same steps.
    Hand* leftHand = marks.leftCount > 0 ? CreateHand(allocator) : nullptr;
    Hand* rightHand = marks.rightCount > 0 ? CreateHand(allocator) : nullptr;
    human->m_LeftHand.Set(leftHand);
    human->m_RightHand.Set(rightHand);
    human->m_HasLeftHand = leftHand != nullptr;
    human->m_HasRightHand = rightHand != nullptr;
    for (std::size_t i = 0; i < count; ++i)
    {
        // Avatar and human skeletons number their nodes differently, so the identifier leads from
        // one to the other. The human stores human-skeleton nodes, not list indices.
        const std::int32_t node = FindSkeletonNode(*humanSkeleton, skeleton.m_ID[i]);
        if (marks.body[i] != -1)
            human->m_HumanBoneIndex[marks.body[i]] = node;
        if (marks.left[i] != -1 && leftHand != nullptr)
            leftHand->m_HandBoneIndex[marks.left[i]] = node;
        if (marks.right[i] != -1 && rightHand != nullptr)
            rightHand->m_HandBoneIndex[marks.right[i]] = node;
    }
    human->m_ArmTwist = description.m_ArmTwist;
    human->m_ForeArmTwist = description.m_ForeArmTwist;
    human->m_UpperLegTwist = description.m_UpperLegTwist;
    human->m_LegTwist = description.m_LegTwist;
    human->m_ArmStretch = description.m_ArmStretch;
    human->m_LegStretch = description.m_LegStretch;
    human->m_FeetSpacing = description.m_FeetSpacing;

    // The global pose must be filled before the axes and colliders are computed, as these are
    // given it as input. Node 0 is reset to the identity only after the copy, which would
    // otherwise put the pose of the hips' parent back there. The other nodes keep the avatar's
    // global transforms.
    CopySkeletonPoseByID(skeleton, globalPose, *humanSkeleton, *global);
    global->m_X[0] = xform();
    NormalizeBoneMasses(*human);
    ComputeHumanBoneAxes(*human, *global);
    ComputeDefaultColliders(*human, *global);
    if (leftHand != nullptr)
        ComputeFingerAxes(*leftHand, *global, *humanSkeleton, true);
    if (rightHand != nullptr)
        ComputeFingerAxes(*rightHand, *global, *humanSkeleton, false);

    for (std::size_t j = 0; j < description.m_Handles.size(); ++j)
    {
        const HandleDescription& source = description.m_Handles[j];
        Handle& handle = human->m_Handles[j];
        handle.m_X = ToXform(source.m_Position, source.m_Rotation, source.m_Scale);
        handle.m_ID = ValueIDFromName(source.m_Name.data(), source.m_Name.size());
        // The parent is matched by identifier against body bones only. If none matches, as with a
        // finger or a transform that is no human bone, m_ParentHumanIndex keeps the value it was
        // created with.
        const std::uint32_t parentID = ValueIDFromName(source.m_ParentName.data(), source.m_ParentName.size());
        for (int bone = 0; bone <= kLastBodyBone; ++bone)
        {
            const std::int32_t node = human->m_HumanBoneIndex[bone];
            if (node != -1 && humanSkeleton->m_ID[node] == parentID)
            {
                handle.m_ParentHumanIndex = static_cast<std::uint32_t>(bone);
                break;
            }
        }
    }

    // Runs after the axes have been computed so that the description has the last word on limits.
    // Bone numbers run through the body, then the left fingers, then the right ones:
    // kFirstLeftFingerBone + 3 reads slot 3 of the left hand. A bone without a node gives -1,
    // which ApplyHumanLimit ignores.
    for (int bone = 0; bone < kHumanBoneCount; ++bone)
    {
        const HumanBoneDescription* found = DescriptionOf(description, bone);
        if (found == nullptr)
            continue;
        std::int32_t node = -1;
        if (bone <= kLastBodyBone)
            node = human->m_HumanBoneIndex[bone];
        else if (bone < kFirstRightFingerBone)
            node = leftHand != nullptr ? leftHand->m_HandBoneIndex[bone - kFirstLeftFingerBone] : -1;
        else
            node = rightHand != nullptr ? rightHand->m_HandBoneIndex[bone - kFirstRightFingerBone] : -1;
        ApplyHumanLimit(*humanSkeleton, node, found->m_Limit);
    }
    return human;
}
}

void BuildAvatar(std::string& error, Avatar& avatar, GameObject& root, const HumanDescription& description, int kind,
                 std::uint32_t options)
{
    // An empty error on return means success. The result of CollectTransforms is not needed, since
    // it leaves a reason whenever it fails.
    error.clear();
    std::string reason;
    TransformList list;
    if (kind != kHuman && kind != kGeneric)
        reason = "Unknown avatar kind " + std::to_string(kind);
    else
        CollectTransforms(list, root, description, kind, options, reason);
    if (reason.empty() && list.empty())
        reason = "No transforms to build the avatar from";
    if (!reason.empty())
    {
        error = "AvatarBuilder " + Quoted(root.GetName()) + ": " + reason;
        return;
    }

    // Everything built below lives in this allocator and is gone on return, on the early error
    // returns as well. That works because SetAsset copies the finished constant.
    kinetra::memory::ChainedAllocator allocator(kBuildBlockSize, kinetra::memory::GetAnimationBlockAllocator());
    const std::uint32_t count = static_cast<std::uint32_t>(list.size());
    kinetra::Skeleton* skeleton = kinetra::CreateSkeleton(count, 0, allocator);
    kinetra::SkeletonPose* localPose = kinetra::CreateSkeletonPose(count, allocator);
    kinetra::SkeletonPose* globalPose = kinetra::CreateSkeletonPose(count, allocator);
    if (skeleton == nullptr || localPose == nullptr || globalPose == nullptr)
    {
        error = "AvatarBuilder " + Quoted(root.GetName()) + ": out of memory";
        return;
    }
    std::map<UInt32, std::string> names;
    std::unordered_map<Transform*, int> indexOf;
    for (std::uint32_t i = 0; i < count; ++i)
        indexOf.emplace(list[i].transform, static_cast<int>(i));
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const auto parent = indexOf.find(list[i].transform->GetParent());
        // A parent that is not in the list gives -1, which CheckSkeletonRoots later rejects for
        // all nodes but the first. The index test keeps parents before children even if the list
        // were out of order.
        skeleton->m_Node[i].m_ParentId = parent != indexOf.end() && parent->second < static_cast<int>(i) ? parent->second : -1;
        const std::uint32_t id = kinetra::ValueIDFromName(list[i].name.data(), list[i].name.size());
        skeleton->m_ID[i] = id;
        // emplace keeps the first name stored for an identifier, so transforms with equal names
        // share one entry.
        names.emplace(id, list[i].name);
        if ((options & kReadPoseFromTransforms) != 0)
        {
            Transform& transform = *list[i].transform;
            localPose->m_X[i] = ToXform(transform.GetLocalPosition(), transform.GetLocalRotation(), transform.GetLocalScale());
        }
    }
    // Poses from the description replace those read from the transforms, and nodes it does not
    // mention keep what they had. Its first entry is compared with node 0 only, the others with
    // nodes 1 and up, where the first node with the identifier takes the pose. If two entries
    // carry the same name, the later one wins. A description with a single entry is not used here.
    if (description.m_Skeleton.size() > 1 && count > 1)
    {
        const std::vector<SkeletonBoneDescription>& bones = description.m_Skeleton;
        const SkeletonBoneDescription& first = bones[0];
        if (skeleton->m_ID[0] == kinetra::ValueIDFromName(first.m_Name.data(), first.m_Name.size()))
            localPose->m_X[0] = ToXform(first.m_Position, first.m_Rotation, first.m_Scale);
        for (std::size_t b = 1; b < bones.size(); ++b)
        {
            const std::uint32_t id = kinetra::ValueIDFromName(bones[b].m_Name.data(), bones[b].m_Name.size());
            for (std::uint32_t i = 1; i < count; ++i)
                if (skeleton->m_ID[i] == id)
                {
                    localPose->m_X[i] = ToXform(bones[b].m_Position, bones[b].m_Rotation, bones[b].m_Scale);
                    break;
                }
        }
    }
    // Must follow both sources of local poses, since the human model and the root motion transform
    // are taken from the global pose.
    kinetra::LocalPoseToGlobal(*skeleton, *localPose, *globalPose);

    const Marks marks = kind == kHuman ? MarkHumanBones(list, description) : Marks();
    if (!CheckSkeletonRoots(*skeleton, list, marks.hipsNode, reason))
    {
        error = "AvatarBuilder " + Quoted(root.GetName()) + ": " + reason;
        return;
    }
    kinetra::Human* human = nullptr;
    if (kind == kHuman)
    {
        human = BuildHuman(list, marks, *skeleton, *globalPose, description, allocator);
        if (human == nullptr)
        {
            error = "AvatarBuilder " + Quoted(root.GetName()) + ": out of memory";
            return;
        }
        // The handles' identifiers map back to their names like the nodes' (a node's name wins).
        for (const HandleDescription& handle : description.m_Handles)
            names.emplace(kinetra::ValueIDFromName(handle.m_Name.data(), handle.m_Name.size()), handle.m_Name);
    }
    kinetra::AvatarConstant* constant = kinetra::CreateAvatarConstant(*skeleton, *localPose, human, allocator);
    if (constant == nullptr)
    {
        error = "AvatarBuilder " + Quoted(root.GetName()) + ": out of memory";
        return;
    }
    // Records for each human node which avatar node it stands for, by comparing the two skeletons.
    // Avatar::CheckConsistency rebuilds the same kind of map when its length does not match.
    if (human != nullptr)
        kinetra::BuildSkeletonIndexArray(constant->m_HumanSkeletonIndexArray.GetOrNull(), *human->m_Skeleton, *skeleton);
    const std::string& rootMotion = description.m_RootMotionBoneName;
    // The index is -1 when no node has the identifier, and the stored transform is then left as it
    // was created. Otherwise it is the bone's global transform, not its local one.
    constant->m_RootMotionBoneIndex =
        kinetra::FindSkeletonNode(*skeleton, kinetra::ValueIDFromName(rootMotion.data(), rootMotion.size()));
    if (constant->m_RootMotionBoneIndex != -1)
        constant->m_RootMotionBoneX = globalPose->m_X[constant->m_RootMotionBoneIndex];
    // The first and only change to the avatar: it copies the constant and the names, and tells the
    // avatar's users.
    avatar.SetAsset(*constant, names);
}
}
