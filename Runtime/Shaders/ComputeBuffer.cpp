#include "Runtime/Shaders/ComputeBuffer.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "Runtime/GfxDevice/GfxDevice.h"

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
    GetGfxDevice().SetComputeBufferData(m_Handle, bytes, GetTransferSize(byteCount));
}

void ComputeBuffer::GetData(void* bytes, size_t byteCount)
{
    if (bytes == nullptr || byteCount == 0 || m_Handle == 0)
        return;
    GetGfxDevice().GetComputeBufferData(m_Handle, bytes, GetTransferSize(byteCount));
}

void ComputeBuffer::CopyCount(ComputeBuffer* source, ComputeBuffer* destination, int destinationOffset)
{
    if (source == nullptr || destination == nullptr || source->m_Handle == 0 || destination->m_Handle == 0)
        return;
    if ((source->m_Type & (kComputeBufferAppend | kComputeBufferCounter)) == 0)
        return;
    GetGfxDevice().CopyComputeBufferCount(source->m_Handle, destination->m_Handle, destinationOffset);
}
