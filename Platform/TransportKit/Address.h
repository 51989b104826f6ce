#pragma once
// IPv4 system addresses and peer GUIDs of the transport.
#include <cstdint>
#include <string>

#include "Platform/TransportKit/BitStream.h"

namespace TransportKit
{
struct SystemAddress
{
    uint32_t binaryAddress = 0xFFFFFFFFu;  // IPv4 in host order; all ones is unassigned
    uint16_t port = 0xFFFF;

    bool IsUnassigned() const { return binaryAddress == 0xFFFFFFFFu && port == 0xFFFF; }
    bool operator==(const SystemAddress& other) const { return binaryAddress == other.binaryAddress && port == other.port; }
    bool operator!=(const SystemAddress& other) const { return !(*this == other); }
    // Dotted text, ":port" appended when withPort; "UNASSIGNED_SYSTEM_ADDRESS" when unassigned.
    std::string ToString(bool withPort = true) const;
    // Dotted IPv4, "localhost", or a host name looked up at once; an optional ":port" sets the
    // port. False leaves the address unchanged.
    bool FromString(const std::string& text);
    // The wire form: four octets in the usual order, each complemented, then the port (48 bits).
    void Write(BitStream& stream) const;
    bool Read(BitStream& stream);
};

const SystemAddress kUnassignedSystemAddress{};

// An order on addresses, for maps keyed by them.
struct SystemAddressLess
{
    bool operator()(const SystemAddress& a, const SystemAddress& b) const
    {
        return a.binaryAddress != b.binaryAddress ? a.binaryAddress < b.binaryAddress : a.port < b.port;
    }
};

struct Guid
{
    uint64_t value = 0xFFFFFFFFFFFFFFFFull;
    bool operator==(const Guid& other) const { return value == other.value; }
    bool operator!=(const Guid& other) const { return value != other.value; }
    std::string ToString() const { return std::to_string(value); }
};

const Guid kUnassignedGuid{};
}  // namespace TransportKit
