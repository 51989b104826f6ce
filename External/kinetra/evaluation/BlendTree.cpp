/*
 * Turns a blend tree and its parameter values into a list of weighted clips and a blended
 * duration. Callers create an input, an output and a workspace, then call ComputeBlendTreeLeaves,
 * which resets the output and lets PropagateBlendNodeWeights push weight from the root down to the
 * clips. At each node with children, ChildWeightsOfNode picks the 1D, directional, polar or
 * Cartesian rule that shares the weight out. The workspace holds scratch arrays with one entry per
 * node, so evaluation itself allocates nothing. The code expects a tree that passed validation,
 * with children placed after their parents and tables sized to the children.
 */
#include "External/kinetra/evaluation/BlendTree.h"

#include <algorithm>
#include <cmath>

namespace kinetra
{
namespace
{
bool AtOrigin(float x, float y)
{
    return x == 0.0f && y == 0.0f;
}

// The ID is first looked up in the tree's parameter table, and the entry found there names a slot
// among the float values. An unknown ID, missing values or a slot past the floats reads as 0.
float ReadBlendValue(const BlendTreeConstant& tree, const BlendTreeInput& input, std::uint32_t id)
{
    const ValueArrayConstant* events = tree.m_BlendEventArrayConstant.GetOrNull();
    const std::int32_t position = FindValueIndex(events, id);
    if (position < 0 || input.m_BlendValueArray == nullptr)
        return 0.0f;
    const std::uint32_t slot = events->m_ValueArray[position].m_Index;
    const ValueArray& values = *input.m_BlendValueArray;
    return slot < values.m_FloatCount ? values.m_FloatValues[slot] : 0.0f;
}
}

// The value array is built from the tree's own parameter table, so the slots that ReadBlendValue
// looks up match this input. It belongs to the input and is released with it.
BlendTreeInput* CreateBlendTreeInput(const BlendTreeConstant& tree, memory::Allocator& allocator)
{
    BlendTreeInput* input = memory::Construct<BlendTreeInput>(allocator, 4);
    if (input != nullptr)
        input->m_BlendValueArray = CreateValueArray(tree.m_BlendEventArrayConstant.GetOrNull(), allocator);
    return input;
}

void DestroyBlendTreeInput(BlendTreeInput* input, memory::Allocator& allocator)
{
    if (input == nullptr)
        return;
    // The input holds the only pointer used here to its values, so they are released before the
    // input itself.
    DestroyValueArray(input->m_BlendValueArray, allocator);
    allocator.Deallocate(input);
}

BlendTreeOutput* CreateBlendTreeOutput(std::uint32_t capacity, memory::Allocator& allocator)
{
    BlendTreeOutput* output = memory::Construct<BlendTreeOutput>(allocator, 4);
    if (output != nullptr)
    {
        output->m_Leaves = memory::AllocateArray<BlendTreeLeaf>(allocator, capacity, 4);
        // Writes to the leaves are bounded by m_Capacity alone, so it has to be 0 when the array
        // could not be allocated.
        output->m_Capacity = output->m_Leaves != nullptr ? capacity : 0;
    }
    return output;
}

void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    memory::Free(allocator, output->m_Leaves);
    allocator.Deallocate(output);
}

BlendTreeWorkspace* CreateBlendTreeWorkspace(const BlendTreeConstant& tree, memory::Allocator& allocator)
{
    BlendTreeWorkspace* workspace = memory::Construct<BlendTreeWorkspace>(allocator, 4);
    if (workspace == nullptr)
        return nullptr;
    const std::uint32_t n = tree.m_NodeCount;
    workspace->m_NodeCount = n;
    workspace->m_NodeWeights = memory::AllocateArray<float>(allocator, n, 4);
    workspace->m_ChildWeights = memory::AllocateArray<float>(allocator, n, 4);
    workspace->m_NeighbourIndices = memory::AllocateArray<std::int32_t>(allocator, n, 4);
    workspace->m_Relative = memory::AllocateArray<Vector2f>(allocator, n, 4);
    // The four arrays are usable only together. If one is missing the node count becomes 0, and
    // evaluation then treats the tree as empty; the arrays that were allocated stay linked for
    // DestroyBlendTreeWorkspace to free.
    if (n != 0 && (workspace->m_NodeWeights == nullptr || workspace->m_ChildWeights == nullptr ||
                   workspace->m_NeighbourIndices == nullptr || workspace->m_Relative == nullptr))
        workspace->m_NodeCount = 0;
    return workspace;
}

