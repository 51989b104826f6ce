#pragma once
// Shader keywords name program variants. Every distinct name gets an index from one
// process-wide table of at most 64 names; a set of keywords is a 64-bit mask.
#include <cstdint>

// The built-in keywords, with fixed indices; the renderer switches the five light types as
// one group (bits 0 to 4).
enum BuiltinShaderKeyword
{
    kKeywordSpot = 0,
    kKeywordDirectional,
    kKeywordDirectionalCookie,
    kKeywordPoint,
    kKeywordPointCookie,
    kKeywordShadowsOff,
    kKeywordShadowsDepth,
    kKeywordShadowsScreen,
    kKeywordShadowsCube,
    kKeywordShadowsSoft,
    kKeywordShadowsSplitSpheres,
    kKeywordShadowsNative,
    kKeywordLightmapOff,
    kKeywordLightmapOn,
    kKeywordDirLightmapOff,
    kKeywordDirLightmapOn,
    kKeywordVertexLightOn,
    kKeywordSoftParticlesOn,
    kKeywordHDRLightPrepassOn,
    kBuiltinKeywordCount
};

constexpr int kMaxShaderKeywords = 64;
constexpr uint32_t kLightKeywordMask = 0x1f;

namespace ShaderKeyword
{
// The index of a keyword name, added when new. When the table is full the name is refused
// with a warning and kMaxShaderKeywords comes back, which names no bit.
int Create(const char* name);
}
// Names in the table (0 before it exists).
int GetShaderKeywordCount();
void InitializeShaderKeywords();
// Destroys the table; a later ShaderKeyword::Create starts a fresh one with the built-ins.
void CleanupShaderKeywords();

class ShaderKeywordSet
{
public:
    void Enable(int keyword)
    {
        if (IsValidBit(keyword))
            m_Bits[keyword >> 5] |= 1u << (keyword & 31);
    }
    void Disable(int keyword)
    {
        if (IsValidBit(keyword))
            m_Bits[keyword >> 5] &= ~(1u << (keyword & 31));
    }
    bool IsEnabled(int keyword) const
    {
        return IsValidBit(keyword) && (m_Bits[keyword >> 5] & (1u << (keyword & 31))) != 0;
    }
    void Reset() { m_Bits[0] = m_Bits[1] = 0; }
    ShaderKeywordSet& operator|=(const ShaderKeywordSet& other)
    {
        m_Bits[0] |= other.m_Bits[0];
        m_Bits[1] |= other.m_Bits[1];
        return *this;
    }
    // Clears the bits of mask in the low word (the light-type group).
    void ClearLowMask(uint32_t mask) { m_Bits[0] &= ~mask; }

    uint32_t GetLow() const { return m_Bits[0]; }
    uint32_t GetHigh() const { return m_Bits[1]; }
    uint64_t GetMask() const { return uint64_t(m_Bits[0]) | (uint64_t(m_Bits[1]) << 32); }
    bool operator==(const ShaderKeywordSet& other) const = default;

private:
    static bool IsValidBit(int keyword) { return keyword >= 0 && keyword < kMaxShaderKeywords; }
    uint32_t m_Bits[2] = {0, 0};
};

// The keywords that are on for everything drawn; all clear at start, kept by the cleanup.
ShaderKeywordSet& GlobalShaderKeywords();

// Shader.EnableKeyword and Shader.DisableKeyword: the name is added when new.
void EnableGlobalShaderKeyword(const char* name);
void DisableGlobalShaderKeyword(const char* name);
