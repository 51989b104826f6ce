#pragma once
// Two pinned managed float arrays that the kit's callbacks hand to scripts: one for PCM readers,
// one for script filters. Their visible length changes per call; nothing is allocated then.
#include <cstdint>

#include <mono/metadata/object.h>

class ScriptBufferPool
{
public:
    ScriptBufferPool(int pcmReaderCapacity, int filterCapacity);
    ~ScriptBufferPool();
    ScriptBufferPool(const ScriptBufferPool&) = delete;
    ScriptBufferPool& operator=(const ScriptBufferPool&) = delete;

    // The array with its length set to `length` (at most the capacity; null without a runtime).
    MonoArray* GetPCMReaderArray(int length);
    MonoArray* GetFilterArray(int length);
    int GetPCMReaderCapacity() const { return m_PCMReaderCapacity; }
    int GetFilterCapacity() const { return m_FilterCapacity; }

private:
    static MonoArray* Resize(MonoArray* array, int length, int capacity);
    MonoArray* m_PCMReader = nullptr;
    MonoArray* m_Filter = nullptr;
    uint32_t m_PCMReaderHandle = 0;
    uint32_t m_FilterHandle = 0;
    int m_PCMReaderCapacity;
    int m_FilterCapacity;
};
