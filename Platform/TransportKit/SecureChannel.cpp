/*
 * Wraps OpenSSL for two jobs: moving a session key under RSA, and sealing datagrams with that key
 * under AES-256-GCM. MakeSessionKey draws and encrypts the key on the connecting side,
 * DecryptSessionKey recovers it on the accepting side, and each side then builds a SealedChannel
 * from it. Seal and Open share one helper that reads the nonce and the authenticated bytes
 * straight from the 13-byte header. A channel keeps its send counter and receive window in itself,
 * so a key needs one lasting channel per side.
 */
#include "Platform/TransportKit/SecureChannel.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <cstring>

namespace TransportKit
{
namespace
{
const size_t kNonceBytes = 12;
const size_t kTagBytes = 16;

// Asks once with a null output for an upper bound on the size, then again for the bytes and their
// true size; out is left empty if the second pass fails.
bool RsaOaep(EVP_PKEY* key, bool encrypt, const uint8_t* in, size_t inLength, std::vector<uint8_t>& out)
{
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(key, nullptr);
    if (context == nullptr)
        return false;
    size_t outLength = 0;
    bool ok = (encrypt ? EVP_PKEY_encrypt_init(context) : EVP_PKEY_decrypt_init(context)) > 0 &&
              EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_OAEP_PADDING) > 0 && EVP_PKEY_CTX_set_rsa_oaep_md(context, EVP_sha256()) > 0 &&
              EVP_PKEY_CTX_set_rsa_mgf1_md(context, EVP_sha256()) > 0 &&
              (encrypt ? EVP_PKEY_encrypt(context, nullptr, &outLength, in, inLength) : EVP_PKEY_decrypt(context, nullptr, &outLength, in, inLength)) > 0;
    if (ok)
    {
        out.resize(outLength);
        ok = (encrypt ? EVP_PKEY_encrypt(context, out.data(), &outLength, in, inLength)
                      : EVP_PKEY_decrypt(context, out.data(), &outLength, in, inLength)) > 0;
        out.resize(ok ? outLength : 0);
    }
    EVP_PKEY_CTX_free(context);
    return ok;
}

// Big-endian, direction first: direction 1 with counter 258 gives 00 00 00 01, then 00 00 00 00 00
// 00 01 02.
void WriteNonce(uint8_t* nonce, uint32_t direction, uint64_t counter)
{
    for (int i = 0; i < 4; ++i)
        nonce[i] = static_cast<uint8_t>(direction >> (24 - 8 * i));
    for (int i = 0; i < 8; ++i)
        nonce[4 + i] = static_cast<uint8_t>(counter >> (56 - 8 * i));
}

// The nonce is 12 bytes, OpenSSL's default for GCM, so no length is set. Decrypted bytes reach out
// before the tag is checked, so they count only when the result is true.
bool Gcm(bool encrypt, const SessionKey& key, const uint8_t* header, const uint8_t* in, size_t length, uint8_t* out, uint8_t* tag)
{
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    if (context == nullptr)
        return false;
    int written = 0;
    const uint8_t* nonce = header + 1;
    bool ok = (encrypt ? EVP_EncryptInit_ex(context, EVP_aes_256_gcm(), nullptr, key.data(), nonce)
                       : EVP_DecryptInit_ex(context, EVP_aes_256_gcm(), nullptr, key.data(), nonce)) == 1;
    ok = ok && (encrypt ? EVP_EncryptUpdate(context, nullptr, &written, header, 1 + kNonceBytes)
                        : EVP_DecryptUpdate(context, nullptr, &written, header, 1 + kNonceBytes)) == 1;
    ok = ok && (length == 0 || (encrypt ? EVP_EncryptUpdate(context, out, &written, in, static_cast<int>(length))
                                        : EVP_DecryptUpdate(context, out, &written, in, static_cast<int>(length))) == 1);
    if (ok && encrypt)
        ok = EVP_EncryptFinal_ex(context, out + length, &written) == 1 &&
             EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_GET_TAG, kTagBytes, tag) == 1;
    else if (ok)
        ok = EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_SET_TAG, kTagBytes, tag) == 1 && EVP_DecryptFinal_ex(context, out + length, &written) == 1;
    EVP_CIPHER_CTX_free(context);
    return ok;
}
}  // namespace

RsaKeyPair::RsaKeyPair(void* key) : m_Key(key)
{
    EVP_PKEY* pkey = static_cast<EVP_PKEY*>(m_Key);
    const int length = i2d_PUBKEY(pkey, nullptr);
    if (length > 0)
    {
        m_Public.resize(static_cast<size_t>(length));
        uint8_t* cursor = m_Public.data();
        i2d_PUBKEY(pkey, &cursor);
    }
}