void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    memory::Free(allocator, workspace->m_Relative);
    memory::Free(allocator, workspace->m_NeighbourIndices);
    memory::Free(allocator, workspace->m_ChildWeights);
    memory::Free(allocator, workspace->m_NodeWeights);
    allocator.Deallocate(workspace);
}

void ComputeBlendTreeLeaves(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                            BlendTreeWorkspace& workspace)
{
    // An ID of -1 marks an unused leaf. Only the ID is reset, so the other fields of an unused
    // leaf may be left from an earlier evaluation.
    for (std::uint32_t i = 0; i < output.m_Capacity; ++i)
        output.m_Leaves[i].m_ID = -1;
    // The duration has to start at 0 because PropagateBlendNodeWeights adds to it.
    output.m_Duration = 0.0f;
    if (tree.m_NodeCount != 0 && PropagateBlendNodeWeights(tree, input, output, workspace) != 0)
        return;
    // Without a single weighted clip the duration is 1 instead of 0, so there is a usable length
    // even for an empty tree.
    output.m_Duration = 1.0f;
}

// Makes one forward pass: a node's weight is final when the pass reaches it because its parent has
// a lower index. Weights multiply on the way down, so a child with 0.5 under a node with 0.75 gets
// 0.375. Returns the number of leaves written.
std::uint32_t PropagateBlendNodeWeights(const BlendTreeConstant& tree, const BlendTreeInput& input,
                                        BlendTreeOutput& output, BlendTreeWorkspace& workspace)
{
    // The smaller count keeps all scratch accesses in bounds when the workspace holds fewer nodes
    // than the tree.
    const std::uint32_t n = std::min(tree.m_NodeCount, workspace.m_NodeCount);
    if (n == 0)
        return 0;
    std::fill(workspace.m_NodeWeights, workspace.m_NodeWeights + n, 0.0f);
    workspace.m_NodeWeights[0] = 1.0f;
    std::uint32_t leafCount = 0;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        const BlendTreeNodeConstant& node = RecordAt(tree.m_NodeArray, i);
        const float weight = workspace.m_NodeWeights[i];
        if (node.m_ClipID != kNoClipID && weight > 0.0f)
        {
            // When the output is full, further clips are dropped along with their share of the
            // duration.
            if (leafCount < output.m_Capacity)
            {
                BlendTreeLeaf& leaf = output.m_Leaves[leafCount++];
                leaf.m_Weight = weight;
                leaf.m_ID = static_cast<std::int32_t>(node.m_ClipID);
                // A negative duration means the clip plays in reverse. Its length still counts as
                // positive below: durations 2 and -1 with weights 0.25 and 0.75 give 0.5 + 0.75 =
                // 1.25.
                leaf.m_Reverse = node.m_Duration < 0.0f;
                leaf.m_CycleOffset = node.m_CycleOffset;
                leaf.m_Mirror = node.m_Mirror;
                output.m_Duration += std::fabs(node.m_Duration) * weight;
            }
        }
        else if (node.m_ChildCount != 0)
        {
            const float x = ReadBlendValue(tree, input, node.m_BlendEventID);
            const float y = node.m_BlendType != kBlend1D ? ReadBlendValue(tree, input, node.m_BlendEventYID) : 0.0f;
            // Child indices were checked (ascending, after their parent): the scratch holds them all.
            std::fill(workspace.m_ChildWeights, workspace.m_ChildWeights + node.m_ChildCount, 0.0f);
            ChildWeightsOfNode(node, workspace, workspace.m_ChildWeights, x, y);
            for (std::uint32_t c = 0; c < node.m_ChildCount; ++c)
            {
                const std::uint32_t child = node.m_ChildIndices[c];
                if (child < n)
                    workspace.m_NodeWeights[child] = workspace.m_ChildWeights[c] * weight;
            }
        }
    }
    return leafCount;
}

