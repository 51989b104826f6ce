// The humanoid level's avatar import on its own figure: the arrays of the built avatar against
// those a Python script derives from the prefab and the avatar asset by the builder's rules.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "External/kinetra/constants/AvatarConstant.h"
#include "External/kinetra/human/HumanModel.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/GameObjectCreation.h"
#include "Runtime/Scene/Transform.h"
#include "Tests/Runtime/BaseClasses/ObjectModelTestSupport.h"
#include "Tests/Tools/ContentBuilder/ContentBuilderTestSupport.h"
#include "tools/ContentBuilder/AnimatorRigImport.h"

using nlohmann::json;

namespace
{
// Imports a humanoid avatar from a prefab and an avatar asset and compares it, node by node, with
// rows printed by a Python script that reads the same two files. MakeHierarchy turns the prefab's
// JSON into game objects, ImportAvatar fills the avatar from them, and RunReference parses the
// script's rows into Expected. Rows are matched by index, so the order of nodes counts as much as
// their content. The sizes are asserted before the loops, which index the expected rows without a
// check of their own.
const std::string kHumanoid = std::string(KORVA_CONTENT_TEST_TOOLS) + "/../../EndToEnd/Humanoid";

// Parsing runs with exceptions off: a missing or malformed file gives a discarded value instead of
// a throw, and the caller's is_object() test catches it.
json ReadJsonFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return json::parse(text.str(), nullptr, false);
}

// The prefab's hierarchy as game objects with their local positions (the only fields the avatar
// reads); the root is returned, the caller destroys it.
GameObject* MakeHierarchy(const json& prefab)
{
    GameObject* root = nullptr;
    // A stack of entries still to build, each with the transform it goes under; a null parent
    // marks the root. The entries point into the prefab's JSON, which must stay unchanged during
    // the walk.
    std::vector<std::pair<const json*, Transform*>> pending = {{&prefab, nullptr}};
    while (!pending.empty())
    {
        // Copied rather than bound by reference, because pop_back destroys the stack's element.
        const auto [entry, parent] = pending.back();
        pending.pop_back();
        GameObject& object = CreateGameObject(entry->value("name", ""), {"Transform"});
        Transform& transform = *object.GetTransformPtr();
        if (parent != nullptr)
            transform.SetParent(parent, 0);
        else
            root = &object;
        for (const json& component : entry->value("components", json::array()))
            if (component.value("class", "") == "Transform" && component.contains("fields") &&
                component["fields"].contains("m_LocalPosition"))
            {
                const json& p = component["fields"]["m_LocalPosition"];
                transform.SetLocalPosition(Vector3f(p[0].get<float>(), p[1].get<float>(), p[2].get<float>()));
            }
        // Reversed, so the children come off the stack (and join their parent) in their order.
        const auto children = entry->find("children");
        if (children != entry->end() && children->is_array())
            for (auto child = children->rbegin(); child != children->rend(); ++child)
                pending.push_back({&*child, &transform});
    }
    return root;
}

struct Expected
{
    // The keyword is not stored, so column 0 is the first number after it, and the test does not
    // compare that column. Avatar rows hold the parent in 1 and the ID in 2. Human rows hold the
    // parent in 1, the axes in 2, the ID in 3 and the skeleton index in 4. Bone rows hold the
    // skeleton index in 1.
    std::vector<std::vector<long long>> avatar, human, bones;
};

Expected RunReference()
{
    const ProcessRun run = RunProcess("/usr/bin/python3 '" + std::string(KORVA_CONTENT_TEST_TOOLS) + "/human_avatar_arrays.py' '" +
                                      kHumanoid + "/Prefabs/Figure.prefab' '" + kHumanoid + "/Avatars/Figure.asset'");
    // Not an ASSERT, which needs a function returning void. After a failed run the size checks in
    // the test stop it if rows are lacking.
    EXPECT_EQ(run.status, 0) << run.output;
    Expected expected;
    std::istringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream fields(line);
        std::string keyword;
        fields >> keyword;
        std::vector<long long> values;
        // Wide enough for an unsigned 32-bit ID, which could overflow an int while being read.
        long long v;
        // Stops at the end of the line or at the first text that is no integer: "bone 3 7" gives
        // {3, 7}.
        while (fields >> v)
            values.push_back(v);
        if (keyword == "avatarnode")
            expected.avatar.push_back(values);
        else if (keyword == "humannode")
            expected.human.push_back(values);
        else if (keyword == "bone")
            expected.bones.push_back(values);
    }
    return expected;
}
}

