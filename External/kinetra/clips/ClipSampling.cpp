/*
 * Checks a clip's data and samples its curves at a given time. Streamed curves are cubic segments,
 * read from a word stream into a cache that holds one key per curve; dense curves are interpolated
 * between evenly spaced frames and follow the streamed ones in the output. Sampling does not test
 * the stream's curve indices or the size of the sample array again, so it depends on the rules
 * CheckClip enforces. The cache lives in ClipMemory from call to call, so moving forward in time
 * reads only the frames newly passed.
 */
#include "External/kinetra/clips/ClipSampling.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace kinetra
{
namespace
{
// A frame is its time and key count, then its keys; a key is a curve index and four coefficients.
// Three keys make a frame of 2 + 3 * 5 = 17 words.
constexpr std::uint32_t kFrameHeaderWords = 2;
constexpr std::uint32_t kKeyWords = 5;

float WordAsFloat(std::uint32_t word)
{
    float value;
    std::memcpy(&value, &word, sizeof(value));
    return value;
}

float EvaluateKey(const StreamedCacheKey& key, float time)
{
    // A cubic in the time since the key, highest power first: coefficients 0, 0, 2, 5 at 0.5 past
    // the key give 2 * 0.5 + 5 = 6.
    const float d = time - key.m_Time;
    return ((key.m_Coefficients[0] * d + key.m_Coefficients[1]) * d + key.m_Coefficients[2]) * d + key.m_Coefficients[3];
}
}

const char* DescribeClipCheck(ClipCheck check)
{
    switch (check)
    {
    case kClipValid: return "valid";
    case kClipStreamTruncated: return "the key stream ends inside a frame";
    case kClipStreamKeyCount: return "a frame of the key stream has no keys";
    case kClipStreamCurveIndex: return "a key names a curve the clip does not have";
    case kClipStreamTimeOrder: return "the frames of the key stream are not in time order";
    case kClipStreamFirstFrameIncomplete: return "the first frame of the key stream lacks a key for some curve";
    case kClipStreamWithoutData: return "streamed curves without a key stream";
    case kClipDenseSizes: return "the dense samples do not fill their frames";
    case kClipBindingCount: return "the binding does not name every curve once";
    case kClipFrameTime: return "a frame time is not finite";
    }
    return "unknown";
}

ClipCheck CheckClip(const Clip& clip)
{
    const StreamedClip& streamed = clip.m_StreamedClip;
    if (streamed.m_DataCount != 0)
    {
        if (streamed.m_Data == nullptr)
            return kClipStreamTruncated;
        std::uint32_t offset = 0;
        bool first = true;
        float previousTime = -std::numeric_limits<float>::infinity();
        while (offset < streamed.m_DataCount)
        {
            if (streamed.m_DataCount - offset < kFrameHeaderWords)
                return kClipStreamTruncated;
            const float time = WordAsFloat(streamed.m_Data[offset]);
            const std::int32_t keyCount = static_cast<std::int32_t>(streamed.m_Data[offset + 1]);
            if (!std::isfinite(time))
                return kClipFrameTime;
            // The count was converted to signed, so one above the int range is negative and is
            // refused here too.
            if (keyCount < 1)
                return kClipStreamKeyCount;
            // Dividing the words left avoids the overflow that keyCount * 5 could have. Of 12
            // words, 10 follow the header and hold two keys, so a count of 3 is refused.
            if ((streamed.m_DataCount - offset - kFrameHeaderWords) / kKeyWords < static_cast<std::uint32_t>(keyCount))
                return kClipStreamTruncated;
            // Equal times are accepted; where both frames have a key for a curve, the later one
            // replaces the earlier in the cache.
            if (time < previousTime)
                return kClipStreamTimeOrder;
            // The first frame fills the cache: it needs every curve, each once.
            std::uint32_t firstFrameCurves = 0;
            for (std::int32_t j = 0; j < keyCount; ++j)
            {
                const std::uint32_t curve = streamed.m_Data[offset + kFrameHeaderWords + kKeyWords * j];
                if (curve >= streamed.m_CurveCount)
                    return kClipStreamCurveIndex;
                if (first)
                {
                    // A repeated curve is refused, so with every index in range the count below
                    // equals the curve count only when each curve appears once.
                    for (std::int32_t other = 0; other < j; ++other)
                        if (streamed.m_Data[offset + kFrameHeaderWords + kKeyWords * other] == curve)
                            return kClipStreamFirstFrameIncomplete;
                    ++firstFrameCurves;
                }
            }
            if (first && firstFrameCurves != streamed.m_CurveCount)
                return kClipStreamFirstFrameIncomplete;
            first = false;
            previousTime = time;
            offset += kFrameHeaderWords + kKeyWords * static_cast<std::uint32_t>(keyCount);
        }
    }
    else if (streamed.m_CurveCount != 0)
        return kClipStreamWithoutData;

    const DenseClip& dense = clip.m_DenseClip;
    if (dense.m_CurveCount != 0)
    {
        if (dense.m_FrameCount < 1 || dense.m_SampleArray == nullptr || !std::isfinite(dense.m_SampleRate) ||
            !std::isfinite(dense.m_BeginTime))
            return kClipDenseSizes;
        // Computed in 64 bits, because the product of two 32-bit counts can exceed 32 bits.
        const std::uint64_t needed = static_cast<std::uint64_t>(dense.m_FrameCount) * dense.m_CurveCount;
        if (needed > dense.m_SampleCount)
            return kClipDenseSizes;
    }
    if (clip.m_BindingCount != clip.GetCurveCount())
        return kClipBindingCount;
    return kClipValid;
}

ClipMemory* CreateClipMemory(const Clip& clip, memory::Allocator& allocator)
{
    ClipMemory* clipMemory = memory::Construct<ClipMemory>(allocator, 8);
    if (clipMemory == nullptr)
        return nullptr;
    clipMemory->m_CurveBindings = memory::AllocateArray<CurveBinding>(allocator, clip.GetCurveCount(), 4);
    clipMemory->m_Cache.m_Keys = memory::AllocateArray<StreamedCacheKey>(allocator, clip.m_StreamedClip.m_CurveCount, 4);
    clipMemory->m_Cache.m_Count = static_cast<std::int32_t>(clip.m_StreamedClip.m_CurveCount);
    // Lies before every finite time, so the first seek reads from the start of the stream.
    clipMemory->m_Cache.m_Time = -std::numeric_limits<float>::infinity();
    clipMemory->m_Cache.m_Offset = 0;
    return clipMemory;
}

void DestroyClipMemory(ClipMemory* clipMemory, memory::Allocator& allocator)
{
    if (clipMemory == nullptr)
        return;
    // The arrays go first, because their pointers are read from the block freed last.
    memory::Free(allocator, clipMemory->m_Cache.m_Keys);
    memory::Free(allocator, clipMemory->m_CurveBindings);
    memory::Free(allocator, clipMemory);
}

void SeekStreamedClip(const StreamedClip& clip, StreamedClipCache& cache, float time)
{
    // Repeated calls for one time, such as SampleClipCurve for several curves, read the stream
    // only once.
    if (cache.m_Time == time)
        return;
    // Not at or before the time (an earlier time, or a cache or time that is not a number): the
    // stream is read again, so one bad time leaves no later segments behind.
    if (!(cache.m_Time <= time))
    {
        // The keys stay as they are; the first frame has a key for every curve and replaces them
        // all once it lies before the time.
        cache.m_Time = -std::numeric_limits<float>::infinity();
        cache.m_Offset = 0;
    }
    // The cache keeps the offset in bytes while the loop counts words: after one frame of 17
    // words, 68 is stored.
    std::uint32_t offset = static_cast<std::uint32_t>(cache.m_Offset) / 4;
    while (offset + kFrameHeaderWords <= clip.m_DataCount)
    {
        const float frameTime = WordAsFloat(clip.m_Data[offset]);
        // A frame at exactly the time is left for a later call: with frames at 0, 1 and 2 and time
        // 1, only frame 0 is applied, and its segment is evaluated up to its end.
        if (!(frameTime < time))
            break;
        const std::uint32_t keyCount = clip.m_Data[offset + 1];
        const std::uint32_t* key = clip.m_Data + offset + kFrameHeaderWords;
        for (std::uint32_t j = 0; j < keyCount; ++j, key += kKeyWords)
        {
            StreamedCacheKey& entry = cache.m_Keys[key[0]];
            entry.m_Time = frameTime;
            for (int c = 0; c < 4; ++c)
                entry.m_Coefficients[c] = WordAsFloat(key[1 + c]);
        }
        offset += kFrameHeaderWords + kKeyWords * keyCount;
    }
    cache.m_Time = time;
    cache.m_Offset = static_cast<std::int32_t>(offset * 4);
}

void SampleStreamedClip(const StreamedClip& clip, StreamedClipCache& cache, float time, float* out)
{
    SeekStreamedClip(clip, cache, time);
    for (std::uint32_t i = 0; i < clip.m_CurveCount; ++i)
        out[i] = EvaluateKey(cache.m_Keys[i], time);
}

void DenseClipFrames(const DenseClip& clip, float time, std::int32_t& frame0, std::int32_t& frame1, float& fraction)
{
    const float s = (time - clip.m_BeginTime) * clip.m_SampleRate;
    float whole = 0.0f;
    // modf cuts towards zero and splits off the rest: 2.25 gives frame 2 and fraction 0.25.
    fraction = std::modf(s, &whole);
    const std::int32_t last = clip.m_FrameCount > 0 ? clip.m_FrameCount - 1 : 0;
    // Clamped in float first: a time far outside the clip does not overflow the conversion.
    const float lowest = -1.0f;
    const float highest = static_cast<float>(last) + 1.0f;
    // A time that is not a number holds frame 0 (its conversion to an integer is undefined).
    const std::int32_t i = static_cast<std::int32_t>(!(whole >= lowest) ? lowest : (whole > highest ? highest : whole));
    // Past the end both indices become the last frame, so the fraction no longer matters: with 10
    // frames, s = 12.3 is limited to 10 and gives frames 9 and 9. At s = -1.5, i is -1 and both
    // indices are 0.
    frame0 = i < 0 ? 0 : (i > last ? last : i);
    frame1 = i + 1 < 0 ? 0 : (i + 1 > last ? last : i + 1);
}

void SampleDenseClip(const DenseClip& clip, float time, float* out)
{
    if (clip.m_CurveCount == 0)
        return;
    std::int32_t frame0 = 0, frame1 = 0;
    float fraction = 0.0f;
    DenseClipFrames(clip, time, frame0, frame1, fraction);
    // Samples are stored frame by frame: with 3 curves, frame 2 starts at sample 6.
    const float* a = clip.m_SampleArray + static_cast<std::size_t>(frame0) * clip.m_CurveCount;
    const float* b = clip.m_SampleArray + static_cast<std::size_t>(frame1) * clip.m_CurveCount;
    for (std::uint32_t i = 0; i < clip.m_CurveCount; ++i)
        out[i] = a[i] + (b[i] - a[i]) * fraction;
}

void SampleClip(const Clip& clip, float time, ClipMemory& clipMemory, ValueArray& values)
{
    float* out = values.m_FloatValues.GetOrNull();
    // An output array that is missing or too short is left untouched.
    if (out == nullptr || values.m_FloatCount < clip.GetCurveCount())
        return;
    if (clip.m_StreamedClip.m_DataCount != 0)
        SampleStreamedClip(clip.m_StreamedClip, clipMemory.m_Cache, time, out);
    // Without a stream nothing is written before this point, which leaves no gap because CheckClip
    // refuses streamed curves that have no stream.
    SampleDenseClip(clip.m_DenseClip, time, out + clip.m_StreamedClip.m_CurveCount);
}

float SampleClipCurve(const Clip& clip, float time, ClipMemory& clipMemory, std::int32_t curveIndex)
{
    const std::uint32_t streamedCount = clip.m_StreamedClip.m_CurveCount;
    if (curveIndex < 0 || static_cast<std::uint32_t>(curveIndex) >= clip.GetCurveCount())
        return 0.0f;
    if (static_cast<std::uint32_t>(curveIndex) < streamedCount)
    {
        if (clip.m_StreamedClip.m_DataCount == 0)
            return 0.0f;
        // Moves the same cache SampleClip uses, so asking for an earlier time makes it read the
        // stream from the start again.
        SeekStreamedClip(clip.m_StreamedClip, clipMemory.m_Cache, time);
        return EvaluateKey(clipMemory.m_Cache.m_Keys[curveIndex], time);
    }
    const DenseClip& dense = clip.m_DenseClip;
    // Dense curves are numbered after the streamed ones: with 4 streamed curves, curve 6 is dense
    // curve 2.
    const std::uint32_t i = static_cast<std::uint32_t>(curveIndex) - streamedCount;
    std::int32_t frame0 = 0, frame1 = 0;
    float fraction = 0.0f;
    DenseClipFrames(dense, time, frame0, frame1, fraction);
    const float a = dense.m_SampleArray[static_cast<std::size_t>(frame0) * dense.m_CurveCount + i];
    const float b = dense.m_SampleArray[static_cast<std::size_t>(frame1) * dense.m_CurveCount + i];
    return a + (b - a) * fraction;
}
}
