#pragma once
// The native side of a script's ComputeBuffer: a structured device buffer of count elements of
// stride bytes. Handles come from one process-wide counter and are never reused.
#include <cstddef>
#include <cstdint>
#include <vector>

class ComputeBuffer
{
public:
    ComputeBuffer(int count, int stride, int type);
    ~ComputeBuffer();
    ComputeBuffer(const ComputeBuffer&) = delete;
    ComputeBuffer& operator=(const ComputeBuffer&) = delete;

    // Moves min(count x stride, byteCount) bytes, rounded down to whole elements. Without a
    // compute device the buffer keeps them itself, so they read back.
    void SetData(const void* bytes, size_t byteCount);
    void GetData(void* bytes, size_t byteCount);
    // Only append and counter buffers keep the hidden element count that is copied.
    static void CopyCount(ComputeBuffer* source, ComputeBuffer* destination, int destinationOffset);

    int GetCount() const { return m_Count; }
    int GetStride() const { return m_Stride; }
    int GetType() const { return m_Type; }
    int GetHandle() const { return m_Handle; }

private:
    size_t GetTransferSize(size_t byteCount) const;

    int m_Count;
    int m_Stride;
    int m_Type;
    int m_Handle;
    std::vector<uint8_t> m_Memory;
};