// Only the two freeform rules need the workspace. The caller clears childWeights beforehand, as
// some paths here write nothing.
void ChildWeightsOfNode(const BlendTreeNodeConstant& node, BlendTreeWorkspace& workspace, float* childWeights, float x, float y)
{
    switch (node.m_BlendType)
    {
    case kBlend1D:
        if (!node.m_Blend1dData.IsNull())
            ChildWeights1D(*node.m_Blend1dData, childWeights, x);
        break;
    case kBlendSimpleDirectional2D:
        if (!node.m_Blend2dData.IsNull())
            ChildWeightsDirectional2D(*node.m_Blend2dData, childWeights, x, y);
        break;
    case kBlendFreeformDirectional2D:
        if (!node.m_Blend2dData.IsNull())
            ChildWeightsPolar2D(*node.m_Blend2dData, childWeights, workspace.m_NeighbourIndices, workspace.m_Relative, x, y);
        break;
    case kBlendFreeformCartesian2D:
        if (!node.m_Blend2dData.IsNull())
            ChildWeightsCartesian2D(*node.m_Blend2dData, childWeights, workspace.m_NeighbourIndices, workspace.m_Relative, x, y);
        break;
    default:
        break;
    }
}

// Weight of child i on a line of ascending thresholds, with x already clamped to their range. For
// thresholds 0, 1, 3 and x = 2, child 0 gets 0 as threshold 1 is below x, child 1 gets (2 - 3) /
// (1 - 3) = 0.5 and child 2 gets (2 - 1) / (3 - 1) = 0.5.
float ThresholdWeight1D(const float* t, std::uint32_t n, std::uint32_t i, float x)
{
    if (t[i] > x)
    {
        if (i == 0)
            return 1.0f;
        if (t[i - 1] > x)
            return 0.0f;
        // Here t[i - 1] <= x < t[i], so the divisor is positive.
        return (x - t[i - 1]) / (t[i] - t[i - 1]);
    }
    if (i == n - 1)
        return 1.0f;
    if (t[i + 1] < x)
        return 0.0f;
    // Two equal thresholds at x: the next child's own rule gives it the whole weight.
    if (t[i] == t[i + 1])
        return 0.0f;
    return (x - t[i + 1]) / (t[i] - t[i + 1]);
}

void ChildWeights1D(const Blend1dDataConstant& data, float* childWeights, float x)
{
    const std::uint32_t n = data.m_ChildCount;
    if (n == 0)
        return;
    const float* t = data.m_ChildThresholdArray.Get();
    // Clamping gives the end child the whole weight for an input beyond it, instead of
    // extrapolating.
    x = std::max(x, t[0]);
    x = std::min(x, t[n - 1]);
    for (std::uint32_t i = 0; i < n; ++i)
        childWeights[i] = ThresholdWeight1D(t, n, i, x);
}

