#pragma once
// Colours: four floats (ColorRGBAf) or four bytes (ColorRGBA32), both red, green, blue, alpha
// in memory order.
#include <cstdint>
#include <cstring>

class ColorRGBAf
{
public:
    float r, g, b, a;

    ColorRGBAf() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}
    ColorRGBAf(float inR, float inG, float inB, float inA) : r(inR), g(inG), b(inB), a(inA) {}

    static const char* GetTypeString() { return "ColorRGBA"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(r, "r");
        transfer.Transfer(g, "g");
        transfer.Transfer(b, "b");
        transfer.Transfer(a, "a");
    }
};

// value clamped to [0, 1] (NaN to 0) and scaled to 0..scale, rounded half up.
inline std::uint32_t QuantizeUnitFloat(float value, float scale)
{
    if (value > 1.0f)
        value = 1.0f;
    if (!(value > 0.0f))
        value = 0.0f;
    return static_cast<std::uint32_t>(value * scale + 0.5f);
}
inline std::uint8_t NormalizedFloatToByte(float value)
{
    return static_cast<std::uint8_t>(QuantizeUnitFloat(value, 255.0f));
}

class ColorRGBA32
{
public:
    std::uint8_t r, g, b, a;

    ColorRGBA32() : r(0), g(0), b(0), a(0) {}
    ColorRGBA32(std::uint8_t inR, std::uint8_t inG, std::uint8_t inB, std::uint8_t inA) : r(inR), g(inG), b(inB), a(inA) {}
    explicit ColorRGBA32(const ColorRGBAf& c)
        : r(NormalizedFloatToByte(c.r)), g(NormalizedFloatToByte(c.g)), b(NormalizedFloatToByte(c.b)),
          a(NormalizedFloatToByte(c.a))
    {
    }

    // The four bytes as one word, in memory order (red in the low byte on this machine).
    std::uint32_t GetUInt32() const
    {
        const std::uint8_t bytes[4] = {r, g, b, a};
        std::uint32_t packed;
        std::memcpy(&packed, bytes, sizeof(packed));
        return packed;
    }
    static ColorRGBA32 FromUInt32(std::uint32_t packed)
    {
        std::uint8_t bytes[4];
        std::memcpy(bytes, &packed, sizeof(packed));
        return ColorRGBA32(bytes[0], bytes[1], bytes[2], bytes[3]);
    }

    bool operator==(const ColorRGBA32& c) const { return GetUInt32() == c.GetUInt32(); }
    bool operator!=(const ColorRGBA32& c) const { return !(*this == c); }

    static const char* GetTypeString() { return "ColorRGBA"; }
    // Streamed as one UInt32 "rgba" holding the four bytes (node version 2; the field hidden in
    // the editor, meta flag 1).
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        std::uint32_t rgba = GetUInt32();
        transfer.TransferWithTypeString(rgba, "rgba", "UInt32", 1);
        *this = FromUInt32(rgba);
    }
};
static_assert(sizeof(ColorRGBA32) == 4, "ColorRGBA32 is four packed bytes");
