#pragma once
// Strong references that keep engine objects' cached wrappers alive, held in managed object
// arrays of the root domain whose slots are reused. The runtime's own handle table takes a lock,
// searches a bitmap and counts every handle, several hundred instructions a wrapper made and a
// couple of hundred freed; a wrapper is made for nearly every object scripts touch. The
// collector here (Boehm's) never moves objects, so a slot's wrapper keeps its address exactly as
// under a pinned handle.
#include <cstdint>
#include <mutex>
#include <vector>

#include <mono/metadata/object.h>

class ManagedWrapperRoots
{
public:
    ManagedWrapperRoots() = default;
    ManagedWrapperRoots(const ManagedWrapperRoots&) = delete;
    ManagedWrapperRoots& operator=(const ManagedWrapperRoots&) = delete;

    // A nonzero handle whose slot keeps the object alive; 0 when no slot can be had (the runtime
    // could not make a new array). Any thread attached to the runtime.
    uint32_t Hold(MonoObject* object);
    // Empties the handle's slot for reuse; 0 and handles of no slot are ignored.
    void Release(uint32_t handle);

    static constexpr uint32_t kChunkSlots = 4096;

private:
    struct Chunk
    {
        MonoArray* array;
        MonoObject** slots;  // the array's elements: the collector does not move the array
        uint32_t gcHandle;   // keeps the array itself
    };

    MonoObject** SlotOf(uint32_t handle);

    std::mutex m_Mutex;
    std::vector<Chunk> m_Chunks;
    std::vector<uint32_t> m_FreeHandles;  // the most recently emptied last
    uint32_t m_FreshHandles = 0;          // handles given out once, in order
};
