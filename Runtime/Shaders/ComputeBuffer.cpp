#include "Runtime/Shaders/ComputeBuffer.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
std::atomic<int> gComputeBufferHandles{0};

// The buffer kinds that keep a hidden element counter: append and counter buffers.
const int kComputeBufferAppend = 2;
const int kComputeBufferCounter = 4;
}

ComputeBuffer::ComputeBuffer(int count, int stride, int type)
    : m_Count(count), m_Stride(stride), m_Type(type), m_Handle(gComputeBufferHandles.fetch_add(1) + 1)
{
    GetGfxDevice().CreateComputeBuffer(m_Handle, m_Count, m_Stride, m_Type);
}

ComputeBuffer::~ComputeBuffer()
{
    GetGfxDevice().DestroyComputeBuffer(m_Handle);
    m_Handle = 0;
}

size_t ComputeBuffer::GetTransferSize(size_t byteCount) const
{
    if (m_Stride <= 0 || m_Count <= 0)
        return 0;
    const size_t bufferSize = size_t(m_Count) * size_t(m_Stride);
    const size_t amount = std::min(bufferSize, byteCount);
    return amount - amount % size_t(m_Stride);
}

void ComputeBuffer::SetData(const void* bytes, size_t byteCount)
{
    if (bytes == nullptr || byteCount == 0 || m_Handle == 0)
        return;
    const size_t size = GetTransferSize(byteCount);
    GetGfxDevice().SetComputeBufferData(m_Handle, bytes, size);
    if (gGraphicsCaps.hasComputeShaders || size == 0)
        return;
    // Only as much as has been written is held: the declared size is the script's to choose.
    if (m_Memory.size() < size)
        m_Memory.resize(size);
    std::memcpy(m_Memory.data(), bytes, size);
}

void ComputeBuffer::GetData(void* bytes, size_t byteCount)
{
    if (bytes == nullptr || byteCount == 0 || m_Handle == 0)
        return;
    const size_t size = GetTransferSize(byteCount);
    GetGfxDevice().GetComputeBufferData(m_Handle, bytes, size);
    if (gGraphicsCaps.hasComputeShaders || size == 0)
        return;
    // A device without compute holds nothing: the bytes come from the memory copy, and what was
    // never written reads as zero.
    const size_t kept = std::min(size, m_Memory.size());
    if (kept > 0)
        std::memcpy(bytes, m_Memory.data(), kept);
    std::memset(static_cast<uint8_t*>(bytes) + kept, 0, size - kept);
}

void ComputeBuffer::CopyCount(ComputeBuffer* source, ComputeBuffer* destination, int destinationOffset)
{
    if (source == nullptr || destination == nullptr || source->m_Handle == 0 || destination->m_Handle == 0)
        return;
    if ((source->m_Type & (kComputeBufferAppend | kComputeBufferCounter)) == 0)
        return;
    GetGfxDevice().CopyComputeBufferCount(source->m_Handle, destination->m_Handle, destinationOffset);
}
