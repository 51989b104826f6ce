#pragma once
// Curve sampling of compiled clips. A clip keeps its curves either as a key stream (cubic
// segments ordered by time, read forward through a per-instance cache) or as dense frames of
// evenly spaced samples. Curve i of a clip writes float value i: streamed curves first, then
// dense ones. The clip arrays belong to the asset that holds the compiled clip; the library only
// reads them, so they are plain views here.
#include <cstdint>

#include "External/kinetra/memory/Allocator.h"
#include "External/kinetra/values/ValueArray.h"

namespace kinetra
{
struct StreamedClip
{
    std::uint32_t m_DataCount = 0;
    const std::uint32_t* m_Data = nullptr;
    std::uint32_t m_CurveCount = 0;
};

struct DenseClip
{
    std::int32_t m_FrameCount = 0;
    std::uint32_t m_CurveCount = 0;
    float m_SampleRate = 0.0f;
    float m_BeginTime = 0.0f;
    std::uint32_t m_SampleCount = 0;
    const float* m_SampleArray = nullptr;
};

// One curve's binding: m_ID the path identifier of the node it drives (0 the root), m_TypeID
// the value name of the attribute ("PositionX" and so on).
struct Clip
{
    StreamedClip m_StreamedClip;
    DenseClip m_DenseClip;
    std::uint32_t m_BindingCount = 0;
    const ValueConstant* m_Binding = nullptr;

    std::uint32_t GetCurveCount() const { return m_StreamedClip.m_CurveCount + m_DenseClip.m_CurveCount; }
};

// The segment a curve is on: its start time and four coefficients.
struct StreamedCacheKey
{
    float m_Time = 0.0f;
    float m_Coefficients[4] = {};
};
static_assert(sizeof(StreamedCacheKey) == 20);

struct StreamedClipCache
{
    StreamedCacheKey* m_Keys = nullptr;
    std::int32_t m_Count = 0;
    float m_Time = 0.0f;
    std::int32_t m_Offset = 0;
};

struct CurveBinding
{
    std::int32_t m_Node = -1;
    std::int32_t m_Channel = -1;
};

struct ClipMemory
{
    CurveBinding* m_CurveBindings = nullptr;
    StreamedClipCache m_Cache;
};

// Why a compiled clip cannot be sampled; kClipValid when it can.
enum ClipCheck : int
{
    kClipValid = 0,
    kClipStreamTruncated,
    kClipStreamKeyCount,
    kClipStreamCurveIndex,
    kClipStreamTimeOrder,
    kClipStreamFirstFrameIncomplete,
    kClipStreamWithoutData,
    kClipDenseSizes,
    kClipBindingCount,
    kClipFrameTime,
};
const char* DescribeClipCheck(ClipCheck check);
// The stream rules and the dense sizes, checked once before a clip is bound: the sampler itself
// trusts the data, and a clip may come from a file or a download.
ClipCheck CheckClip(const Clip& clip);

ClipMemory* CreateClipMemory(const Clip& clip, memory::Allocator& allocator);
void DestroyClipMemory(ClipMemory* clipMemory, memory::Allocator& allocator);

void SeekStreamedClip(const StreamedClip& clip, StreamedClipCache& cache, float time);
void SampleStreamedClip(const StreamedClip& clip, StreamedClipCache& cache, float time, float* out);
void DenseClipFrames(const DenseClip& clip, float time, std::int32_t& frame0, std::int32_t& frame1, float& fraction);
void SampleDenseClip(const DenseClip& clip, float time, float* out);
// Every curve at time into the float values of values (which has a slot per curve).
void SampleClip(const Clip& clip, float time, ClipMemory& clipMemory, ValueArray& values);
float SampleClipCurve(const Clip& clip, float time, ClipMemory& clipMemory, std::int32_t curveIndex);
}