// Finds the nearest child direction on each side of the input and writes the input as a mix of
// those two positions, with the remainder going to a child at the origin.
void ChildWeightsDirectional2D(const Blend2dDataConstant& data, float* childWeights, float x, float y)
{
    const std::uint32_t n = data.m_ChildPositionCount;
    if (childWeights == nullptr || n == 0)
        return;
    std::fill(childWeights, childWeights + n, 0.0f);
    if (n == 1)
    {
        childWeights[0] = 1.0f;
        return;
    }
    const Vector2f* c = data.m_ChildPositionArray.Get();
    // An input at the origin has no direction to compare, so it is settled here: the first child
    // at the origin takes everything, or all children share equally.
    if (AtOrigin(x, y))
    {
        for (std::uint32_t i = 0; i < n; ++i)
            if (AtOrigin(c[i].x, c[i].y))
            {
                childWeights[i] = 1.0f;
                return;
            }
        for (std::uint32_t i = 0; i < n; ++i)
            childWeights[i] = 1.0f / static_cast<float>(n);
        return;
    }
    std::int32_t centre = -1;
    std::int32_t sideA = -1;
    std::int32_t sideB = -1;
    float bestA = -100000.0f;
    float bestB = -100000.0f;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        if (AtOrigin(c[i].x, c[i].y))
        {
            if (centre != -1)
                return;  // two centre children: all weights stay 0
            centre = static_cast<std::int32_t>(i);
            continue;
        }
        const float length = std::sqrt(c[i].x * c[i].x + c[i].y * c[i].y);
        const float ux = c[i].x / length;
        const float uy = c[i].y / length;
        const float cross = ux * y - uy * x;
        const float dot = ux * x + uy * y;
        // The sign of the cross product tells on which side of the child's direction the input
        // lies. Within a side, the largest dot product belongs to the smallest angle, as the child
        // directions have unit length.
        if (cross <= 0.0f)
        {
            if (dot > bestA)
            {
                bestA = dot;
                sideA = static_cast<std::int32_t>(i);
            }
        }
        else if (dot > bestB)
        {
            bestB = dot;
            sideB = static_cast<std::int32_t>(i);
        }
    }
    float centreWeight = 1.0f;
    const float det = sideA != -1 && sideB != -1 ? c[sideA].y * c[sideB].x - c[sideA].x * c[sideB].y : 0.0f;
    // Two winners on one line through the origin (a tree of only forward and back, an input to
    // the side) span no triangle with the centre: the centre takes the weight instead of NaN.
    if (det != 0.0f)
    {
        const Vector2f& a = c[sideA];
        const Vector2f& b = c[sideB];
        // Solves input = wA * a + wB * b. With a = (0, 1), b = (1, 0) and input (0.5, 0.25), det
        // is 1, wA is 0.25, wB is 0.5 and the centre keeps 0.25.
        float wA = (b.x * y - b.y * x) / det;
        float wB = (a.y * x - a.x * y) / det;
        centreWeight = 1.0f - wA - wB;
        if (centreWeight < 0.0f)
        {
            // The input lies beyond the line between the two children, so their weights are scaled
            // to sum to 1. Input (1, 1) with the same two children goes from 1 and 1 to 0.5 each.
            const float sum = wA + wB;
            wA /= sum;
            wB /= sum;
            centreWeight = 0.0f;
        }
        else if (centreWeight > 1.0f)
        {
            wA = wB = 0.0f;
            centreWeight = 1.0f;
        }
        childWeights[sideA] = wA;
        childWeights[sideB] = wB;
    }
    if (centre != -1)
        childWeights[centre] = centreWeight;
    else
        for (std::uint32_t i = 0; i < n; ++i)
            childWeights[i] += centreWeight / static_cast<float>(n);
}

// Measures how far the input has moved from child i along the pair vector towards j, in angle and
// scaled magnitude. The result is 1 with no movement along that vector and 0 once the projection
// covers it in full.
float PolarPairInfluence(const Blend2dDataConstant& data, const Vector2f* relative, std::uint32_t i, std::uint32_t j, float x, float y)
{
    const std::uint32_t n = data.m_ChildPositionCount;
    const std::uint32_t k = n * j + i;
    const Vector2f v = data.m_ChildPairVectorArray[k];
    const float m = data.m_ChildPairAvgMagInvArray[k];
    const Vector2f* c = data.m_ChildPositionArray.Get();
    float ux = relative[i].x;
    const float uy = relative[i].y * m;
    float vx = v.x;
    // A child at the origin has no angle of its own, so the other child's angle to the input
    // replaces the stored one.
    if (AtOrigin(c[i].x, c[i].y))
        vx = relative[j].x;
    else if (AtOrigin(c[j].x, c[j].y))
        vx = relative[i].x;
    else if (v.x == 0.0f || AtOrigin(x, y))
        ux = v.x;
    return 1.0f - (ux * vx + uy * v.y) / (vx * vx + v.y * v.y);
}

