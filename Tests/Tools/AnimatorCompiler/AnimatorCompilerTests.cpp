/*
 * Compiles JSON animator graphs, reads the resulting bytes back as a controller constant and steps
 * the state machines built from it. Compiled takes one graph down that whole path, and the tests
 * then set parameters through it, step it and look at the machines' memory and output.
 * CompileError is the opposite path, for graphs the compiler must refuse.
 */
#include <gtest/gtest.h>

#include "External/kinetra/constants/ControllerStream.h"
#include "External/kinetra/evaluation/StateMachine.h"
#include "External/kinetra/memory/ChainedAllocator.h"
#include "Tests/External/kinetra/KinetraTestSupport.h"
#include "tools/AnimatorCompiler/AnimatorCompiler.h"

namespace
{
using nlohmann::json;
using namespace kinetra;

// Two layers: a walk machine (Idle to Move on Speed, back on a low Speed, any state to Idle on
// Jump) and a one-state machine.
const char* const kWalkGraph = R"({
  "parameters": [ {"name": "Speed", "type": "float"}, {"name": "Jump", "type": "bool"},
                  {"name": "Lives", "type": "int", "default": 3} ],
  "clips": [ {"name": "Still", "duration": 0.5}, {"name": "Bob", "duration": 1} ],
  "layers": [ {"name": "Base", "stateMachine": 0}, {"name": "Upper", "stateMachine": 1, "weight": 0.5, "blending": "additive"} ],
  "stateMachines": [
    { "defaultState": "Idle",
      "states": [
        { "name": "Idle", "loop": true, "motion": {"clip": "Still"},
          "transitions": [ {"to": "Move", "duration": 0.2, "conditions": [ {"mode": "greater", "parameter": "Speed", "threshold": 0.1} ]} ] },
        { "name": "Move", "loop": true,
          "motion": {"blend1d": {"parameter": "Speed", "children": [ {"threshold": 0, "motion": {"clip": "Still"}},
                                                                     {"threshold": 1, "motion": {"clip": "Bob"}} ]}},
          "transitions": [ {"to": "Idle", "duration": 0.1, "conditions": [ {"mode": "less", "parameter": "Speed", "threshold": 0.1} ]} ] } ],
      "anyStateTransitions": [ {"to": "Idle", "conditions": [ {"mode": "if", "parameter": "Jump"} ]} ] },
    { "states": [ {"name": "Wave", "loop": true, "motion": {"clip": "Bob"}} ] } ]
})";

// One graph compiled, read back and ready to step. When the compiler or the reader refuses, the
// constructor returns early and constant, memory and workspace stay null, so a test has to check
// ok or constant before it calls Float, Step or Machine.
struct Compiled
{
    explicit Compiled(const json& graph)
    {
        ok = CompileAnimatorController(graph, result, error);
        if (!ok)
            return;
        MemoryByteReader reader(result.constant.data(), result.constant.size());
        std::string readError;
        constant = ReadControllerConstant(reader, *chain, readError);
        EXPECT_NE(constant, nullptr) << readError;
        if (constant == nullptr)
            return;
        // Memory and workspace take their layout from the constant, so they can be made only once
        // it has been read. They come from heap, apart from the constant's own blocks.
        memory = CreateControllerMemory(*constant, heap);
        workspace = CreateControllerWorkspace(*constant, heap);
    }
    ~Compiled()
    {
        // The destructor's body runs before the members are destroyed, so heap is still there to
        // take both back. The constant needs no call of its own: it lies in the blocks of chain.
        DestroyControllerWorkspace(workspace, heap);
        DestroyControllerMemory(memory, heap);
    }
    // These accessors return references into the controller's live values, so what a test writes
    // is what the next Step reads. The accessor has to match the parameter's type in the graph,
    // because the slot is a position within the array of that type.
    float& Float(const char* name) { return memory->m_Values->m_FloatValues[Slot(name)]; }
    bool& Bool(const char* name) { return memory->m_Values->m_BoolValues[Slot(name)]; }
    std::int32_t& Int(const char* name) { return memory->m_Values->m_IntValues[Slot(name)]; }
    // Goes from the name to its hashed ID, from the ID to an entry of the value array, and from
    // there to m_Index, the position among values of the same type.
    std::uint32_t Slot(const char* name)
    {
        const std::int32_t i = FindValueIndex(constant->m_Values.Get(), ValueIDFromName(name));
        EXPECT_GE(i, 0) << name;
        // An unknown name has already failed the expectation; entry 0 then stands in, so that the
        // array is not read at -1.
        return constant->m_Values->m_ValueArray[i < 0 ? 0 : i].m_Index;
    }
    void Step(float deltaTime) { UpdateStateMachines(*constant, *memory, *workspace, deltaTime, false, 0.0f); }
    StateMachineMemory& Machine(int i) { return *memory->m_StateMachineMemory[i]; }

