#pragma once
// The fixed human model every humanoid avatar maps onto: 54 bones (24 body bones, 15 finger
// bones per hand), 92 muscles (52 body, 20 per hand), the bone hierarchy, the required bones,
// the default bone table that makes each bone's joint frame and range, and the default masses.
#include <cstdint>
#include <string>
#include <vector>

#include "External/kinetra/math/Math.h"

namespace kinetra
{
enum HumanBone
{
    kHips = 0,
    kLeftUpperLeg,
    kRightUpperLeg,
    kLeftLowerLeg,
    kRightLowerLeg,
    kLeftFoot,
    kRightFoot,
    kSpine,
    kChest,
    kNeck,
    kHead,
    kLeftShoulder,
    kRightShoulder,
    kLeftUpperArm,
    kRightUpperArm,
    kLeftLowerArm,
    kRightLowerArm,
    kLeftHand,
    kRightHand,
    kLeftToes,
    kRightToes,
    kLeftEye,
    kRightEye,
    kJaw,
    kLastBodyBone = kJaw,
    kFirstLeftFingerBone = 24,
    kFirstRightFingerBone = 39,
};

constexpr int kHumanBoneCount = 54;
constexpr int kHumanMuscleCount = 92;
constexpr int kBodyMuscleCount = 52;
constexpr int kHandMuscleCount = 20;
constexpr int kRequiredHumanBoneCount = 15;
constexpr std::uint32_t kRequiredBodyBoneMask = 0x7E4FF;

// One row of the default bone table (degrees; the same 15 finger rows serve both hands).
struct HumanBoneRecord
{
    math::float4 m_PreQ;
    math::float4 m_ReferenceAxis;
    float m_Min[3];
    float m_Max[3];
    float m_Sign[3];
    std::uint32_t m_Type;
    int m_AxisMode;
};

const HumanBoneRecord& BodyBoneRecord(int bodyBone);
// finger × 3 + phalanx, 0 to 14.
const HumanBoneRecord& FingerBoneRecord(int fingerBone);
// The record of any human bone 0 to 53 (finger bones take their finger row), or null.
const HumanBoneRecord* HumanBoneRecordOf(int bone);

const char* HumanBoneName(int bone);   // null outside 0 to 53
const char* HumanMuscleName(int muscle); // null outside 0 to 91
// Built once on first use.
const std::vector<std::string>& HumanBoneNames();
const std::vector<std::string>& HumanMuscleNames();

int HumanBoneParent(int bone);              // -1 for Hips and for values outside 0 to 53
bool HumanBoneRequired(int bone);           // only body bones can be required
int HumanBoneFromMuscle(int muscle);        // -1 outside 0 to 91
int HumanDofFromMuscle(int muscle);         // the muscle's axis 0 to 2, -1 outside 0 to 91
int HumanMuscleFromBone(int bone, int dof); // -1 when the bone has no such muscle
float HumanMuscleDefaultMin(int muscle);    // degrees; 0 outside 0 to 91
float HumanMuscleDefaultMax(int muscle);
}
