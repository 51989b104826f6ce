#pragma once
// Frames of an animator's lasting state (its memory laid out as one image each), in a ring of at
// most 10,000 or an unbounded list, found again by time for playback.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Animation/KinetraAllocator.h"

namespace kinetra
{
struct AvatarMemory;
}

class AnimatorRecorder
{
public:
    static constexpr int kMaxFrames = 10000;

    // Frames are allocated under the owning animator's label.
    explicit AnimatorRecorder(MemLabelId label);
    ~AnimatorRecorder();
    AnimatorRecorder(const AnimatorRecorder&) = delete;
    AnimatorRecorder& operator=(const AnimatorRecorder&) = delete;

    // Frees every frame; then a ring of frameCount frames (at most kMaxFrames), or an unbounded
    // list for frameCount 0 or less.
    void Start(int frameCount);
    // Frees every frame and keeps recording into a ring of the same size.
    void DropFrames();
    // Frees every frame; nothing can be recorded until the next Start.
    void Clear();
    void Record(float delta, const kinetra::AvatarMemory& memory);
    struct Frame
    {
        std::uint8_t* image = nullptr;
        std::size_t size = 0;
        float time = 0.0f;
    };
    // The last frame not later than t (the start frame when all are later); it becomes the
    // current frame. Null when nothing is recorded.
    const Frame* Find(float t);

    bool IsEmpty() const { return m_Start == -1; }
    int GetFrameCount() const { return m_FrameCount; }
    // How many frames are held.
    int GetRecordedCount() const;
    // -1 when nothing is recorded.
    float GetStartTime() const;
    float GetStopTime() const;
    float GetCurrentTime() const;

private:
    void FreeFrames();

    kinetra::memory::KinetraAllocator m_Allocator;
    std::vector<Frame> m_Frames;
    int m_FrameCount = -1;
    int m_Start = -1;
    int m_Stop = -1;
    int m_Current = -1;
    std::vector<std::uint8_t> m_Scratch;
};
