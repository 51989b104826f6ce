// The human-model queries and setters of an avatar; each leaves an avatar without a human alone.
#include "External/kinetra/human/HumanModel.h"
#include "Runtime/Animation/Avatar.h"

namespace
{
// Folds three cases into one null result: no avatar, an avatar that is not human, and a human one
// whose pointer is empty. Callers need a single test.
kinetra::Human* HumanOf(kinetra::AvatarConstant* avatar, bool human)
{
    return avatar != nullptr && human ? avatar->m_Human.GetOrNull() : nullptr;
}

// A missing hand gives -1, the same answer as a bone that is not mapped. The finger index is not
// checked here, so callers must pass an offset within the hand.
std::int32_t HandBone(const kinetra::OffsetPtr<kinetra::Hand>& hand, int finger)
{
    const kinetra::Hand* found = hand.GetOrNull();
    return found != nullptr ? found->m_HandBoneIndex[finger] : -1;
}
}

int Avatar::GetHumanBoneSkeletonIndex(int bone) const
{
    const kinetra::Human* human = HumanOf(m_Avatar, IsHuman());
    if (human == nullptr || bone < 0 || bone >= kinetra::kHumanBoneCount)
        return -1;
    // The tests run in ascending bone order, each relying on the one before: body bones index the
    // human directly, finger bones are rebased to zero for their own hand.
    if (bone <= kinetra::kLastBodyBone)
        return human->m_HumanBoneIndex[bone];
    if (bone < kinetra::kFirstRightFingerBone)
        return HandBone(human->m_LeftHand, bone - kinetra::kFirstLeftFingerBone);
    return HandBone(human->m_RightHand, bone - kinetra::kFirstRightFingerBone);
}

void Avatar::SetParameter(int id, float value)
{
    kinetra::Human* human = HumanOf(m_Avatar, IsHuman());
    if (human == nullptr)
        return;
    // The order of this table is the meaning of id: 0 is the arm twist, 4 the arm stretch, 6 the
    // feet spacing. Reordering it would redirect callers; other ids are ignored.
    float* const parameters[] = {&human->m_ArmTwist,   &human->m_ForeArmTwist, &human->m_UpperLegTwist, &human->m_LegTwist,
                                 &human->m_ArmStretch, &human->m_LegStretch,   &human->m_FeetSpacing};
    if (id >= 0 && id < static_cast<int>(sizeof(parameters) / sizeof(parameters[0])))
        *parameters[id] = value;
}

void Avatar::SetMuscleMinMax(int muscle, float min, float max)
{
    kinetra::Human* human = HumanOf(m_Avatar, IsHuman());
    const int bone = kinetra::HumanBoneFromMuscle(muscle);
    if (human == nullptr || bone == -1)
        return;
    kinetra::Skeleton& skeleton = *human->m_Skeleton;
    const int node = GetHumanBoneSkeletonIndex(bone);
    if (node < 0 || static_cast<std::uint32_t>(node) >= skeleton.m_Count)
        return;
    // A muscle reaches its limit through bone, skeleton node and axes entry, and a break at any
    // step leaves the limits unchanged. A negative id means the node has no axes.
    const std::int32_t axesId = skeleton.m_Node[node].m_AxesId;
    if (axesId < 0 || static_cast<std::uint32_t>(axesId) >= skeleton.m_AxesCount)
        return;
    // Degrees to radians: a max of 90 is stored as about 1.5708. Only the one axis this muscle
    // drives changes.
    const float k = 0.017453292f;
    const int axis = kinetra::HumanDofFromMuscle(muscle);
    kinetra::Limit& limit = skeleton.m_AxesArray[axesId].m_Limit;
    limit.m_Min[axis] = min * k;
    limit.m_Max[axis] = max * k;
}

// Colliders are indexed for body bones only, so a finger bone gives false before the array is
// read.
bool Avatar::HasCollider(int bone) const
{
    const kinetra::Human* human = HumanOf(m_Avatar, IsHuman());
    return human != nullptr && bone >= 0 && bone <= kinetra::kLastBodyBone && human->m_ColliderIndex[bone] != -1;
}
