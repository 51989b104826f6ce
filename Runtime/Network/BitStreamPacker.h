#pragma once
// Writes or reads the values of networked state with one call sequence for both directions. With
// state buffers (delta mode) each value goes out only when it differs from the state last
// exchanged, behind one change bit, and the new state is recorded for the next exchange.
// State buffer entries: little-endian, unpadded, in call order (float/int 4 bytes, short 2,
// char and bool 1, vectors per component, view identifiers 12, texts a 32-bit length and bytes).
#include <string>
#include <vector>

#include "Platform/TransportKit/BitStream.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Network/NetworkViewID.h"

class BitStreamPacker
{
public:
    BitStreamPacker(TransportKit::BitStream& stream, std::vector<UInt8>* newState, const UInt8* previousState, int previousSize,
                    bool reading);
    BitStreamPacker(TransportKit::BitStream& stream, bool reading);

    void Serialize(float& value, float maxDelta);
    void Serialize(bool& value);
    void Serialize(SInt32& value);
    void Serialize(SInt16& value);
    void Serialize(char& value);
    void Serialize(Vector3f& value, float maxDelta);
    void Serialize(Quaternionf& value, float maxDelta);
    void Serialize(std::string& value);
    // Raw bytes of the caller's length, without state buffers only.
    void Serialize(UInt8* data, size_t length);
    void Serialize(NetworkViewID& value);

    bool IsReading() const { return m_Reading; }
    bool IsWriting() const { return !m_Reading; }
    bool HasChanged() const { return m_Changed; }
    bool IsOk() const { return m_Ok; }
    TransportKit::BitStream& GetStream() { return m_Stream; }

private:
    bool Delta() const { return m_NewState != nullptr; }
    void ReadState(void* out, size_t size);
    void WriteState(const void* data, size_t size);
    std::string ReadStateText();
    NetworkViewID ReadStateViewID();
    void WriteStateViewID(const NetworkViewID& id);
    void WriteStateText(const std::string& text);
    template <class T>
    void SerializeInteger(T& value, int bits);

    TransportKit::BitStream& m_Stream;
    int m_PreviousPosition = 0;
    const UInt8* m_PreviousState = nullptr;
    int m_PreviousSize = 0;
    std::vector<UInt8>* m_NewState = nullptr;
    int m_NewPosition = 0;
    bool m_Changed = false;
    bool m_Reading = false;
    bool m_Ok = true;
};