RsaKeyPair::~RsaKeyPair()
{
    EVP_PKEY_free(static_cast<EVP_PKEY*>(m_Key));
}

std::unique_ptr<RsaKeyPair> RsaKeyPair::Generate()
{
    EVP_PKEY* key = EVP_RSA_gen(2048);
    if (key == nullptr)
        return nullptr;
    // The pair owns the key from here, so the early return below frees it too.
    std::unique_ptr<RsaKeyPair> pair(new RsaKeyPair(key));
    if (pair->m_Public.empty())
        return nullptr;
    return pair;
}

bool RsaKeyPair::DecryptSessionKey(const uint8_t* data, size_t length, SessionKey& key) const
{
    std::vector<uint8_t> plain;
    if (!RsaOaep(static_cast<EVP_PKEY*>(m_Key), false, data, length, plain) || plain.size() != key.size())
        return false;
    std::memcpy(key.data(), plain.data(), key.size());
    return true;
}

bool MakeSessionKey(const uint8_t* publicKey, size_t length, SessionKey& key, std::vector<uint8_t>& encrypted)
{
    const uint8_t* cursor = publicKey;
    EVP_PKEY* server = d2i_PUBKEY(nullptr, &cursor, static_cast<long>(length));
    if (server == nullptr)
        return false;
    // d2i_PUBKEY also reads other key types, such as EC, so the type is checked before RSA padding
    // is asked for.
    const bool ok = EVP_PKEY_base_id(server) == EVP_PKEY_RSA && RAND_bytes(key.data(), static_cast<int>(key.size())) == 1 &&
                    RsaOaep(server, true, key.data(), key.size(), encrypted);
    EVP_PKEY_free(server);
    return ok;
}

// The counter moves on even when sealing fails, so a failed call does not leave its nonce to the
// next one. 100 plain bytes become 129; an empty out means failure.
void SealedChannel::Seal(const uint8_t* plain, size_t length, std::vector<uint8_t>& out)
{
    out.resize(kOverhead + length);
    out[0] = kFrame;
    WriteNonce(out.data() + 1, m_ConnectingSide ? 1 : 2, m_NextCounter++);
    if (!Gcm(true, m_Key, out.data(), plain, length, out.data() + 1 + kNonceBytes, out.data() + 1 + kNonceBytes + length))
        out.clear();
}

bool SealedChannel::Open(const uint8_t* sealed, size_t length, std::vector<uint8_t>& plain)
{
    if (length < kOverhead || sealed[0] != kFrame)
        return false;
    // Only the other side's direction: a datagram of our own sent back does not open.
    const uint32_t direction = (static_cast<uint32_t>(sealed[1]) << 24) | (static_cast<uint32_t>(sealed[2]) << 16) |
                               (static_cast<uint32_t>(sealed[3]) << 8) | sealed[4];
    if (direction != (m_ConnectingSide ? 2u : 1u))
        return false;
    uint64_t counter = 0;
    for (int i = 0; i < 8; ++i)
        counter = (counter << 8) | sealed[5 + i];
    // The distance test comes first, so the shift stays below 64. With 100 as the highest, counter
    // 40 looks at bit 60, while 36 is 64 behind and refused unseen.
    if (m_AnySeen && counter <= m_HighestSeen && (m_HighestSeen - counter >= 64 || (m_SeenWindow >> (m_HighestSeen - counter)) & 1))
        return false;
    const size_t bodyLength = length - kOverhead;
    plain.resize(bodyLength);
    uint8_t tag[kTagBytes];
    std::memcpy(tag, sealed + 1 + kNonceBytes + bodyLength, kTagBytes);
    if (!Gcm(false, m_Key, sealed, sealed + 1 + kNonceBytes, bodyLength, plain.data(), tag))
        return false;
    // The window moves only after the tag matched, so a damaged counter cannot push real ones out
    // of it.
    if (!m_AnySeen || counter > m_HighestSeen)
    {
        // Shifting a 64-bit value by 64 is undefined, so such a jump clears the window instead.
        // From 100 to 103 the old bit 0 moves to bit 3, and bit 0 then stands for 103.
        const uint64_t shift = m_AnySeen ? counter - m_HighestSeen : 64;
        m_SeenWindow = shift >= 64 ? 0 : m_SeenWindow << shift;
        m_SeenWindow |= 1;
        m_HighestSeen = counter;
        m_AnySeen = true;
    }
    else
        m_SeenWindow |= uint64_t{1} << (m_HighestSeen - counter);
    return true;
}
}  // namespace TransportKit
