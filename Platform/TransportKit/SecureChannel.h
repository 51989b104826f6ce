#pragma once
// The transport's security layer: a server's RSA key pair, the session key a client picks and
// sends under it (RSA-OAEP with SHA-256), and datagrams sealed with that key (AES-256-GCM).
// Sealed datagram: 12, nonce (direction 32 bits: 1 from the connecting side, 2 from the accepting
// side; counter 64 bits), the sealed datagram, the 16-byte tag; the first 13 bytes are
// authenticated with it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace TransportKit
{
using SessionKey = std::array<uint8_t, 32>;

class RsaKeyPair
{
public:
    // A new 2048-bit key pair; null when the system's generator fails.
    static std::unique_ptr<RsaKeyPair> Generate();
    ~RsaKeyPair();
    RsaKeyPair(const RsaKeyPair&) = delete;
    RsaKeyPair& operator=(const RsaKeyPair&) = delete;

    // The public key as DER SubjectPublicKeyInfo.
    const std::vector<uint8_t>& PublicKey() const { return m_Public; }
    // The session key a client sent; false for anything that does not decrypt to one.
    bool DecryptSessionKey(const uint8_t* data, size_t length, SessionKey& key) const;

private:
    explicit RsaKeyPair(void* key);
    void* m_Key;  // EVP_PKEY
    std::vector<uint8_t> m_Public;
};

// A random session key encrypted for the server's public key (DER); false for a key that does
// not parse as RSA or a failing generator.
bool MakeSessionKey(const uint8_t* publicKey, size_t length, SessionKey& key, std::vector<uint8_t>& encrypted);

class SealedChannel
{
public:
    static constexpr uint8_t kFrame = 12;
    static constexpr size_t kOverhead = 1 + 12 + 16;

    SealedChannel(const SessionKey& key, bool connectingSide) : m_Key(key), m_ConnectingSide(connectingSide) {}
    void Seal(const uint8_t* plain, size_t length, std::vector<uint8_t>& out);
    // False for a datagram not sealed by the other side with this key, or one seen before.
    bool Open(const uint8_t* sealed, size_t length, std::vector<uint8_t>& plain);
    const SessionKey& Key() const { return m_Key; }

private:
    SessionKey m_Key;
    bool m_ConnectingSide;
    uint64_t m_NextCounter = 0;
    uint64_t m_HighestSeen = 0;
    uint64_t m_SeenWindow = 0;  // bit i: counter m_HighestSeen - i arrived
    bool m_AnySeen = false;
};
}  // namespace TransportKit
