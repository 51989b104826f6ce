/*
 * Keeps timed copies of an animator's memory and finds them again by time. Record writes the
 * memory into a reused scratch buffer, copies that into an image of its own and advances
 * m_Current, m_Stop and, once a ring is full, m_Start; Find moves m_Current to the frame it
 * returns. A start index of -1 means that nothing is held, and a frame count of -1 makes Record
 * refuse until Start has run.
 */
#include "Runtime/Animation/AnimatorRecorder.h"

#include <cstring>

#include "External/kinetra/records/AvatarMemory.h"
#include "Runtime/Utilities/Log.h"

AnimatorRecorder::AnimatorRecorder(MemLabelId label) : m_Allocator(label) {}

AnimatorRecorder::~AnimatorRecorder()
{
    FreeFrames();
}

void AnimatorRecorder::FreeFrames()
{
    for (Frame& frame : m_Frames)
        kinetra::memory::Free(m_Allocator, frame.image);
    m_Frames.clear();
    m_Start = m_Stop = m_Current = -1;
}

void AnimatorRecorder::Clear()
{
    FreeFrames();
    m_FrameCount = -1;
}

void AnimatorRecorder::DropFrames()
{
    FreeFrames();
    m_Frames.resize(size_t(m_FrameCount > 0 ? m_FrameCount : 0));
}

void AnimatorRecorder::Start(int frameCount)
{
    FreeFrames();
    if (frameCount > kMaxFrames)
    {
        WarningString("Could not allocate requested frameCount for Animator Recording. 10000 frames where allocated.");
        frameCount = kMaxFrames;
    }
    m_FrameCount = frameCount > 0 ? frameCount : 0;
    m_Frames.resize(size_t(m_FrameCount));
}

void AnimatorRecorder::Record(float delta, const kinetra::AvatarMemory& memory)
{
    if (m_FrameCount == -1)
    {
        WarningString("Could not record Animator. Frame allocation has failed.");
        return;
    }
    // The first frame gets time 0 whatever its delta; later deltas of 0.1 and 0.2 then give times
    // 0.1 and 0.3.
    const float time = IsEmpty() ? 0.0f : m_Frames[size_t(m_Current)].time + delta;
    kinetra::WriteAvatarMemoryImage(memory, m_Scratch);
    // Allocated before any index moves, so a failure leaves the recorded frames as they were.
    auto* image = static_cast<std::uint8_t*>(m_Allocator.Allocate(m_Scratch.size(), 16));
    if (image == nullptr)
    {
        WarningString("Could not record Animator. Frame allocation has failed.");
        return;
    }
    std::memcpy(image, m_Scratch.data(), m_Scratch.size());
    // In a full ring of 3 with m_Start 0 and m_Current 2, next is 3 % 3 = 0: the image in slot 0
    // is freed, m_Start becomes 1 and m_Stop 0.
    int next = m_Current + 1;
    if (m_FrameCount > 0)
        next %= m_FrameCount;
    m_Current = next;
    if (IsEmpty())
        m_Start = 0;
    else if (m_FrameCount > 0 && next == m_Start)
    {
        // The ring is full: the oldest frame makes room.
        kinetra::memory::Free(m_Allocator, m_Frames[size_t(next)].image);
        m_Frames[size_t(next)] = Frame();
        m_Start = (m_Start + 1) % m_FrameCount;
    }
    m_Stop = next;
    const Frame frame{image, m_Scratch.size(), time};
    if (m_FrameCount == 0)
        m_Frames.push_back(frame);
    else
        m_Frames[size_t(next)] = frame;
}

const AnimatorRecorder::Frame* AnimatorRecorder::Find(float t)
{
    if (IsEmpty())
        return nullptr;
    const int count = m_FrameCount > 0 ? m_FrameCount : int(m_Frames.size());
    int found = m_Start;
    // Walks from the oldest frame to m_Stop, wrapping at the end, and stops at the first later
    // time, so it relies on times that do not decrease.
    for (int i = m_Start;; i = (i + 1) % count)
    {
        if (m_Frames[size_t(i)].time > t)
            break;
        found = i;
        if (i == m_Stop)
            break;
    }
    m_Current = found;
    return &m_Frames[size_t(found)];
}

int AnimatorRecorder::GetRecordedCount() const
{
    if (IsEmpty())
        return 0;
    if (m_FrameCount == 0)
        return int(m_Frames.size());
    // Adding m_FrameCount keeps the difference from going negative: start 1, stop 0 and size 3
    // give (0 - 1 + 3) % 3 + 1 = 3.
    return (m_Stop - m_Start + m_FrameCount) % m_FrameCount + 1;
}

float AnimatorRecorder::GetStartTime() const
{
    return m_Current == -1 ? -1.0f : m_Frames[size_t(m_Start)].time;
}

float AnimatorRecorder::GetStopTime() const
{
    return m_Current == -1 ? -1.0f : m_Frames[size_t(m_Stop)].time;
}

float AnimatorRecorder::GetCurrentTime() const
{
    return m_Current == -1 ? 0.0f : m_Frames[size_t(m_Current)].time;
}
