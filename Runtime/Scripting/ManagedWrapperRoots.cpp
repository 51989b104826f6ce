#include "Runtime/Scripting/ManagedWrapperRoots.h"

#include <mono/metadata/appdomain.h>

uint32_t ManagedWrapperRoots::Hold(MonoObject* object)
{
    if (object == nullptr)
        return 0;
    std::unique_lock<std::mutex> lock(m_Mutex);
    uint32_t handle = 0;
    if (!m_FreeHandles.empty())
    {
        handle = m_FreeHandles.back();
        m_FreeHandles.pop_back();
    }
    else
    {
        while (m_FreshHandles == m_Chunks.size() * kChunkSlots)
        {
            // Made outside the lock: the allocation may collect, and a finalizer may release.
            lock.unlock();
            MonoArray* array = mono_array_new(mono_get_root_domain(), mono_get_object_class(), kChunkSlots);
            const uint32_t arrayHandle = array != nullptr ? mono_gchandle_new(reinterpret_cast<MonoObject*>(array), 1) : 0;
            lock.lock();
            if (array == nullptr)
                return 0;
            m_Chunks.push_back(Chunk{array, mono_array_addr(array, MonoObject*, 0), arrayHandle});
        }
        handle = ++m_FreshHandles;
    }
    const Chunk& chunk = m_Chunks[(handle - 1) / kChunkSlots];
    mono_gc_wbarrier_set_arrayref(chunk.array, &chunk.slots[(handle - 1) % kChunkSlots], object);
    return handle;
}

MonoObject** ManagedWrapperRoots::SlotOf(uint32_t handle)
{
    if (handle == 0 || handle > m_FreshHandles)
        return nullptr;
    return &m_Chunks[(handle - 1) / kChunkSlots].slots[(handle - 1) % kChunkSlots];
}

void ManagedWrapperRoots::Release(uint32_t handle)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    MonoObject** slot = SlotOf(handle);
    // An empty slot is free already: releasing it twice must not hand it out twice.
    if (slot == nullptr || *slot == nullptr)
        return;
    // Dropping a reference needs no barrier.
    *slot = nullptr;
    m_FreeHandles.push_back(handle);
}
