/*
 * Stores gradient keys in quantised form, evaluates them with integer blends and bakes them into a
 * table. The setters quantise, sort and then repair the counts, which leaves at least two keys of
 * each kind in ascending time order. Evaluate relies on that: it searches the colour times and the
 * alpha times separately and joins the two results. OptimizedGradient::Build merges both time
 * lists and calls Evaluate at each distinct time.
 */
#include "Runtime/Math/Gradient.h"

#include <string>
#include <utility>

#include "Runtime/Utilities/Log.h"

namespace
{
const std::uint16_t kMaxTime = 65535;

inline std::uint16_t QuantizeTime(float time)
{
    return static_cast<std::uint16_t>(QuantizeUnitFloat(time, 65535.0f));
}

// Stable in-place sort of count keys by their times (a gnome sort: neighbours swap only when the
// earlier time is strictly greater). swapKeys exchanges whatever travels with the times.
template<class Time, class SwapKeys>
void SortByTime(Time* times, int count, SwapKeys swapKeys)
{
    int i = 0;
    while (i + 1 < count)
    {
        // After a swap the index steps back, because the smaller time may also precede its new
        // left neighbour. Times 5, 3, 1 become 3, 5, 1, then 3, 1, 5, then 1, 3, 5.
        if (times[i] > times[i + 1])
        {
            std::swap(times[i], times[i + 1]);
            swapKeys(i, i + 1);
            if (i > 0)
                --i;
            else
                ++i;
        }
        else
            ++i;
    }
}

// Finds the keys around time. weight is 0..256 from the earlier key to the later one. Times of a
// corrupt stream need not be sorted: the unsigned arithmetic then gives a meaningless but
// bounded result.
bool FindInterval(const std::uint16_t* times, int count, std::uint32_t time, int& later, std::uint32_t& weight)
{
    if (count < 2)
        return false;
    std::uint32_t clamped = time;
    if (clamped < times[0])
        clamped = times[0];
    if (clamped > times[count - 1])
        clamped = times[count - 1];
    for (int i = 1; i < count; ++i)
    {
        // The first interval whose end reaches the time wins. With times 0, 100, 100, 200, time
        // 100 gives key 1 at weight 256 and time 101 already blends from key 2, so two keys at one
        // time form a hard step.
        if (clamped <= times[i])
        {
            const std::uint32_t start = times[i - 1];
            // Two equal times would otherwise divide by zero.
            const std::uint32_t span = times[i] == start ? 1u : times[i] - start;
            // For sorted times the product is at most 65535 x 65536, which still fits 32 bits.
            // Between times 0 and 65535, time 32768 gives 32768 after the division and weight 128;
            // time 65535 gives 256, which yields the later key exactly.
            weight = (((clamped - start) * 65536u) / span) >> 8;
            later = i;
            return true;
        }
    }
    return false;
}

inline std::uint8_t BlendByte(std::uint8_t from, std::uint8_t to, std::uint32_t weight)
{
    // The difference must be signed, since a channel may fall. The shift rounds down: from 255 to
    // 0 at weight 128 it gives -128, so 127.
    const std::int64_t delta = static_cast<std::int64_t>(to) - from;
    return static_cast<std::uint8_t>((from + ((delta * weight) >> 8)) & 255);
}

void ReportTooManyKeys(const char* kind, int count)
{
    ErrorString(std::string("Gradient has ") + std::to_string(count) + " " + kind + " keys, more than the " +
                std::to_string(static_cast<int>(GradientNEW::kMaxNumKeys)) + " supported; the first " +
                std::to_string(static_cast<int>(GradientNEW::kMaxNumKeys)) + " are used");
}
}

void GradientNEW::SetDefaults()
{
    for (int i = 0; i < kMaxNumKeys; ++i)
    {
        m_Keys[i] = i < 2 ? ColorRGBA32(255, 255, 255, 255) : ColorRGBA32(0, 0, 0, 0);
        m_ColorTimes[i] = 0;
        m_AlphaTimes[i] = 0;
    }
    m_ColorTimes[1] = kMaxTime;
    m_AlphaTimes[1] = kMaxTime;
    m_NumColorKeys = 2;
    m_NumAlphaKeys = 2;
}

void GradientNEW::SetColorKeys(const GradientColorKey* keys, int count)
{
    const int used = count < 0 ? 0 : (count > kMaxNumKeys ? kMaxNumKeys : count);
    for (int i = 0; i < used; ++i)
    {
        m_Keys[i].r = NormalizedFloatToByte(keys[i].color.r);
        m_Keys[i].g = NormalizedFloatToByte(keys[i].color.g);
        m_Keys[i].b = NormalizedFloatToByte(keys[i].color.b);
        m_ColorTimes[i] = QuantizeTime(keys[i].time);
    }
    m_NumColorKeys = static_cast<std::uint8_t>(used);
    // Only red, green and blue move with the colour times; the alpha byte in the same slot belongs
    // to an alpha key with its own time.
    SortByTime(m_ColorTimes, used, [this](int a, int b) {
        std::swap(m_Keys[a].r, m_Keys[b].r);
        std::swap(m_Keys[a].g, m_Keys[b].g);
        std::swap(m_Keys[a].b, m_Keys[b].b);
    });
    // Runs last because it overwrites the times of slots 0 and 1 when fewer than two keys came in.
    // With a count of 0, slot 0 still holds its previous colour, which then fills the range.
    RepairColorKeyCount();
}

