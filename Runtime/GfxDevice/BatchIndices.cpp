#include "Runtime/GfxDevice/BatchIndices.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Utilities/Log.h"

bool AppendBatchIndices(uint16_t* dst, int& count, int capacity, const uint16_t* src, int n, bool strip)
{
    if (n <= 0)
        return true;
    const int joining = strip && count != 0 ? 2 : 0;
    const int padding = strip && (n & 1) ? 1 : 0;
    if (count < 0 || count + joining + n + padding > capacity)
    {
        ErrorString("Batch index list is full: the mesh is not batched");
        return false;
    }
    if (joining)
    {
        dst[count] = dst[count - 1];
        dst[count + 1] = src[0];
        count += 2;
    }
    std::copy(src, src + n, dst + count);
    count += n;
    if (padding)
    {
        dst[count] = dst[count - 1];
        ++count;
    }
    return true;
}

int AppendBatchIndicesWithOffset(uint16_t* dst, int room, const void* src, int byteOffset, int n, int first, int base,
                                 bool strip)
{
    if (n <= 0)
        return 0;
    const uint16_t* source = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(src) + byteOffset);
    const int delta = base - first;
    const int joining = base != 0 && strip ? 2 : 0;
    const int padding = strip && (n & 1) ? 1 : 0;
    const auto [lowest, highest] = std::minmax_element(source, source + n);
    if (joining + n + padding > room || *lowest + delta < 0 || *highest + delta > 0xFFFF)
    {
        ErrorString("Batch index list is full: the mesh is not batched");
        return -1;
    }
    uint16_t* out = dst;
    if (joining)
    {
        out[0] = dst[-1];
        out[1] = static_cast<uint16_t>(source[0] + delta);
        out += 2;
    }
    for (int i = 0; i < n; ++i)
        *out++ = static_cast<uint16_t>(source[i] + delta);
    if (padding)
    {
        *out = out[-1];
        ++out;
    }
    return static_cast<int>(out - dst);
}
