/*
 * Holds the fixed tables of the human's bones and muscles and converts between bone, muscle and
 * degree of freedom (dof) by index arithmetic. Bones are numbered body first, then 15 left and 15
 * right finger bones; muscles likewise run body, left hand, right hand. The tables carry no keys
 * of their own, so the order of their rows, the name lists and the arithmetic must all agree.
 * Lookups go from a muscle to its bone and dof, and from there to the bone's record with its
 * limits. The name lists are built on first use and then shared.
 */
#include "External/kinetra/human/HumanModel.h"

namespace kinetra
{
namespace
{
// Indexed by bone number. These names have no spaces, while the finger names built below do, as in
// "LeftHand" and "Left Thumb Proximal".
const char* const kBodyBoneNames[kLastBodyBone + 1] = {
    "Hips",         "LeftUpperLeg",  "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg", "LeftFoot",
    "RightFoot",    "Spine",         "Chest",         "Neck",         "Head",          "LeftShoulder",
    "RightShoulder", "LeftUpperArm", "RightUpperArm", "LeftLowerArm", "RightLowerArm", "LeftHand",
    "RightHand",    "LeftToes",      "RightToes",     "LeftEye",      "RightEye",      "Jaw"};

// Parents in the human's own hierarchy, with -1 for the root. Every parent has a lower number than
// its child, so a loop in bone order meets parents first.
const int kBodyBoneParents[kLastBodyBone + 1] = {
    -1,           kHips,         kHips,        kLeftUpperLeg, kRightUpperLeg, kLeftLowerLeg,
    kRightLowerLeg, kHips,       kSpine,       kChest,        kNeck,          kChest,
    kChest,       kLeftShoulder, kRightShoulder, kLeftUpperArm, kRightUpperArm, kLeftLowerArm,
    kRightLowerArm, kLeftFoot,   kRightFoot,   kHead,         kHead,          kHead};

// The order of fingers and phalanges is the bone numbering within a hand: finger * 3 + phalanx.
const char* const kFingerNames[5] = {"Thumb", "Index", "Middle", "Ring", "Little"};
const char* const kPhalanxNames[3] = {"Proximal", "Intermediate", "Distal"};
// Entry k goes with entry k of the two arrays below: the proximal phalanx has a stretch and a
// spread, the outer two a stretch only.
const char* const kHandMuscleSuffixes[4] = {"1 Stretched", "Spread", "2 Stretched", "3 Stretched"};
// Per hand muscle k within a finger: the phalanx and axis it moves.
const int kHandMusclePhalanx[4] = {0, 0, 1, 2};
// No finger muscle uses dof 0.
const int kHandMuscleDof[4] = {2, 1, 2, 2};

// One row of the body muscle table; a muscle's number is its row, not a field.
struct BodyMuscle
{
    const char* name;
    int bone;
    // Index into the record's m_Min and m_Max. Rows on 0 are all twists, 2 is the front-back,
    // up-down or stretch motion and 1 the remaining one; the feet have their twist on 1.
    int dof;
};

// Moving a row renumbers the muscles. The hips have no muscle; on the other bones, a dof without a
// row here has a zero range in kBodyRecords, as dof 1 of the lower legs.
const BodyMuscle kBodyMuscles[kBodyMuscleCount] = {
    {"Spine Front-Back", kSpine, 2},
    {"Spine Left-Right", kSpine, 1},
    {"Spine Twist Left-Right", kSpine, 0},
    {"Chest Front-Back", kChest, 2},
    {"Chest Left-Right", kChest, 1},
    {"Chest Twist Left-Right", kChest, 0},
    {"Neck Nod Down-Up", kNeck, 2},
    {"Neck Tilt Left-Right", kNeck, 1},
    {"Neck Turn Left-Right", kNeck, 0},
    {"Head Nod Down-Up", kHead, 2},
    {"Head Tilt Left-Right", kHead, 1},
    {"Head Turn Left-Right", kHead, 0},
    {"Left Eye Down-Up", kLeftEye, 2},
    {"Left Eye In-Out", kLeftEye, 1},
    {"Right Eye Down-Up", kRightEye, 2},
    {"Right Eye In-Out", kRightEye, 1},
    {"Jaw Close", kJaw, 2},
    {"Jaw Left-Right", kJaw, 1},
    {"Left Upper Leg Front-Back", kLeftUpperLeg, 2},
    {"Left Upper Leg In-Out", kLeftUpperLeg, 1},
    {"Left Upper Leg Twist In-Out", kLeftUpperLeg, 0},
    {"Left Lower Leg Stretch", kLeftLowerLeg, 2},
    {"Left Lower Leg Twist In-Out", kLeftLowerLeg, 0},
    {"Left Foot Up-Down", kLeftFoot, 2},
    {"Left Foot Twist In-Out", kLeftFoot, 1},
    {"Left Toes Up-Down", kLeftToes, 2},
    {"Right Upper Leg Front-Back", kRightUpperLeg, 2},
    {"Right Upper Leg In-Out", kRightUpperLeg, 1},
    {"Right Upper Leg Twist In-Out", kRightUpperLeg, 0},
    {"Right Lower Leg Stretch", kRightLowerLeg, 2},
    {"Right Lower Leg Twist In-Out", kRightLowerLeg, 0},
    {"Right Foot Up-Down", kRightFoot, 2},
    {"Right Foot Twist In-Out", kRightFoot, 1},
    {"Right Toes Up-Down", kRightToes, 2},
    {"Left Shoulder Down-Up", kLeftShoulder, 2},
    {"Left Shoulder Front-Back", kLeftShoulder, 1},
    {"Left Arm Down-Up", kLeftUpperArm, 2},
    {"Left Arm Front-Back", kLeftUpperArm, 1},
    {"Left Arm Twist In-Out", kLeftUpperArm, 0},
    {"Left Forearm Stretch", kLeftLowerArm, 2},
    {"Left Forearm Twist In-Out", kLeftLowerArm, 0},
    {"Left Hand Down-Up", kLeftHand, 2},
    {"Left Hand In-Out", kLeftHand, 1},
    {"Right Shoulder Down-Up", kRightShoulder, 2},
    {"Right Shoulder Front-Back", kRightShoulder, 1},
    {"Right Arm Down-Up", kRightUpperArm, 2},
    {"Right Arm Front-Back", kRightUpperArm, 1},
    {"Right Arm Twist In-Out", kRightUpperArm, 0},
    {"Right Forearm Stretch", kRightLowerArm, 2},
    {"Right Forearm Twist In-Out", kRightLowerArm, 0},
    {"Right Hand Down-Up", kRightHand, 2},
    {"Right Hand In-Out", kRightHand, 1},
};

// Pre-rotation, reference axis, min, max, sign, axes type, axis mode.
const HumanBoneRecord kBodyRecords[kLastBodyBone + 1] = {
    {{0, 0, 0, 1}, {-1, 0, 0, 0}, {-40, -40, -40}, {40, 40, 40}, {1, 1, 1}, 1, 0},         // Hips
    {{-0.268f, 0, 0, 1}, {1, 0, 0, 0}, {-60, -60, -90}, {60, 60, 50}, {1, 1, 1}, 1, 0},    // LeftUpperLeg
    {{-0.268f, 0, 0, 1}, {1, 0, 0, 0}, {-60, -60, -90}, {60, 60, 50}, {-1, -1, 1}, 1, 0},  // RightUpperLeg
    {{0.839f, 0, 0, 1}, {1, 0, 0, 0}, {-90, 0, -80}, {90, 0, 80}, {1, 1, -1}, 1, 0},       // LeftLowerLeg
    {{0.839f, 0, 0, 1}, {1, 0, 0, 0}, {-90, 0, -80}, {90, 0, 80}, {-1, 1, -1}, 1, 0},      // RightLowerLeg
    {{0, 0, 0, 1}, {1, 0, 0, 0}, {0, -30, -50}, {0, 30, 50}, {1, 1, 1}, 1, -2},            // LeftFoot
    {{0, 0, 0, 1}, {1, 0, 0, 0}, {0, -30, -50}, {0, 30, 50}, {1, -1, 1}, 1, -2},           // RightFoot
    {{0, 0, 0, 1}, {-1, 0, 0, 0}, {-40, -40, -40}, {40, 40, 40}, {1, 1, 1}, 1, 0},         // Spine
    {{0, 0, 0, 1}, {-1, 0, 0, 0}, {-40, -40, -40}, {40, 40, 40}, {1, 1, 1}, 1, 0},         // Chest
    {{0, 0, 0, 1}, {-1, 0, 0, 0}, {-40, -40, -40}, {40, 40, 40}, {1, 1, 1}, 1, 0},         // Neck
    {{0, 0, 0, 1}, {-1, 0, 0, 0}, {-40, -40, -40}, {40, 40, 40}, {1, 1, 1}, 1, 2},         // Head
    {{0, 0, 0, 1}, {0, 0, 1, 0}, {0, -15, -15}, {0, 15, 30}, {1, 1, -1}, 1, 0},            // LeftShoulder
    {{0, 0, 0, 1}, {0, 0, 1, 0}, {0, -15, -15}, {0, 15, 30}, {1, 1, 1}, 1, 0},             // RightShoulder
    {{0, 0.268f, 0.364f, 1}, {0, 0, 1, 0}, {-90, -100, -60}, {90, 100, 100}, {1, 1, -1}, 1, 0},   // LeftUpperArm
    {{0, -0.268f, -0.364f, 1}, {0, 0, 1, 0}, {-90, -100, -60}, {90, 100, 100}, {-1, 1, 1}, 1, 0}, // RightUpperArm
    {{0, 0.839f, 0, 1}, {0, 1, 0, 0}, {-90, 0, -80}, {90, 0, 80}, {1, 1, -1}, 1, 0},       // LeftLowerArm
    {{0, -0.839f, 0, 1}, {0, 1, 0, 0}, {-90, 0, -80}, {90, 0, 80}, {-1, 1, 1}, 1, 0},      // RightLowerArm
    {{0, 0, 0, 1}, {0, 0, 1, 0}, {0, -40, -80}, {0, 40, 80}, {1, 1, -1}, 1, 0},            // LeftHand
    {{0, 0, 0, 1}, {0, 0, 1, 0}, {0, -40, -80}, {0, 40, 80}, {1, 1, 1}, 1, 0},             // RightHand
    {{0, 0, 0, 1}, {1, 0, 0, 0}, {0, 0, -50}, {0, 0, 50}, {1, 1, 1}, 1, 3},                // LeftToes
    {{0, 0, 0, 1}, {1, 0, 0, 0}, {0, 0, -50}, {0, 0, 50}, {1, 1, 1}, 1, 3},                // RightToes
    {{0, 0, 0, 1}, {1, 0, 0, 0}, {0, -20, -10}, {0, 20, 15}, {1, 1, -1}, 1, 3},            // LeftEye
    {{0, 0, 0, 1}, {1, 0, 0, 0}, {0, -20, -10}, {0, 20, 15}, {1, -1, -1}, 1, 3},           // RightEye
    {{0.09f, 0, 0, 1}, {1, 0, 0, 0}, {0, -10, -10}, {0, 10, 10}, {1, 1, -1}, 1, 3},        // Jaw
};

// Shared by the intermediate and distal phalanges of the four fingers other than the thumb, which
// bend on dof 2 alone.
constexpr HumanBoneRecord kOuterPhalanx = {{0, 0, 0.33f, 1}, {0, 0, 1, 0}, {0, 0, -45}, {0, 0, 45}, {-1, 1, -1}, 1, 0};
// One hand's records at finger * 3 + phalanx, so Middle Proximal is entry 2 * 3 + 0 = 6. Both
// hands read the same rows; unlike the body table, this one has no left and right variants.
const HumanBoneRecord kFingerRecords[15] = {
    {{0, 0.125f, 0.125f, 1}, {0, 1, 0, 0}, {0, -25, -20}, {0, 25, 20}, {-1, -1, 1}, 1, 0}, // Thumb Proximal
    {{0, -0.2f, 0, 1}, {0, 1, 0, 0}, {0, 0, -40}, {0, 0, 35}, {-1, 1, 1}, 1, 0},           // Thumb Intermediate
    {{0, -0.2f, 0, 1}, {0, 1, 0, 0}, {0, 0, -40}, {0, 0, 35}, {-1, 1, 1}, 1, 0},           // Thumb Distal
    {{0, 0.08f, 0.3f, 1}, {0, 0, 1, 0}, {0, -20, -50}, {0, 20, 50}, {-1, -1, -1}, 1, 0},   // Index Proximal
    kOuterPhalanx,
    kOuterPhalanx,
    {{0, 0.04f, 0.3f, 1}, {0, 0, 1, 0}, {0, -7.5f, -50}, {0, 7.5f, 50}, {-1, -1, -1}, 1, 0}, // Middle Proximal
    kOuterPhalanx,
    kOuterPhalanx,
    {{0, -0.04f, 0.3f, 1}, {0, 0, 1, 0}, {0, -7.5f, -50}, {0, 7.5f, 50}, {-1, 1, -1}, 1, 0}, // Ring Proximal
    kOuterPhalanx,
    kOuterPhalanx,
    {{0, -0.08f, 0.3f, 1}, {0, 0, 1, 0}, {0, -20, -50}, {0, 20, 50}, {-1, 1, -1}, 1, 0},   // Little Proximal
    kOuterPhalanx,
    kOuterPhalanx,
};

// The index checks behind the public lookups, which answer a bad index with null, -1, false or 0
// instead of reading outside a table.
bool IsBone(int bone) { return bone >= 0 && bone < kHumanBoneCount; }
bool IsMuscle(int muscle) { return muscle >= 0 && muscle < kHumanMuscleCount; }

// The order of the loops must reproduce the bone numbering: the fifth left finger bone, offset 4 =
// 1 * 3 + 1, is "Left Index Intermediate".
std::vector<std::string> MakeBoneNames()
{
    std::vector<std::string> names;
    names.reserve(kHumanBoneCount);
    for (const char* name : kBodyBoneNames)
        names.emplace_back(name);
    for (const char* side : {"Left ", "Right "})
        for (int finger = 0; finger < 5; ++finger)
            for (int phalanx = 0; phalanx < 3; ++phalanx)
                names.push_back(std::string(side) + kFingerNames[finger] + " " + kPhalanxNames[phalanx]);
    return names;
}

// Four names per finger, in the order of k: hand muscle 5 = 1 * 4 + 1 on the left is "Left Index
// Spread".
std::vector<std::string> MakeMuscleNames()
{
    std::vector<std::string> names;
    names.reserve(kHumanMuscleCount);
    for (const BodyMuscle& muscle : kBodyMuscles)
        names.emplace_back(muscle.name);
    for (const char* side : {"Left ", "Right "})
        for (int finger = 0; finger < 5; ++finger)
            for (const char* suffix : kHandMuscleSuffixes)
                names.push_back(std::string(side) + kFingerNames[finger] + " " + suffix);
    return names;
}
}

// No range check: bodyBone must lie in 0 to kLastBodyBone.
const HumanBoneRecord& BodyBoneRecord(int bodyBone) { return kBodyRecords[bodyBone]; }
// Unchecked too; fingerBone counts within one hand, 0 to 14, and is not a human bone number.
const HumanBoneRecord& FingerBoneRecord(int fingerBone) { return kFingerRecords[fingerBone]; }

const HumanBoneRecord* HumanBoneRecordOf(int bone)
{
    if (!IsBone(bone))
        return nullptr;
    if (bone <= kLastBodyBone)
        return &kBodyRecords[bone];
    // The remainder folds the right hand onto the left one's rows: offset 15, the first right
    // finger bone, reads row 0 again.
    return &kFingerRecords[(bone - kFirstLeftFingerBone) % 15];
}

const std::vector<std::string>& HumanBoneNames()
{
    // Initialized once, on the first call, even when several threads arrive together. The list is
    // const, so references to it and pointers into its strings stay valid until the program's
    // statics are destroyed.
    static const std::vector<std::string> names = MakeBoneNames();
    return names;
}

const std::vector<std::string>& HumanMuscleNames()
{
    static const std::vector<std::string> names = MakeMuscleNames();
    return names;
}

// The pointer belongs to the shared list; the caller must not free it.
const char* HumanBoneName(int bone) { return IsBone(bone) ? HumanBoneNames()[bone].c_str() : nullptr; }
const char* HumanMuscleName(int muscle) { return IsMuscle(muscle) ? HumanMuscleNames()[muscle].c_str() : nullptr; }

int HumanBoneParent(int bone)
{
    if (!IsBone(bone))
        return -1;
    if (bone <= kLastBodyBone)
        return kBodyBoneParents[bone];
    // The phalanges of a finger are numbered in a row, so the outer two hang from the bone before
    // them and a proximal one from its hand. Left offset 5 (Index Distal) gives offset 4, and
    // offset 3 gives kLeftHand.
    const int first = bone < kFirstRightFingerBone ? kFirstLeftFingerBone : kFirstRightFingerBone;
    const int phalanx = (bone - first) % 3;
    if (phalanx == 0)
        return first == kFirstLeftFingerBone ? kLeftHand : kRightHand;
    return bone - 1;
}

bool HumanBoneRequired(int bone)
{
    // The range tests come first because shifting by a negative or too large count is undefined.
    // Finger bones are never required.
    return bone >= 0 && bone <= kLastBodyBone && (kRequiredBodyBoneMask >> bone & 1u) != 0;
}

int HumanBoneFromMuscle(int muscle)
{
    if (!IsMuscle(muscle))
        return -1;
    if (muscle < kBodyMuscleCount)
        return kBodyMuscles[muscle].bone;
    const int inHand = (muscle - kBodyMuscleCount) % kHandMuscleCount;
    const int first = muscle < kBodyMuscleCount + kHandMuscleCount ? kFirstLeftFingerBone : kFirstRightFingerBone;
    // The division must come before the multiplication: hand muscle 6 gives 6 / 4 * 3 = 3, plus
    // phalanx 1 for k = 2, which is offset 4, the index finger's intermediate phalanx.
    return first + inHand / 4 * 3 + kHandMusclePhalanx[inHand % 4];
}

int HumanDofFromMuscle(int muscle)
{
    if (!IsMuscle(muscle))
        return -1;
    if (muscle < kBodyMuscleCount)
        return kBodyMuscles[muscle].dof;
    // No reduction to one hand is needed, since a hand has a multiple of four muscles.
    return kHandMuscleDof[(muscle - kBodyMuscleCount) % 4];
}

// The inverse of HumanBoneFromMuscle and HumanDofFromMuscle; -1 also means a valid bone that has
// no muscle on that dof.
int HumanMuscleFromBone(int bone, int dof)
{
    if (!IsBone(bone) || dof < 0 || dof > 2)
        return -1;
    if (bone <= kLastBodyBone)
    {
        // Each pair of bone and dof occurs in one row at most, so the first match is the only one.
        for (int muscle = 0; muscle < kBodyMuscleCount; ++muscle)
            if (kBodyMuscles[muscle].bone == bone && kBodyMuscles[muscle].dof == dof)
                return muscle;
        return -1;
    }
    const bool left = bone < kFirstRightFingerBone;
    const int inHand = bone - (left ? kFirstLeftFingerBone : kFirstRightFingerBone);
    const int finger = inHand / 3;
    const int phalanx = inHand % 3;
    // Index Proximal on the left with dof 1 has finger 1 and matches at k = 1, giving
    // kBodyMuscleCount + 5. Dof 0, or dof 1 on an outer phalanx, matches nothing.
    for (int k = 0; k < 4; ++k)
        if (kHandMusclePhalanx[k] == phalanx && kHandMuscleDof[k] == dof)
            return finger * 4 + k + (left ? kBodyMuscleCount : kBodyMuscleCount + kHandMuscleCount);
    return -1;
}

// A bad muscle becomes bone -1, then a null record, then 0; with a record the muscle is valid, so
// its dof is a proper index. 0 is also a real limit, so it does not prove an error.
float HumanMuscleDefaultMin(int muscle)
{
    const HumanBoneRecord* record = HumanBoneRecordOf(HumanBoneFromMuscle(muscle));
    return record != nullptr ? record->m_Min[HumanDofFromMuscle(muscle)] : 0.0f;
}

// The limits need not be symmetric: "Left Upper Leg Front-Back" runs from -90 to 50.
float HumanMuscleDefaultMax(int muscle)
{
    const HumanBoneRecord* record = HumanBoneRecordOf(HumanBoneFromMuscle(muscle));
    return record != nullptr ? record->m_Max[HumanDofFromMuscle(muscle)] : 0.0f;
}
}
