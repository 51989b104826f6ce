#include "Runtime/Audio/ScriptBufferPool.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
// The runtime's array header: the length word follows the bounds pointer.
struct ManagedArrayHeader
{
    MonoObject object;
    void* bounds;
    uintptr_t length;
};

MonoArray* NewFloatArray(int capacity, uint32_t& handle)
{
    if (mono_get_root_domain() == nullptr || capacity < 1)
        return nullptr;
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_single_class(), uintptr_t(capacity));
    handle = CreatePinnedGCHandle(reinterpret_cast<MonoObject*>(array));
    return array;
}
}  // namespace

ScriptBufferPool::ScriptBufferPool(int pcmReaderCapacity, int filterCapacity)
    : m_PCMReaderCapacity(pcmReaderCapacity), m_FilterCapacity(filterCapacity)
{
    m_PCMReader = NewFloatArray(pcmReaderCapacity, m_PCMReaderHandle);
    m_Filter = NewFloatArray(filterCapacity, m_FilterHandle);
}

ScriptBufferPool::~ScriptBufferPool()
{
    if (m_PCMReaderHandle != 0)
        FreeGCHandle(m_PCMReaderHandle);
    if (m_FilterHandle != 0)
        FreeGCHandle(m_FilterHandle);
}

MonoArray* ScriptBufferPool::Resize(MonoArray* array, int length, int capacity)
{
    if (array == nullptr || length < 0 || length > capacity)
        return nullptr;
    reinterpret_cast<ManagedArrayHeader*>(array)->length = uintptr_t(length);
    return array;
}

MonoArray* ScriptBufferPool::GetPCMReaderArray(int length)
{
    return Resize(m_PCMReader, length, m_PCMReaderCapacity);
}

MonoArray* ScriptBufferPool::GetFilterArray(int length)
{
    return Resize(m_Filter, length, m_FilterCapacity);
}
