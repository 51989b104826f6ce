/*
 * Reads a text fixture once per process into plain tables and rebuilds the figure it describes for
 * each test. A test constructs Figure, which creates a game object per fixture node and fills the
 * human description, may edit that description, and then calls Build. The accessors for the built
 * human and its axes read the avatar, so they come after Build. The node order of the fixture is
 * the shared index: nodes, locals and game objects line up by position.
 */
#pragma once
// The symmetric human figure of Tests/External/kinetra/fixtures/human_reference.txt (numpy) for
// the component tests: the file's nodes, and the figure as game objects with its description.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "External/kinetra/human/HumanModel.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/AvatarBuilder.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Scene/Transform.h"
#include "Tests/Runtime/Scripting/ScriptingTestEnvironment.h"

// The symmetric figure of Tests/External/kinetra/fixtures/human_reference.txt (numpy): nodes
// with parent, bone, global position and rotation and name; the human's axes and root.
struct FigureReference
{
    struct NodeLine
    {
        // Negative means none: no parent places the node directly under the stage, no bone leaves
        // it out of the human mapping.
        int parent, bone;
        float values[7];
        std::string name;
    };
    std::vector<NodeLine> nodes;
    // One entry per node in file order, seven floats each: position x, y, z, then rotation x, y,
    // z, w.
    std::vector<std::vector<float>> locals;
    std::map<int, std::vector<float>> axes;
    std::vector<float> root;
    FigureReference()
    {
        // If the file can't be opened the loop never runs and the tables stay empty; nothing fails
        // until Figure::Root() is asked for the first object.
        std::ifstream file(std::string(KORVA_TEST_FIXTURES) + "/../../External/kinetra/fixtures/human_reference.txt");
        std::string line;
        while (std::getline(file, line))
        {
            std::istringstream fields(line);
            std::string keyword;
            fields >> keyword;
            if (keyword == "node")
            {
                int index;
                NodeLine node;
                // The index is read only to step past it. Nodes are stored in the order of their
                // lines, so the file must list them by index, parents before children.
                fields >> index >> node.parent >> node.bone;
                for (float& v : node.values)
                    fields >> v;
                fields >> node.name;
                nodes.push_back(node);
                continue;
            }
            std::vector<float> values;
            float v;
            while (fields >> v)
                values.push_back(v);
            // The leading number of a local or axes line is an index and is cut off, so such a
            // line needs at least one number. A line "local 3" with seven more numbers appends
            // those seven; for axes the leading number becomes the map key.
            if (keyword == "local")
                locals.push_back(std::vector<float>(values.begin() + 1, values.end()));
            else if (keyword == "axes")
                axes[int(values[0])] = std::vector<float>(values.begin() + 1, values.end());
            else if (keyword == "root")
                root = values;
        }
    }
};

// The function-local static parses the file on the first call and hands every later caller the
// same read-only tables.
inline const FigureReference& Reference()
{
    static const FigureReference reference;
    return reference;
}

// The figure as game objects under a scene parent "Stage", with the local pose of the numpy file,
// and the description naming each bone's transform.
struct Figure
{
    GameObject* stage = CreateTestGameObject("Stage");
    std::vector<GameObject*> objects;
    HumanDescription description;
    Avatar* avatar = nullptr;

    // Bones listed in unmapped get no entry in m_Human, yet their objects and skeleton entries are
    // still made, so a test can leave a bone out without changing the hierarchy.
    explicit Figure(std::vector<int> unmapped = {})
    {
        const FigureReference& reference = Reference();
        for (std::size_t i = 0; i < reference.nodes.size(); ++i)
        {
            const auto& node = reference.nodes[i];
            GameObject* object = CreateTestGameObject(node.name.c_str());
            // Looks the parent up among the objects made so far, which is why a parent has to
            // precede its children.
            Transform* parent = node.parent >= 0 ? objects[node.parent]->GetTransformPtr() : stage->GetTransformPtr();
            // Parenting comes before the local pose, so the values written next are relative to
            // the final parent.
            object->GetTransformPtr()->SetParent(parent, 0);
            const std::vector<float>& local = reference.locals[i];
            object->GetTransformPtr()->SetLocalPosition(Vector3f(local[0], local[1], local[2]));
            object->GetTransformPtr()->SetLocalRotation(Quaternionf(local[3], local[4], local[5], local[6]));
            objects.push_back(object);
            bool skip = node.bone < 0;
            for (int bone : unmapped)
                skip = skip || bone == node.bone;
            if (!skip)
                description.m_Human.push_back({node.name, kinetra::HumanBoneName(node.bone), {}});
            description.m_Skeleton.push_back({node.name, Vector3f(local[0], local[1], local[2]),
                                               Quaternionf(local[3], local[4], local[5], local[6]),
                                               Vector3f(1, 1, 1), 0});
        }
        // The avatar starts with defaults only; Build fills it.
        avatar = static_cast<Avatar*>(Object::CreateInstanceOfClass(Avatar::kClassID, 0, kMemAnimation, kCreateObjectDefault));
        avatar->ResetToDefaults();
        avatar->SetName("Built");
    }
    ~Figure()
    {
        // If a test has moved the root out of the stage, destroying the stage no longer reaches
        // it, so it is destroyed by itself first.
        if (Root().GetTransformPtr()->GetParent() == nullptr)
            DestroyObjectImmediate(&Root());
        DestroyObjectImmediate(stage);
        DestroyObjectImmediate(avatar);
    }
    GameObject& Root()
    {
        EXPECT_FALSE(objects.empty()) << "no figure in the reference file";
        return objects.empty() ? *stage : *objects[0];
    }
    // Uses the description as it stands at the call, so edits must come before it. Returns the
    // text BuildAvatar left in error, which starts empty.
    std::string Build(int kind = AvatarBuilder::kHuman, std::uint32_t options = 0x10001)
    {
        std::string error;
        AvatarBuilder::BuildAvatar(error, *avatar, Root(), description, kind, options);
        return error;
    }
    // Returns null for a name that isn't mapped. The pointer leads into the description, so
    // changes through it reach the next Build; don't keep it while entries are added or removed.
    HumanBoneDescription* Bone(const char* humanName)
    {
        for (HumanBoneDescription& bone : description.m_Human)
            if (bone.m_HumanName == humanName)
                return &bone;
        return nullptr;
    }
    const kinetra::Human& Human() const { return *avatar->GetAsset()->m_Human; }
    // Needs a built avatar, a mapped bone and a node that has axes, as no index is checked. Finger
    // bones count from the start of their own hand: kFirstLeftFingerBone + 2 reads entry 2 of the
    // left hand's table.
    const kinetra::Axes& AxesOf(int bone) const
    {
        const kinetra::Human& human = Human();
        std::int32_t node = -1;
        if (bone <= kinetra::kLastBodyBone)
            node = human.m_HumanBoneIndex[bone];
        else if (bone < kinetra::kFirstRightFingerBone)
            node = human.m_LeftHand->m_HandBoneIndex[bone - kinetra::kFirstLeftFingerBone];
        else
            node = human.m_RightHand->m_HandBoneIndex[bone - kinetra::kFirstRightFingerBone];
        const kinetra::Skeleton& skeleton = *human.m_Skeleton;
        return skeleton.m_AxesArray[skeleton.m_Node[node].m_AxesId];
    }
};
