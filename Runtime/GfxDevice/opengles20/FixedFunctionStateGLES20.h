#pragma once
// The fixed-function state a draw without a GLSL program is generated for: built before each
// such draw from the device state, it keys the caches of generated shaders and programs.
#include <cstdint>

struct FixedFunctionStateGLES20
{
    static constexpr int kMaxUnits = 8;

    FixedFunctionStateGLES20();

    int32_t colorCombiners[kMaxUnits]; // -1 for units not in use
    int32_t alphaCombiners[kMaxUnits];
    uint8_t cubeMap[kMaxUnits];
    int32_t texGen[kMaxUnits];  // 0 none, 1 sphere map, 2 object linear, 3 eye linear, 4 cube reflection, 5 cube normal
    int32_t textureUnits;
    uint32_t lightTypes;        // 4 bits per light
    uint32_t textureMatrixBits; // unit u: bit 2u needs its matrix, bit 2u + 1 projected
    bool lighting;
    bool separateSpecular;
    bool allLightsDirectional;
    uint8_t lightCount;
    uint8_t fogMode;
    uint8_t alphaTest; // the comparison that passes; 0 none
    bool noVertexColor;
    bool colorMaterial2; // ambient and diffuse from the vertex colour
    bool colorMaterial1; // emission from the vertex colour
    bool lastFlag;       // never set by this device; compared by the caches

    int GetLightType(int light) const { return int((lightTypes >> (4 * light)) & 0xF); }
    bool NeedsMatrix(int unit) const { return (textureMatrixBits >> (2 * unit)) & 1; }
    bool IsProjected(int unit) const { return (textureMatrixBits >> (2 * unit + 1)) & 1; }
};

// Orders keys by the fields the vertex generator reads.
struct VertexShaderKeyLess
{
    bool operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const;
};
// Orders keys by the fields the fragment generator reads.
struct FragmentShaderKeyLess
{
    bool operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const;
};
// Orders keys by every field.
struct ProgramKeyLess
{
    bool operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const;
};