    CompiledController result;
    std::string error;
    bool ok = false;
    // Declared before chain so that it outlives it: members are destroyed in reverse order, and
    // chain hands its blocks back to this allocator when it goes.
    test::CountingAllocator blocks;
    // Reserved at the size the compiler measured: the whole constant fits the first block.
    std::unique_ptr<memory::ChainedAllocator> chain{std::make_unique<memory::ChainedAllocator>(4096, blocks)};
    test::CountingAllocator heap;
    ControllerConstant* constant = nullptr;
    ControllerMemory* memory = nullptr;
    ControllerWorkspace* workspace = nullptr;
};

// For graphs that must be refused. The text still has to be well-formed JSON, since json::parse
// would throw before the compiler saw it. A refusal must also leave no constant bytes in the
// result.
std::string CompileError(const std::string& text)
{
    CompiledController result;
    std::string error;
    EXPECT_FALSE(CompileAnimatorController(json::parse(text), result, error)) << text;
    EXPECT_TRUE(result.constant.empty());
    return error;
}

TEST(AnimatorCompiler, AGraphCompilesToAConstantThatReadsAndWritesBackAsCompiled)
{
    Compiled walk(json::parse(kWalkGraph));
    ASSERT_TRUE(walk.ok) << walk.error;
    // ok tells only that the compiler accepted the graph. The reader may still have refused the
    // bytes, so the constant is checked on its own before it is used.
    ASSERT_NE(walk.constant, nullptr);
    EXPECT_EQ(walk.result.layerCount, 2u);
    EXPECT_EQ(walk.result.parameterCount, 3u);
    EXPECT_EQ(walk.constant->m_LayerCount, 2u);
    EXPECT_EQ(walk.constant->m_StateMachineCount, 2u);
    // A clip for each leaf of each state, in the order of the states: Idle's, Move's two, Wave's.
    EXPECT_EQ(walk.result.clips, (std::vector<std::string>{"Still", "Still", "Bob", "Bob"}));
    // Names by their CRC-32 (Python's zlib.crc32).
    EXPECT_EQ(walk.result.names.at(0xcee7d1f2u), "Speed");
    EXPECT_EQ(walk.result.names.at(0x4f0c9846u), "Move");
    // Compiler, reader and writer must agree on the layout: the constant that was read is written
    // again and has to give the compiler's bytes.
    test::VectorByteWriter writer;
    WriteControllerConstant(writer, walk.constant);
    EXPECT_EQ(writer.data, walk.result.constant);
    // The layers' settings.
    EXPECT_FLOAT_EQ(walk.constant->m_HumanLayerArray[0]->m_DefaultWeight, 1.0f);
    // Base gives no weight and gets 1, while Upper's 0.5 comes from the graph, where "additive" is
    // stored as mode 1.
    EXPECT_FLOAT_EQ(walk.constant->m_HumanLayerArray[1]->m_DefaultWeight, 0.5f);
    EXPECT_EQ(walk.constant->m_HumanLayerArray[1]->m_LayerBlendingMode, 1u);
    // No step has run yet, so this 3 is the graph's default, put in place when the memory was
    // created.
    EXPECT_EQ(walk.Int("Lives"), 3);
}