TEST(HumanAvatarImport, TheHumanoidFigureGetsTheArraysPythonDerivesFromItsDescription)
{
    ASSERT_TRUE(EnsureContentTestHost());
    const json prefab = ReadJsonFile(kHumanoid + "/Prefabs/Figure.prefab");
    const json asset = ReadJsonFile(kHumanoid + "/Avatars/Figure.asset");
    ASSERT_TRUE(prefab.is_object() && asset.is_object());
    const Expected expected = RunReference();
    // The figure maps all of its 54 bones; its Target and Skin are no avatar nodes.
    ASSERT_EQ(expected.avatar.size(), 55u);
    // One more than the 54 mapped bones, in line with the 54 axes expected further down.
    ASSERT_EQ(expected.human.size(), 55u);
    ASSERT_EQ(expected.bones.size(), std::size_t(kinetra::kHumanBoneCount));

    GameObject* root = MakeHierarchy(prefab);
    Avatar* avatar = NewResetObject<Avatar>();
    std::string error;
    // The is_object() check covers just the top level, so the asset file has to contain
    // import.human.
    ASSERT_TRUE(ImportAvatar(*avatar, *root, "", asset["import"]["human"], error)) << error;
    ASSERT_TRUE(avatar->IsHuman());
    const kinetra::AvatarConstant& constant = *avatar->GetAsset();

    const kinetra::Skeleton& skeleton = *constant.m_Skeleton;
    ASSERT_EQ(skeleton.m_Count, expected.avatar.size());
    for (std::uint32_t i = 0; i < skeleton.m_Count; ++i)
    {
        EXPECT_EQ(skeleton.m_Node[i].m_ParentId, expected.avatar[i][1]) << "avatar node " << i;
        // Nodes of the avatar's skeleton must carry no axes; those belong to the human skeleton
        // checked below.
        EXPECT_EQ(skeleton.m_Node[i].m_AxesId, -1) << "avatar node " << i;
        EXPECT_EQ(skeleton.m_ID[i], std::uint32_t(expected.avatar[i][2])) << "avatar node " << i;
    }

    const kinetra::Human& human = *constant.m_Human;
    const kinetra::Skeleton& humanSkeleton = *human.m_Skeleton;
    ASSERT_EQ(humanSkeleton.m_Count, expected.human.size());
    ASSERT_EQ(constant.m_HumanSkeletonIndexCount, expected.human.size());
    EXPECT_EQ(humanSkeleton.m_AxesCount, 54u);
    for (std::uint32_t i = 0; i < humanSkeleton.m_Count; ++i)
    {
        EXPECT_EQ(humanSkeleton.m_Node[i].m_ParentId, expected.human[i][1]) << "human node " << i;
        EXPECT_EQ(humanSkeleton.m_Node[i].m_AxesId, expected.human[i][2]) << "human node " << i;
        EXPECT_EQ(humanSkeleton.m_ID[i], std::uint32_t(expected.human[i][3])) << "human node " << i;
        // Links each human node to its index in the avatar's skeleton, so it is only meaningful
        // together with that skeleton's order.
        EXPECT_EQ(constant.m_HumanSkeletonIndexArray[i], expected.human[i][4]) << "human node " << i;
    }

    // The body bone index and the hands' finger indices, read through the avatar's one lookup.
    ASSERT_TRUE(human.m_HasLeftHand && human.m_HasRightHand);
    for (int bone = 0; bone < kinetra::kHumanBoneCount; ++bone)
        EXPECT_EQ(avatar->GetHumanBoneSkeletonIndex(bone), expected.bones[bone][1]) << kinetra::HumanBoneName(bone);
    // These three look at the stored arrays directly, beneath the lookup: the jaw in the body's
    // array, entry 0 of the left hand, and entry 14 of the right hand, which must match the last
    // bone of all. A shifted start of either finger range would show here.
    EXPECT_EQ(human.m_HumanBoneIndex[kinetra::kJaw], expected.bones[kinetra::kJaw][1]);
    EXPECT_EQ(human.m_LeftHand->m_HandBoneIndex[0], expected.bones[kinetra::kFirstLeftFingerBone][1]);
    EXPECT_EQ(human.m_RightHand->m_HandBoneIndex[14], expected.bones[kinetra::kHumanBoneCount - 1][1]);
    DestroyObjectImmediate(root);
    DestroyObjectImmediate(avatar);
}
