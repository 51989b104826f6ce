#pragma once
// Compact colour gradient: up to eight colour keys and eight alpha keys, quantised to 8-bit
// channels and 16-bit times (0..65535 standing for 0..1), evaluated in integer arithmetic.
#include <cstdint>

#include "Runtime/Math/Color.h"

// Key records of the scripting API (managed layout: 20 and 8 bytes).
struct GradientColorKey
{
    ColorRGBAf color; // alpha is ignored by the gradient
    float time;
};
struct GradientAlphaKey
{
    float alpha;
    float time;
};

class GradientNEW
{
public:
    enum { kMaxNumKeys = 8 };

    GradientNEW() { SetDefaults(); }

    // Two opaque white keys of each kind at times 0 and 65535; the other slots zero.
    void SetDefaults();

    // At most eight keys are used; they are sorted by time (stably), and fewer than two keys
    // spread the first colour over the whole range. The alpha bytes and alpha times stay as they are.
    void SetColorKeys(const GradientColorKey* keys, int count);
    // As SetColorKeys for the alpha bytes and alpha times.
    void SetAlphaKeys(const GradientAlphaKey* keys, int count);
    void SetKeys(const GradientColorKey* colorKeys, int colorCount, const GradientAlphaKey* alphaKeys, int alphaCount);

    // Colour at time t in [0, 1] (clamped): colour keys blend red, green and blue, alpha keys the alpha.
    ColorRGBA32 Evaluate(float t) const;

    // Slot i holds colour key i in its red, green and blue bytes and alpha key i in its alpha byte.
    const ColorRGBA32& GetKey(int index) const { return m_Keys[index]; }
    std::uint16_t GetColorTime(int index) const { return m_ColorTimes[index]; }
    std::uint16_t GetAlphaTime(int index) const { return m_AlphaTimes[index]; }
    int GetNumColorKeys() const { return m_NumColorKeys; }
    int GetNumAlphaKeys() const { return m_NumAlphaKeys; }

    static const char* GetTypeString() { return "GradientNEW"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    // Fewer than two keys: the colour (alpha) of the first slot spreads over the whole range.
    void RepairColorKeyCount();
    void RepairAlphaKeyCount();
    // Brings counts read from a stream back into 2..8.
    void RepairKeyCountsAfterRead();

    ColorRGBA32 m_Keys[kMaxNumKeys];
    std::uint16_t m_ColorTimes[kMaxNumKeys];
    std::uint16_t m_AlphaTimes[kMaxNumKeys];
    std::uint8_t m_NumColorKeys;
    std::uint8_t m_NumAlphaKeys;
};

template<class TransferFunction>
void GradientNEW::Transfer(TransferFunction& transfer)
{
    // Every gradient field carries meta flag 0x1.
    const int kFieldMetaFlags = 1;
    static const char* const kKeyNames[kMaxNumKeys] = {"key0", "key1", "key2", "key3", "key4", "key5", "key6", "key7"};
    static const char* const kColorTimeNames[kMaxNumKeys] = {"ctime0", "ctime1", "ctime2", "ctime3",
                                                             "ctime4", "ctime5", "ctime6", "ctime7"};
    static const char* const kAlphaTimeNames[kMaxNumKeys] = {"atime0", "atime1", "atime2", "atime3",
                                                             "atime4", "atime5", "atime6", "atime7"};
    for (int i = 0; i < kMaxNumKeys; ++i)
        transfer.Transfer(m_Keys[i], kKeyNames[i], kFieldMetaFlags);
    for (int i = 0; i < kMaxNumKeys; ++i)
        transfer.Transfer(m_ColorTimes[i], kColorTimeNames[i], kFieldMetaFlags);
    for (int i = 0; i < kMaxNumKeys; ++i)
        transfer.Transfer(m_AlphaTimes[i], kAlphaTimeNames[i], kFieldMetaFlags);
    transfer.Transfer(m_NumColorKeys, "m_NumColorKeys", kFieldMetaFlags);
    transfer.Transfer(m_NumAlphaKeys, "m_NumAlphaKeys", kFieldMetaFlags);
    transfer.Align();
    if (transfer.IsReading())
        RepairKeyCountsAfterRead();
}

// A gradient precomputed for per-particle evaluation: the colour at every distinct key time,
// so that evaluation only blends between neighbouring entries.
struct OptimizedGradient
{
    std::uint32_t colors[16];      // packed colour (ColorRGBA32 bytes) at times[i]
    std::uint32_t times[16];       // distinct key times, ascending, in 16-bit units
    std::uint32_t reciprocals[16]; // for i >= 1: 2^24 / (times[i] - times[i - 1], or 1) + 1
    std::int32_t count;            // number of valid times, 1..16

    static void Build(const GradientNEW& gradient, OptimizedGradient& out);
};
