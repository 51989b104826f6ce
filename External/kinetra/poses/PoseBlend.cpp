/*
 * Blends and composes single transforms, and applies the same arithmetic node by node to skeleton
 * poses. A weighted blend starts from a zero rotation and unit scale, folds in one input at a time
 * while adding up the weights, and ends with CompleteRotation, which makes the rotation unit
 * length again. Two further functions convert between local and global transforms along one parent
 * chain, leaving the other nodes untouched.
 */
#include "External/kinetra/poses/PoseBlend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace kinetra
{
using math::float4;
using math::xform;

xform InterpolateXform(const xform& a, const xform& b, float w)
{
    xform r;
    r.t = a.t + (b.t - a.t) * w;
    const float d = math::Dot(a.q, b.q);
    // q and -q are the same rotation, so b is flipped onto a's side; otherwise the blend could
    // take the long way round or cancel out.
    const float k = std::signbit(d) ? -1.0f : 1.0f;
    r.q = math::QuatNormalize(a.q + (b.q * k - a.q) * w);
    for (int i = 0; i < 4; ++i)
    {
        // Scales blend geometrically: 1 and 4 at w 0.5 give 2, not 2.5. Since pow(0, 0) is 1, a
        // zero scale on the side with no weight does not affect the result.
        const float magnitude = std::pow(std::fabs(a.s[i]), 1.0f - w) * std::pow(std::fabs(b.s[i]), w);
        const float sign = w > 0.5f ? math::SignOf(b.s[i]) : math::SignOf(a.s[i]);
        r.s[i] = sign * magnitude;
    }
    return r;
}

xform ComposeWeightedXform(const xform& a, const xform& b, float w)
{
    const float4 tb = b.t * w;
    // Only the vector part is weighted, which scales the tangent of the half angle: a 90 degree
    // turn at w 0.5 becomes about 53 degrees, not 45.
    const float4 qb = math::QuatNormalize(float4{w * b.q.x, w * b.q.y, w * b.q.z, b.q.w});
    float4 sb;
    for (int i = 0; i < 4; ++i)
        sb[i] = math::SignOf(b.s[i]) * std::pow(std::fabs(b.s[i]), w);
    xform r;
    r.t = a.t + math::QuatRotate(a.q, a.s * tb);
    r.q = math::QuatNormalize(math::QuatMul(a.q, qb));
    r.s = a.s * sb;
    return r;
}

// One input folded into the running blend.
void FoldXform(xform& accumulator, float& totalWeight, const xform& input, float w)
{
    accumulator.t = accumulator.t + input.t * w;
    // The input is added on the side of the running sum, so equal rotations of opposite sign do
    // not cancel. The first input meets a zero sum and is added as it is.
    if (math::Dot(accumulator.q, input.q) < 0.0f)
        accumulator.q = accumulator.q + input.q * (-w);
    else
        accumulator.q = accumulator.q + input.q * w;
    // Scales of 4 and 9 at weight 0.5 each multiply to 2 * 3 = 6.
    for (int i = 0; i < 4; ++i)
        accumulator.s[i] *= math::SignOf(input.s[i]) * std::pow(std::fabs(input.s[i]), w);
    totalWeight += w;
}

float4 CompleteRotation(const float4& a, float totalWeight)
{
    // The weight missing up to 1 is filled with the identity: one 90 degree rotation folded at
    // weight 0.5 comes out as 45 degrees. Above a total of 1 nothing is added.
    return math::QuatNormalize(a + float4{0.0f, 0.0f, 0.0f, std::clamp(1.0f - totalWeight, 0.0f, 1.0f)});
}

xform BlendXforms(const xform* inputs, const float* weights, std::uint32_t count)
{
    xform r;
    r.q = float4{};
    float total = 0.0f;
    for (std::uint32_t k = 0; k < count; ++k)
        FoldXform(r, total, inputs[k], weights[k]);
    r.q = CompleteRotation(r.q, total);
    return r;
}

void CopySkeletonPose(const SkeletonPose& source, SkeletonPose& destination)
{
    const std::uint32_t count = std::min(source.m_Count, destination.m_Count);
    // Destination nodes past the shorter count keep their values.
    if (count != 0)
        std::memcpy(static_cast<void*>(destination.m_X.Get()), source.m_X.Get(), sizeof(xform) * count);
}

void GlobalPoseAlongChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, std::int32_t node,
                          std::int32_t stop)
{
    // The chain from node up to stop or a root, then computed downwards (no recursion: the
    // depth is the skeleton's).
    std::int32_t shortChain[64];
    std::vector<std::int32_t> longChain;
    std::int32_t* chain = shortChain;
    std::size_t length = 0;
    std::int32_t i = node;
    for (;;)
    {
        if (chain == shortChain && length == 64)
        {
            longChain.assign(shortChain, shortChain + 64);
            // From the 65th node on, chain is null and marks that the vector holds the list;
            // length goes on counting for both.
            chain = nullptr;
        }
        if (chain == shortChain)
            shortChain[length] = i;
        else
            longChain.push_back(i);
        ++length;
        const std::int32_t parent = skeleton.m_Node[i].m_ParentId;
        if (i == stop || parent == -1)
            break;
        i = parent;
    }
    const std::int32_t* nodes = chain == shortChain ? shortChain : longChain.data();
    // Runs from the topmost node down, because each product needs its parent's finished global
    // transform. If stop has a parent, that parent's entry in global must already be valid.
    for (std::size_t k = length; k-- > 0;)
    {
        const std::int32_t j = nodes[k];
        const std::int32_t parent = skeleton.m_Node[j].m_ParentId;
        global.m_X[j] = parent == -1 ? local.m_X[j] : math::Mul(global.m_X[parent], local.m_X[j]);
    }
}

void LocalPoseAlongChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, std::int32_t node,
                         std::int32_t stop)
{
    std::int32_t i = node;
    for (;;)
    {
        const std::int32_t parent = skeleton.m_Node[i].m_ParentId;
        if (parent == -1)
        {
            local.m_X[i] = global.m_X[i];
            return;
        }
        // Only global transforms are read, so walking upwards needs no stored chain. A node is
        // written before its parent, so both poses may even share storage.
        local.m_X[i] = math::InvMul(global.m_X[parent], global.m_X[i]);
        if (i == stop)
            return;
        i = parent;
    }
}

void SubtractSkeletonPose(SkeletonPose& output, const SkeletonPose& pose, const SkeletonPose& reference)
{
    // Unlike the human pose difference, this one includes scale: 3 against a reference of 2 gives
    // 1.5. Both inputs need at least output.m_Count nodes.
    for (std::uint32_t i = 0; i < output.m_Count; ++i)
        output.m_X[i] = math::InvMul(reference.m_X[i], pose.m_X[i]);
}

void BlendSkeletonPoses(SkeletonPose& output, const SkeletonPose* const* inputs, const float* weights, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < output.m_Count; ++i)
    {
        xform r;
        r.q = float4{};
        float total = 0.0f;
        for (std::uint32_t k = 0; k < count; ++k)
        {
            const xform& input = inputs[k]->m_X[i];
            const float w = weights[k];
            r.t = r.t + input.t * w;
            r.q = math::Dot(r.q, input.q) < 0.0f ? r.q + input.q * (-w) : r.q + input.q * w;
            // The magnitude is the product of the powers; each component's sign is the latest input's.
            for (int c = 0; c < 4; ++c)
            {
                const float sign = math::SignOf(input.s[c]);
                // Scales of -1 and then 1 at weight 0.5 each give 1 here, while FoldXform
                // multiplies the signs and gives -1, so the two are not interchangeable.
                r.s[c] = std::fabs(r.s[c] * sign * std::pow(std::fabs(input.s[c]), w)) * sign;
            }
            total += w;
        }
        r.q = CompleteRotation(r.q, total);
        // Stored only after this node has been read from all inputs, so output may be one of them.
        output.m_X[i] = r;
    }
}
}
