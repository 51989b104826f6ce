#include "Platform/AudioKit/KitLimiter.h"

#include <algorithm>
#include <cmath>

namespace audiokit
{
MasterLimiter::MasterLimiter(int sampleRate, int channels)
    : m_Channels(std::max(1, channels)),
      m_Window(std::max(1u, unsigned(std::lround(sampleRate * kLookAheadSeconds)))),
      m_ReleaseStep(1.0 - std::exp(-1.0 / (std::max(1, sampleRate) * kReleaseSeconds)))
{
    m_Needs.resize(m_Window);
    m_Released.assign(m_Window, 1.0f);
    m_ReleasedSum = double(m_Window);
    m_Delay.assign(size_t(m_Window) * size_t(m_Channels), 0.0f);
}

void MasterLimiter::PushNeed(float gain)
{
    // The frame that left the window first, so that the run never holds more than the window.
    if (m_NeedsCount > 0 && m_Needs[m_NeedsFront].frame + m_Window <= m_Frame)
    {
        m_NeedsFront = (m_NeedsFront + 1) % m_Window;
        --m_NeedsCount;
    }
    // Needs that are no smaller than the new one can never be the window's least again.
    while (m_NeedsCount > 0 && m_Needs[(m_NeedsFront + m_NeedsCount - 1) % m_Window].gain >= gain)
        --m_NeedsCount;
    m_Needs[(m_NeedsFront + m_NeedsCount) % m_Window] = {m_Frame, gain};
    ++m_NeedsCount;
}

void MasterLimiter::Process(float* frames, unsigned count)
{
    for (unsigned f = 0; f < count; ++f)
    {
        float* frame = frames + size_t(f) * size_t(m_Channels);
        float peak = 0.0f;
        for (int c = 0; c < m_Channels; ++c)
        {
            if (!std::isfinite(frame[c]))
                frame[c] = 0.0f;
            peak = std::max(peak, std::fabs(frame[c]));
        }
        PushNeed(peak > kCeiling ? kCeiling / peak : 1.0f);
        const float least = m_Needs[m_NeedsFront].gain;

        // Down at once to what the window needs, back up towards 1 slowly.
        m_Envelope = std::min(least, float(m_Envelope + (1.0 - m_Envelope) * m_ReleaseStep));
        if (m_Envelope > 1.0f - 1e-6f)
            m_Envelope = 1.0f;
        const size_t slot = size_t(m_Frame % m_Window);
        const float leaving = m_Released[slot];
        m_BelowOne += (m_Envelope < 1.0f ? 1u : 0u);
        m_BelowOne -= (leaving < 1.0f ? 1u : 0u);
        m_ReleasedSum += double(m_Envelope) - double(leaving);
        m_Released[slot] = m_Envelope;
        if (m_BelowOne == 0)
            m_ReleasedSum = double(m_Window);  // no drift left over once the ramp is done
        // Each released gain in the window is at most the need of the frame leaving now, as that
        // frame was in the look-ahead of every one of them: their mean is too.
        m_Gain = m_BelowOne == 0 ? 1.0f : float(m_ReleasedSum / double(m_Window));

        float* delayed = m_Delay.data() + slot * size_t(m_Channels);
        const size_t oldest = size_t((m_Frame + 1) % m_Window) * size_t(m_Channels);
        for (int c = 0; c < m_Channels; ++c)
            delayed[c] = frame[c];
        for (int c = 0; c < m_Channels; ++c)
        {
            // The clamp only catches rounding in the mean; the ramp already keeps the ceiling.
            const float value = m_Delay[oldest + size_t(c)] * m_Gain;
            frame[c] = std::clamp(value, -kCeiling, kCeiling);
        }
        ++m_Frame;
    }
}
}  // namespace audiokit