void ChildWeightsPolar2D(const Blend2dDataConstant& data, float* childWeights, std::int32_t* neighbourIndices,
                         Vector2f* relative, float x, float y)
{
    const std::uint32_t n = data.m_ChildPositionCount;
    if (n == 0)
        return;
    const Vector2f* c = data.m_ChildPositionArray.Get();
    const float* magnitude = data.m_ChildMagnitudeArray.Get();
    const float length = std::sqrt(x * x + y * y);
    // All offsets are filled in before any influence is computed, since PolarPairInfluence also
    // reads the neighbour's entry.
    for (std::uint32_t i = 0; i < n; ++i)
    {
        if (AtOrigin(x, y) || AtOrigin(c[i].x, c[i].y))
            relative[i] = Vector2f{0.0f, length - magnitude[i]};
        else
        {
            const float childLength = std::sqrt(c[i].x * c[i].x + c[i].y * c[i].y);
            // Rounding can push the quotient slightly past 1 or -1, where acos returns NaN, hence
            // the clamp. acos gives no direction, so the cross product below supplies the sign.
            float angle = std::acos(std::clamp((c[i].x * x + c[i].y * y) / (childLength * length), -1.0f, 1.0f));
            if (c[i].x * y - c[i].y * x < 0.0f)
                angle = -angle;
            relative[i] = Vector2f{angle, length - magnitude[i]};
        }
    }
    const float kMinusInversePi = -1.0f / 3.14159265358979323846f;
    float sum = 0.0f;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        // The starting bound falls with the angle to the child: 1 straight ahead, 0.5 at a right
        // angle, 0 directly opposite. The neighbours can only lower it.
        float bound = 1.0f + std::fabs(relative[i].x) * kMinusInversePi;
        const MotionNeighborList& neighbours = data.m_ChildNeighborListArray[i];
        for (std::uint32_t k = 0; k < neighbours.m_Count; ++k)
        {
            const float h = PolarPairInfluence(data, relative, i, neighbours.m_NeighborArray[k], x, y);
            if (h <= 0.0f)
            {
                bound = 0.0f;
                break;
            }
            bound = std::min(bound, h);
        }
        childWeights[i] = bound;
        sum += bound;
    }
    // The bounds don't sum to 1 by themselves. If all are 0 there is nothing to scale, so the
    // children share equally.
    if (sum > 0.0f)
        for (std::uint32_t i = 0; i < n; ++i)
            childWeights[i] *= 1.0f / sum;
    else
        for (std::uint32_t i = 0; i < n; ++i)
            childWeights[i] = 1.0f / static_cast<float>(n);
}

// Same scheme as the polar rule, with plain x and y offsets and no limit by angle: each child
// keeps its smallest influence over its neighbours, then the weights are scaled to sum to 1.
void ChildWeightsCartesian2D(const Blend2dDataConstant& data, float* childWeights, std::int32_t* neighbourIndices,
                             Vector2f* relative, float x, float y)
{
    const std::uint32_t n = data.m_ChildPositionCount;
    if (n == 0)
        return;
    const Vector2f* c = data.m_ChildPositionArray.Get();
    for (std::uint32_t i = 0; i < n; ++i)
        relative[i] = Vector2f{x - c[i].x, y - c[i].y};
    float sum = 0.0f;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        float bound = 1.0f;
        const MotionNeighborList& neighbours = data.m_ChildNeighborListArray[i];
        for (std::uint32_t k = 0; k < neighbours.m_Count; ++k)
        {
            // Row is the neighbour and column is child i, the same layout as in
            // PolarPairInfluence. Swapping them would pick the entry of the opposite pair.
            const std::uint32_t pair = n * neighbours.m_NeighborArray[k] + i;
            const Vector2f v = data.m_ChildPairVectorArray[pair];
            // With a pair vector of (2, 0), a stored factor of 0.25 and an offset of (0.5, 0), the
            // influence is 1 - 1 * 0.25 = 0.75.
            const float h = 1.0f - (relative[i].x * v.x + relative[i].y * v.y) * data.m_ChildPairAvgMagInvArray[pair];
            // Once one neighbour rules the child out, the others cannot raise its weight again, so
            // the loop ends.
            if (h < 0.0f)
            {
                bound = 0.0f;
                break;
            }
            bound = std::min(bound, h);
        }
        childWeights[i] = bound;
        sum += bound;
    }
    // Every weight at 0 (an input far outside every band) has no direction: equal weights.
    if (!(sum > 0.0f))
    {
        for (std::uint32_t i = 0; i < n; ++i)
            childWeights[i] = 1.0f / static_cast<float>(n);
        return;
    }
    for (std::uint32_t i = 0; i < n; ++i)
        childWeights[i] *= 1.0f / sum;
}
}