// Bit n of a body mask: 0 the root, 1 + m body muscle m, 53 to 56 the goals, 57 and 58 the fingers.
TEST(AnimatorCompiler, ALayersBodyMaskAndIKPassAreItsOwn)
{
    json graph = json::parse(kWalkGraph);
    // Only the second layer is given a mask and an IK setting, so the first one shows the
    // defaults.
    graph["layers"][1]["bodyMask"] = {"Root", "Spine Front-Back", "Right Hand In-Out", "LeftHandGoal", "RightFingers"};
    graph["layers"][1]["ikPass"] = false;
    Compiled walk(graph);
    ASSERT_TRUE(walk.ok) << walk.error;
    ASSERT_NE(walk.constant, nullptr);
    const HumanLayerConstant& base = *walk.constant->m_HumanLayerArray[0];
    const HumanLayerConstant& upper = *walk.constant->m_HumanLayerArray[1];
    EXPECT_EQ(base.m_BodyMask.word0, 0xFFFFFFFFu) << "all of the human unless given";
    // 27 bits of the second word, which with the 32 of the first make bits 0 to 58.
    EXPECT_EQ(base.m_BodyMask.word1, 0x07FFFFFFu);
    EXPECT_TRUE(base.m_IKPass);
    // Bit 0 is "Root" and bit 1 is body muscle 0, "Spine Front-Back".
    EXPECT_EQ(upper.m_BodyMask.word0, 0x3u);
    // Bits from 32 on lie in the second word, hence the subtraction. "Right Hand In-Out" is muscle
    // 51 and so bit 1 + 51 = 52; the left hand's goal is 55 and the right fingers are 58.
    EXPECT_EQ(upper.m_BodyMask.word1, (1u << (52 - 32)) | (1u << (55 - 32)) | (1u << (58 - 32)));
    EXPECT_FALSE(upper.m_IKPass);

    // A mask names single muscles such as "Spine Front-Back", so the bare bone name is refused,
    // and the message gives the layer's index.
    graph["layers"][1]["bodyMask"] = {"Spine"};
    CompiledController result;
    std::string error;
    EXPECT_FALSE(CompileAnimatorController(graph, result, error));
    EXPECT_EQ(error, "layer 1: \"Spine\" is no human part of a body mask");
}

TEST(AnimatorCompiler, TheMeasuredSizeHoldsTheConstantInOneBlock)
{
    CompiledController result;
    std::string error;
    ASSERT_TRUE(CompileAnimatorController(json::parse(kWalkGraph), result, error)) << error;
    ASSERT_GT(result.controllerSize, 0u);
    test::CountingAllocator blocks;
    {
        memory::ChainedAllocator chain(4096, blocks);
        // Takes the measured size up front. Were the measure too small, reading would need a
        // further block and the allocation count would pass 1.
        chain.Reserve(result.controllerSize);
        MemoryByteReader reader(result.constant.data(), result.constant.size());
        ASSERT_NE(ReadControllerConstant(reader, chain, error), nullptr) << error;
        EXPECT_EQ(blocks.allocations, 1);
    }
    // Checked outside the scope, once the chain is destroyed and has given its block back.
    EXPECT_TRUE(blocks.live.empty());
}

