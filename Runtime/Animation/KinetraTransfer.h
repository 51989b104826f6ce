#pragma once
// The engine's binary streams as the kinetra library's byte reader and writer, and the type-tree
// nodes of the constants the assets hold.
#include <cstddef>

#include "External/kinetra/constants/BlobStream.h"
#include "Runtime/Serialize/CachedStreamReader.h"
#include "Runtime/Serialize/CachedStreamWriter.h"

class TypeTreeTransfer;

class CachedKinetraReader : public kinetra::ByteReader
{
public:
    explicit CachedKinetraReader(CachedStreamReader& cache) : m_Cache(cache) {}
    bool Read(void* destination, std::size_t size) override
    {
        if (size > Remaining())
            return false;
        m_Cache.Read(destination, size);
        return !m_Cache.IsOutOfBounds();
    }
    std::size_t Remaining() const override { return m_Cache.GetRemaining(); }
    void Align() override { m_Cache.Align(); }

private:
    CachedStreamReader& m_Cache;
};

class CachedKinetraWriter : public kinetra::ByteWriter
{
public:
    explicit CachedKinetraWriter(CachedStreamWriter& cache) : m_Cache(cache) {}
    void Write(const void* source, std::size_t size) override { m_Cache.Write(source, size); }
    void Align() override { m_Cache.Align(); }

private:
    CachedStreamWriter& m_Cache;
};

// The nodes below "m_Controller" (a "ControllerConstant") and "m_Avatar" (an "AvatarConstant").
void DescribeControllerConstant(TypeTreeTransfer& transfer);
void DescribeAvatarConstant(TypeTreeTransfer& transfer);
