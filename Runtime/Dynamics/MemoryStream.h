#pragma once
// A growable in-memory byte stream: the physics kit's cooker writes cooked meshes into one and the
// kit reads them back from one. A stream over caller data is only read; one that owns its buffer
// grows by at least 4096 bytes at a time. Reads stop at the bytes written (zeros past them).
#include "Platform/PhysicsKit/KitTypes.h"

class MemoryStream : public kit::KitStream
{
public:
    // With data: reads those length bytes, never writes. Without: owns a buffer of that capacity.
    MemoryStream(const void* data, uint32_t length);
    ~MemoryStream() override;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    uint8_t readByte() override;
    uint16_t readWord() override;
    uint32_t readDword() override;
    float readFloat() override;
    double readDouble() override;
    // Nothing is copied and the position stays when fewer than size bytes are left.
    bool readBuffer(void* buffer, uint32_t size) override;

    MemoryStream& storeByte(uint8_t value) override;
    MemoryStream& storeWord(uint16_t value) override;
    MemoryStream& storeDword(uint32_t value) override;
    MemoryStream& storeFloat(float value) override;
    MemoryStream& storeDouble(double value) override;
    MemoryStream& storeBuffer(const void* buffer, uint32_t size) override;

    bool OwnsBuffer() const { return m_OwnsBuffer; }
    uint32_t GetReadPosition() const { return m_ReadPosition; }
    // Also the number of bytes written (the length of caller data).
    uint32_t GetWritePosition() const { return m_WritePosition; }
    uint32_t GetCapacity() const { return m_Capacity; }
    const uint8_t* GetBuffer() const { return m_Buffer; }

private:
    template <class T>
    T ReadValue();

    bool m_OwnsBuffer;
    uint32_t m_ReadPosition = 0;
    uint32_t m_WritePosition = 0;
    uint32_t m_Capacity;
    uint8_t* m_Buffer;
};