TEST(AnimatorCompiler, TheCompiledMachineTakesItsTransitions)
{
    Compiled walk(json::parse(kWalkGraph));
    ASSERT_NE(walk.constant, nullptr) << walk.error;
    // Speed is still 0, which is not greater than 0.1, so this step must leave the first machine
    // in Idle.
    walk.Step(0.1f);
    EXPECT_EQ(walk.Machine(0).m_CurrentStateIndex, 0u);  // Idle, the default
    EXPECT_FALSE(walk.Machine(0).m_InTransition);
    EXPECT_EQ(walk.Machine(1).m_CurrentStateIndex, 0u);  // Wave
    // Motion indices count each machine's own leaves (Idle 0, Move 1 and 2; Wave 0 again): the
    // animator finds a layer's clips in that layer's table by them.
    EXPECT_EQ(walk.workspace->m_StateMachineOutput[1]->m_Current.m_MotionOutputs[0].m_MotionIndex[0], 0);
    // This list runs over the machines in turn: Wave's clip is entry 3 here although its motion
    // index is 0, because the first machine's three leaves come before it.
    EXPECT_EQ(walk.result.clips, (std::vector<std::string>{"Still", "Still", "Bob", "Bob"}));

    walk.Float("Speed") = 0.5f;
    walk.Step(0.05f);
    EXPECT_TRUE(walk.Machine(0).m_InTransition);
    EXPECT_EQ(walk.Machine(0).m_NextStateIndex, 1u);  // to Move
    EXPECT_FLOAT_EQ(walk.Machine(0).m_TransitionDuration, 0.2f);
    // The limit of 40 steps, two seconds in all, ends the loop if the transition never finishes;
    // the expectation after it then fails instead of the test hanging.
    for (int i = 0; i < 40 && walk.Machine(0).m_InTransition; ++i)
        walk.Step(0.05f);
    EXPECT_FALSE(walk.Machine(0).m_InTransition);
    EXPECT_EQ(walk.Machine(0).m_CurrentStateIndex, 1u);
    // Move's tree at Speed 0.5: Still and Bob by halves.
    walk.Step(0.05f);
    // The step just before began outside a transition, so m_Current holds Move's own blend. With
    // thresholds 0 and 1, Speed 0.5 gives Bob (0.5 - 0) / (1 - 0) = 0.5 and Still the rest.
    const MotionOutput& motion = walk.workspace->m_StateMachineOutput[0]->m_Current.m_MotionOutputs[0];
    ASSERT_EQ(motion.m_ClipCount, 2u);
    EXPECT_FLOAT_EQ(motion.m_Weight[0], 0.5f);
    EXPECT_FLOAT_EQ(motion.m_Weight[1], 0.5f);

    // Jump: the any-state transition back to Idle.
    walk.Bool("Jump") = true;
    // Speed stays at 0.5, so Move's own way back, which needs less than 0.1, cannot fire. A
    // transition seen here comes from Jump.
    walk.Step(0.05f);
    EXPECT_TRUE(walk.Machine(0).m_InTransition);
    EXPECT_EQ(walk.Machine(0).m_NextStateIndex, 0u);
}

TEST(AnimatorCompiler, GraphsAtFaultAreRefusedWithTheirReason)
{
    EXPECT_NE(CompileError("[]").find("an animator graph is a JSON object"), std::string::npos);
    // A bool parameter, one clip and a layer on machine 0, all valid. The cases below add just the
    // "stateMachines", so the fault lies there.
    const std::string base = R"("parameters": [{"name": "On", "type": "bool"}], "clips": [{"name": "A", "duration": 1}],
                                "layers": [{"stateMachine": 0}], )";
    EXPECT_NE(CompileError("{" + base + R"("stateMachines": [{"states": [{"name": "S", "motion": {"clip": "Nope"}}]}]})")
                  .find("no clip \"Nope\""),
              std::string::npos);
    EXPECT_NE(CompileError("{" + base +
                           R"("stateMachines": [{"states": [{"name": "S", "motion": {"clip": "A"}, "transitions": [{"to": "T"}]}]}]})")
                  .find("no state \"T\""),
              std::string::npos);
    EXPECT_NE(CompileError("{" + base + R"("stateMachines": [{"states": [{"name": "S", "motion": {"blend1d":
                             {"parameter": "On", "children": [{"threshold": 0, "motion": {"clip": "A"}}]}}}]}]})")
                  .find("a blend parameter is a float"),
              std::string::npos);
    EXPECT_NE(CompileError("{" + base + R"("stateMachines": [{"states": [{"name": "S", "speed": "fast", "motion": {"clip": "A"}}]}]})")
                  .find("a value of the wrong kind"),
              std::string::npos);
    EXPECT_NE(CompileError("{" + base + R"("stateMachines": [{"states": [{"name": "S", "motion": {"blend1d": {"parameter": "On"}}}]}]})")
                  .find("a blend needs its \"children\""),
              std::string::npos);
    // With an empty list the layer's index 0 points at no machine, so it is the layer that gets
    // refused.
    EXPECT_NE(CompileError("{" + base + R"("stateMachines": []})").find("\"stateMachine\" is the index of a state machine"),
              std::string::npos);
    EXPECT_NE(CompileError("{" + base + R"("stateMachines": [{"states": [{"name": "S"}, {"name": "S"}]}]})")
                  .find("every state needs a name of its own"),
              std::string::npos);
}
}