void GradientNEW::SetAlphaKeys(const GradientAlphaKey* keys, int count)
{
    const int used = count < 0 ? 0 : (count > kMaxNumKeys ? kMaxNumKeys : count);
    for (int i = 0; i < used; ++i)
    {
        m_Keys[i].a = NormalizedFloatToByte(keys[i].alpha);
        m_AlphaTimes[i] = QuantizeTime(keys[i].time);
    }
    m_NumAlphaKeys = static_cast<std::uint8_t>(used);
    SortByTime(m_AlphaTimes, used, [this](int a, int b) { std::swap(m_Keys[a].a, m_Keys[b].a); });
    RepairAlphaKeyCount();
}

void GradientNEW::SetKeys(const GradientColorKey* colorKeys, int colorCount, const GradientAlphaKey* alphaKeys,
                          int alphaCount)
{
    SetColorKeys(colorKeys, colorCount);
    SetAlphaKeys(alphaKeys, alphaCount);
}

void GradientNEW::RepairColorKeyCount()
{
    if (m_NumColorKeys >= 2)
        return;
    m_NumColorKeys = 2;
    m_Keys[1].r = m_Keys[0].r;
    m_Keys[1].g = m_Keys[0].g;
    m_Keys[1].b = m_Keys[0].b;
    m_ColorTimes[0] = 0;
    m_ColorTimes[1] = kMaxTime;
}

void GradientNEW::RepairAlphaKeyCount()
{
    if (m_NumAlphaKeys >= 2)
        return;
    m_NumAlphaKeys = 2;
    m_Keys[1].a = m_Keys[0].a;
    m_AlphaTimes[0] = 0;
    m_AlphaTimes[1] = kMaxTime;
}

void GradientNEW::RepairKeyCountsAfterRead()
{
    // Counts above eight only come from a corrupt stream; evaluation and OptimizedGradient rely
    // on them staying within the arrays.
    if (m_NumColorKeys > kMaxNumKeys)
    {
        // Reported before the clamp so that the message shows the count as read.
        ReportTooManyKeys("color", m_NumColorKeys);
        m_NumColorKeys = kMaxNumKeys;
    }
    if (m_NumAlphaKeys > kMaxNumKeys)
    {
        ReportTooManyKeys("alpha", m_NumAlphaKeys);
        m_NumAlphaKeys = kMaxNumKeys;
    }
    RepairColorKeyCount();
    RepairAlphaKeyCount();
}

ColorRGBA32 GradientNEW::Evaluate(float t) const
{
    const std::uint32_t time = QuantizeTime(t);
    ColorRGBA32 result(255, 255, 255, 255);
    int later;
    std::uint32_t weight;
    if (FindInterval(m_ColorTimes, m_NumColorKeys, time, later, weight))
    {
        const ColorRGBA32& from = m_Keys[later - 1];
        const ColorRGBA32& to = m_Keys[later];
        // The alpha blended here is only provisional; the search over the alpha times below
        // replaces it.
        result = ColorRGBA32(BlendByte(from.r, to.r, weight), BlendByte(from.g, to.g, weight),
                             BlendByte(from.b, to.b, weight), BlendByte(from.a, to.a, weight));
    }
    if (FindInterval(m_AlphaTimes, m_NumAlphaKeys, time, later, weight))
        result.a = BlendByte(m_Keys[later - 1].a, m_Keys[later].a, weight);
    return result;
}

void OptimizedGradient::Build(const GradientNEW& gradient, OptimizedGradient& out)
{
    std::uint32_t* times = out.times;
    int count = 0;
    for (int i = 0; i < gradient.GetNumColorKeys(); ++i)
        times[count++] = gradient.GetColorTime(i);
    for (int i = 0; i < gradient.GetNumAlphaKeys(); ++i)
        times[count++] = gradient.GetAlphaTime(i);

    // Removes duplicates by moving the last entry into the gap, so j stays put to test the entry
    // just moved in. This breaks the order, hence the sort afterwards.
    for (int i = 0; i < count - 1; ++i)
    {
        for (int j = i + 1; j < count;)
        {
            if (times[j] == times[i])
                std::swap(times[j], times[--count]);
            else
                ++j;
        }
    }
    SortByTime(times, count, [](int, int) {});

    // Dividing by 65535 undoes the quantisation in Evaluate, which rounds back to the same integer
    // time, so each colour is taken exactly at its key time.
    for (int k = 0; k < count; ++k)
        out.colors[k] = gradient.Evaluate(static_cast<float>(times[k]) / 65535.0f).GetUInt32();
    out.count = count;
    for (int i = 1; i < count; ++i)
    {
        const std::uint32_t span = times[i] == times[i - 1] ? 1u : times[i] - times[i - 1];
        // The added 1 makes span x reciprocal reach at least 2^24 despite the truncated division:
        // for span 65535 the quotient is 256, and 65535 x 256 would fall short. Entry 0 is not
        // written, as no interval ends there.
        out.reciprocals[i] = 16777216u / span + 1;
    }
}
