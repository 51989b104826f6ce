/*
 * Runs lists of behaviours through the fixed, update and late passes and compares the calls made,
 * written as text, with an expected trace. A scenario table drives it: each row builds a fresh
 * World, lets its arrange step hang actions on chosen behaviours and frames, then runs whole
 * frames. The behaviours and the test share one trace, which TakeTrace empties, so set-up and
 * tear-down drain it to keep rows apart. A second test follows one behaviour as its enabled flag
 * and its game object's active state change, and checks the bytes it writes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Scene/BehaviourManager.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Tests/Runtime/Scene/SceneTestSupport.h"

namespace
{
// One behaviour of a scenario, on a game object of its own.
struct BehaviourSpec
{
    // Names the game object, keys World's maps and appears in the trace, so it must be unique
    // within a scenario.
    const char* label;
    int executionOrder = 0;
    bool enabled = true;
    bool gameObjectActive = true;
    bool joinsFixed = false;
    bool joinsLate = false;
};

// Owns the game objects of one scenario and, through them, the behaviours. The callbacks set by
// During keep a pointer to the World, so it has to stay in place while frames run.
class World
{
public:
    explicit World(const std::vector<BehaviourSpec>& specs)
    {
        for (const BehaviourSpec& spec : specs)
        {
            GameObject* gameObject = NewGameObject(spec.label, spec.gameObjectActive);
            TestBehaviour* behaviour = NewTestComponent<TestBehaviour>(spec.label);
            // The order, the lists to join and the enabled flag are set before the behaviour is
            // attached, so that they already hold when it registers.
            behaviour->m_ExecutionOrder = spec.executionOrder;
            behaviour->m_JoinsFixed = spec.joinsFixed;
            behaviour->m_JoinsLate = spec.joinsLate;
            behaviour->SetEnabled(spec.enabled);
            gameObject->AddComponentInternal(behaviour);
            m_Behaviours[spec.label] = behaviour;
            m_GameObjects.push_back(gameObject);
        }
        // Drops whatever the set-up traced; the first frame's text then holds only calls from its
        // passes.
        TakeTrace();
    }
    ~World()
    {
        // Goes through the game objects because they remain listed even after Destroy has removed
        // a behaviour from the map.
        for (GameObject* gameObject : m_GameObjects)
            DestroyGameObjectHierarchy(gameObject);
        TakeTrace();
    }

    // Throws std::out_of_range for an unknown label, and for one whose behaviour was destroyed.
    TestBehaviour& operator[](const std::string& label) { return *m_Behaviours.at(label); }
    // Runs action in label's Update during the given frame (1-based).
    void During(const std::string& label, int frame, std::function<void(World&)> action)
    {
        // Actions add up per label, so one behaviour can act in several frames. Each call installs
        // the same callback again, which looks through the whole list.
        m_Actions[label].push_back({frame, std::move(action)});
        (*this)[label].m_OnUpdate = [this, label](TestBehaviour&) {
            // An action must not call During for its own label, since that would grow the list
            // being walked here.
            for (const auto& [actionFrame, run] : m_Actions[label])
            {
                if (actionFrame == m_Frame)
                    run(*this);
            }
        };
    }
    // Destroys label's behaviour (its game object stays).
    void Destroy(const std::string& label)
    {
        DestroyComponent(m_Behaviours.at(label));
        // Forgets the pointer, so a later lookup of this label throws instead of returning a
        // destroyed behaviour.
        m_Behaviours.erase(label);
    }
    GameObject& GameObjectOf(const std::string& label) { return (*this)[label].GetGameObject(); }

    // One frame's passes, as the player loop runs them; frames are separated by "|".
    std::string Run(int frames)
    {
        std::string trace;
        // The counter is a member because the callbacks set by During compare it with their own
        // frame number.
        for (m_Frame = 1; m_Frame <= frames; ++m_Frame)
        {
            GetFixedBehaviourManager().Update();
            GetBehaviourManager().Update();
            GetLateBehaviourManager().Update();
            // Two frames give, for example, "U:A U:B | U:B": the bar goes in front of every frame
            // but the first.
            trace += (m_Frame > 1 ? " | " : "") + TakeTrace();
        }
        return trace;
    }

private:
    std::map<std::string, TestBehaviour*> m_Behaviours;
    std::vector<GameObject*> m_GameObjects;
    std::map<std::string, std::vector<std::pair<int, std::function<void(World&)>>>> m_Actions;
    int m_Frame = 0;
};

struct Scenario
{
    const char* name;
    std::vector<BehaviourSpec> behaviours;
    // May be null when the scenario needs no action during its frames.
    std::function<void(World&)> arrange;
    int frames;
    const char* expected;
};
}

TEST(BehaviourManager, PassesFollowExecutionOrderAndChangesDuringAPass)
{
    EnsureSceneRuntime();
    const std::vector<BehaviourSpec> abc = {{"A"}, {"B"}, {"C"}};
    const Scenario scenarios[] = {
        {"execution orders -100, 0, 100 in that order, each in registration order",
         {{"A", 100}, {"B", -100}, {"C", 0}, {"D", 0}, {"E", -100}}, nullptr, 1, "U:B U:E U:C U:D U:A"},
        {"fixed, update and late lists",
         {{"A", 0, true, true, true, true}, {"B", 0, true, true, false, true}, {"C", -1, true, true, true, false}},
         nullptr, 1, "F:C F:A U:C U:A U:B L:A L:B"},
        {"disabling itself: not called in the next pass", abc,
         [](World& w) { w.During("A", 1, [](World& w) { w["A"].SetEnabled(false); }); }, 2, "U:A U:B U:C | U:B U:C"},
        {"disabling a later behaviour of the queue prevents its call", abc,
         [](World& w) { w.During("A", 1, [](World& w) { w["B"].SetEnabled(false); }); }, 2, "U:A U:C | U:A U:C"},
        {"disabling an earlier behaviour: it has run in this pass", abc,
         [](World& w) { w.During("C", 1, [](World& w) { w["A"].SetEnabled(false); }); }, 2, "U:A U:B U:C | U:B U:C"},
        {"enabled during a pass: from the next pass, after those registered before it",
         {{"A"}, {"B", 0, false}, {"C"}},
         [](World& w) { w.During("A", 1, [](World& w) { w["B"].SetEnabled(true); }); }, 2, "U:A U:C | U:A U:C U:B"},
        {"removing and re-adding itself: not called again in the pass", abc,
         [](World& w) {
             // A leaves and rejoins behind B and C while the pass is still on its way to them. It
             // is not called a second time in frame 1, and frame 2 shows its new place: B, C, A.
             w.During("A", 1, [](World& w) {
                 w["A"].SetEnabled(false);
                 w["A"].SetEnabled(true);
             });
         },
         2, "U:A U:B U:C | U:B U:C U:A"},
        {"a behaviour destroyed before its call", abc,
         [](World& w) { w.During("A", 1, [](World& w) { w.Destroy("B"); }); }, 2, "U:A U:C | U:A U:C"},
        {"a behaviour destroying itself", abc,
         [](World& w) { w.During("B", 1, [](World& w) { w.Destroy("B"); }); }, 2, "U:A U:B U:C | U:A U:C"},
        {"a queue created during the pass waits for the next pass",
         {{"A"}, {"B"}, {"D", 50, false}},
         [](World& w) { w.During("A", 1, [](World& w) { w["D"].SetEnabled(true); }); }, 2, "U:A U:B | U:A U:B U:D"},
        {"deactivated game object leaves; re-activated joins at the end of its pending list", abc,
         [](World& w) {
             // B leaves before its turn in frame 1. It returns during frame 2's pass, too late to
             // be called there, so it first runs again in frame 3, now behind C.
             w.During("A", 1, [](World& w) { w.GameObjectOf("B").Deactivate(kNormalDeactivate); });
             w.During("A", 2, [](World& w) { w.GameObjectOf("B").Activate(); });
         },
         3, "U:A U:C | U:A U:C | U:A U:C U:B"},
        {"enabling on an inactive game object joins only when it is activated",
         {{"A"}, {"B", 0, false, false}, {"C"}},
         [](World& w) {
             // The flag alone does not register B in frame 1. Activation in frame 2 does, and the
             // call follows in frame 3.
             w.During("A", 1, [](World& w) { w["B"].SetEnabled(true); });
             w.During("A", 2, [](World& w) { w.GameObjectOf("B").Activate(); });
         },
         3, "U:A U:C | U:A U:C | U:A U:C U:B"},
        {"enabling an enabled behaviour changes nothing", abc,
         [](World& w) { w.During("A", 1, [](World& w) { w["B"].SetEnabled(true); }); }, 2, "U:A U:B U:C | U:A U:B U:C"},
    };
    for (const Scenario& scenario : scenarios)
    {
        // Each row gets its own World, destroyed at the end of the iteration, so no behaviour
        // stays registered for the next row.
        World world(scenario.behaviours);
        if (scenario.arrange)
            scenario.arrange(world);
        EXPECT_EQ(world.Run(scenario.frames), scenario.expected) << scenario.name;
    }
}

// A behaviour is registered only while it is enabled and its game object is active; either change
// can complete or break the pair.
TEST(BehaviourManager, RegistrationFollowsEnabledAndActive)
{
    GameObject* gameObject = NewGameObject("Pinsetter", false);
    TestBehaviour* behaviour = AddTestComponent<TestBehaviour>(*gameObject, "A");
    EXPECT_FALSE(behaviour->IsAddedToManager());
    gameObject->Activate();
    EXPECT_TRUE(behaviour->IsAddedToManager());
    behaviour->SetEnabled(false);
    EXPECT_FALSE(behaviour->IsAddedToManager());
    EXPECT_FALSE(behaviour->GetEnabled());
    gameObject->Deactivate(kNormalDeactivate);
    // Enabled while the game object is inactive: the flag is kept, but registration waits for the
    // activation below.
    behaviour->SetEnabled(true);
    EXPECT_FALSE(behaviour->IsAddedToManager());
    gameObject->Activate();
    EXPECT_TRUE(behaviour->IsAddedToManager());

    // The enabled flag is persistent: one byte, then padding.
    DynamicArray<UInt8> written;
    WriteObjectToVector(*behaviour, written, 0);
    StreamBuilder expected;
    // The reference to the game object comes first, then 1 for the enabled flag, and three zero
    // bytes that fill its group of four.
    expected.Reference(gameObject->GetInstanceID()).Byte(1).Byte(0).Byte(0).Byte(0);
    EXPECT_EQ(std::vector<UInt8>(written.begin(), written.end()),
              std::vector<UInt8>(expected.Bytes().begin(), expected.Bytes().end()));
    DestroyGameObjectHierarchy(gameObject);
    TakeTrace();
}
