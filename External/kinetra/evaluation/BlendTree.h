/*
 * Declares the input, output and scratch buffers of blend tree evaluation, with create and destroy
 * functions that take the allocator. A caller fills the input's values, passes all three objects
 * to ComputeBlendTreeLeaves, then reads the leaves and the duration from the output.
 * CollectStateMotions in StateMachine.cpp follows that order once per motion set and frame, so the
 * same objects are reused and each evaluation has to replace the last result.
 */
#pragma once
// Blend trees: the current parameter values turned into weighted leaf clips with their
// reverse and mirror flags, cycle offsets and the tree's weighted duration.
#include <cstdint>

#include "External/kinetra/constants/ControllerConstant.h"
#include "External/kinetra/memory/Allocator.h"

namespace kinetra
{
struct BlendTreeInput
{
    ValueArray* m_BlendValueArray = nullptr;
};

// CollectStateMotions reads leaves from slot 0 and stops at the first m_ID of -1, so used leaves
// must be contiguous; one behind a gap would never be played.
struct BlendTreeLeaf
{
    float m_Weight = 0.0f;
    std::int32_t m_ID = -1;  // clip identifier, -1 marks a free slot
    bool m_Reverse = false;
    bool m_Mirror = false;
    float m_CycleOffset = 0.0f;
};
// The two bools and two padding bytes fill one word: 4 + 4 + 4 + 4 = 16. Moving m_Mirror behind
// m_CycleOffset would make it 20 and stop the build.
static_assert(sizeof(BlendTreeLeaf) == 16);

struct BlendTreeOutput
{
    BlendTreeLeaf* m_Leaves = nullptr;
    // Counts the slots of m_Leaves, not the leaves in use.
    std::uint32_t m_Capacity = 0;
    float m_Duration = 0.0f;
};

struct BlendTreeWorkspace
{
    std::uint32_t m_NodeCount = 0;
    float* m_NodeWeights = nullptr;
    float* m_ChildWeights = nullptr;
    std::int32_t* m_NeighbourIndices = nullptr;
    Vector2f* m_Relative = nullptr;
};

BlendTreeInput* CreateBlendTreeInput(const BlendTreeConstant& tree, memory::Allocator& allocator);
void DestroyBlendTreeInput(BlendTreeInput* input, memory::Allocator& allocator);
BlendTreeOutput* CreateBlendTreeOutput(std::uint32_t capacity, memory::Allocator& allocator);
void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::Allocator& allocator);
BlendTreeWorkspace* CreateBlendTreeWorkspace(const BlendTreeConstant& tree, memory::Allocator& allocator);
void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, memory::Allocator& allocator);

void ComputeBlendTreeLeaves(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                            BlendTreeWorkspace& workspace);
std::uint32_t PropagateBlendNodeWeights(const BlendTreeConstant& tree, const BlendTreeInput& input,
                                        BlendTreeOutput& output, BlendTreeWorkspace& workspace);
void ChildWeightsOfNode(const BlendTreeNodeConstant& node, BlendTreeWorkspace& workspace, float* childWeights, float x, float y);
float ThresholdWeight1D(const float* thresholds, std::uint32_t count, std::uint32_t i, float x);
void ChildWeights1D(const Blend1dDataConstant& data, float* childWeights, float x);
void ChildWeightsDirectional2D(const Blend2dDataConstant& data, float* childWeights, float x, float y);
float PolarPairInfluence(const Blend2dDataConstant& data, const Vector2f* relative, std::uint32_t i, std::uint32_t j, float x, float y);
void ChildWeightsPolar2D(const Blend2dDataConstant& data, float* childWeights, std::int32_t* neighbourIndices,
                         Vector2f* relative, float x, float y);
void ChildWeightsCartesian2D(const Blend2dDataConstant& data, float* childWeights, std::int32_t* neighbourIndices,
                             Vector2f* relative, float x, float y);
}
