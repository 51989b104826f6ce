/*
 * Converts IPv4 addresses with ports to and from text and to and from their 48-bit wire form. The
 * address is held in host order, so ToString, Write and Read can pick octets with plain shifts on
 * any machine, and FromString converts from network order once.
 */
#include "Platform/TransportKit/Address.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <cstdlib>
#include <cstring>

namespace TransportKit
{
std::string SystemAddress::ToString(bool withPort) const
{
    if (IsUnassigned())
        return "UNASSIGNED_SYSTEM_ADDRESS";
    std::string text = std::to_string((binaryAddress >> 24) & 0xFF) + "." + std::to_string((binaryAddress >> 16) & 0xFF) + "." +
                       std::to_string((binaryAddress >> 8) & 0xFF) + "." + std::to_string(binaryAddress & 0xFF);
    if (withPort)
    {
        text += ':';
        text += std::to_string(port);
    }
    return text;
}

bool SystemAddress::FromString(const std::string& text)
{
    std::string host = text;
    // -1 means that no port was given. The members are written only after the host has been
    // resolved, so a failure leaves them as they were.
    int newPort = -1;
    const size_t colon = text.rfind(':');
    if (colon != std::string::npos)
    {
        host = text.substr(0, colon);
        const std::string digits = text.substr(colon + 1);
        // Five digits at most keep atoi in range: "99999" is still parsed and then refused by the
        // 65535 limit.
        if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        newPort = std::atoi(digits.c_str());
        if (newPort > 65535)
            return false;
    }
    if (host == "localhost")
        host = "127.0.0.1";
    in_addr parsed{};
    if (inet_pton(AF_INET, host.c_str(), &parsed) != 1)
    {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        addrinfo* found = nullptr;
        if (host.empty() || getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr)
            return false;
        // AF_INET in the hints makes the cast valid. The first result is copied out before the
        // list is freed.
        parsed = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
        freeaddrinfo(found);
    }
    binaryAddress = ntohl(parsed.s_addr);
    if (newPort >= 0)
        port = static_cast<uint16_t>(newPort);
    else if (IsUnassigned())
        port = 0;
    return true;
}

void SystemAddress::Write(BitStream& stream) const
{
    for (int shift = 24; shift >= 0; shift -= 8)
        stream.WriteUInt8(static_cast<uint8_t>(~(binaryAddress >> shift)));
    stream.WriteUInt16(port);
}

bool SystemAddress::Read(BitStream& stream)
{
    // Checking all 48 bits first means the reads below cannot run short, so their results are
    // ignored and a short stream changes nothing.
    if (stream.GetNumberOfUnreadBits() < 48)
        return false;
    uint32_t address = 0;
    for (int i = 0; i < 4; ++i)
    {
        uint8_t octet = 0;
        stream.ReadUInt8(octet);
        address = (address << 8) | static_cast<uint8_t>(~octet);
    }
    binaryAddress = address;
    stream.ReadUInt16(port);
    return true;
}
}  // namespace TransportKit
