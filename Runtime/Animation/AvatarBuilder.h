#pragma once
// Builds an Avatar at run time from a scene hierarchy: the transforms under a root game object,
// checked against a human description, become the avatar skeleton and its default pose and,
// for a humanoid, the human skeleton with its bones, hands, joint frames, colliders and handles.
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

class Avatar;
class GameObject;

// Degrees; modified is false when the description keeps the bone table's default range.
struct HumanLimit
{
    Vector3f m_Min = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_Max = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    float m_AxisLength = 0.0f;
    bool m_Modified = false;
};

struct HumanBoneDescription
{
    std::string m_TransformName;
    std::string m_HumanName;
    HumanLimit m_Limit;
};

struct SkeletonBoneDescription
{
    std::string m_Name;
    Vector3f m_Position = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf m_Rotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    Vector3f m_Scale = Vector3f(1.0f, 1.0f, 1.0f);
    std::uint32_t m_Word = 0;
};

struct HandleDescription
{
    std::string m_Name;
    std::string m_ParentName;
    Vector3f m_Position = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf m_Rotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    Vector3f m_Scale = Vector3f(1.0f, 1.0f, 1.0f);
};

struct HumanDescription
{
    std::vector<HumanBoneDescription> m_Human;
    std::vector<SkeletonBoneDescription> m_Skeleton;
    std::vector<HandleDescription> m_Handles;
    float m_ArmTwist = 0.5f;
    float m_ForeArmTwist = 0.5f;
    float m_UpperLegTwist = 0.5f;
    float m_LegTwist = 0.5f;
    float m_ArmStretch = 0.05f;
    float m_LegStretch = 0.05f;
    float m_FeetSpacing = 0.0f;
    std::string m_RootMotionBoneName;
};

namespace AvatarBuilder
{
enum Kind
{
    kGeneric = 2,
    kHuman = 3,
};
enum Options : std::uint32_t
{
    kKeepTransformList = 0x1,
    kReadPoseFromTransforms = 0x100,
    kFilterBySkeletonBones = 0x10000,
};

// On success the avatar holds the new constant and the names of its nodes, and error is empty;
// on failure error is "AvatarBuilder '<root>': <reason>" and the avatar is left as it was.
void BuildAvatar(std::string& error, Avatar& avatar, GameObject& root, const HumanDescription& description, int kind,
                 std::uint32_t options);
}
