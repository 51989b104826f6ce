#include "Runtime/GfxDevice/opengles20/FixedFunctionStateGLES20.h"

#include <tuple>

namespace
{
auto VertexFields(const FixedFunctionStateGLES20& s)
{
    return std::tie(s.lighting, s.separateSpecular, s.lightCount, s.allLightsDirectional, s.lightTypes,
                    s.textureMatrixBits, s.noVertexColor, s.colorMaterial2, s.colorMaterial1, s.fogMode,
                    s.textureUnits);
}

// Negative, zero or positive as the per-unit fields of a order before, like or after those of b.
int CompareUnits(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b, bool combiners)
{
    for (int unit = 0; unit < a.textureUnits && unit < FixedFunctionStateGLES20::kMaxUnits; ++unit)
    {
        const auto left = std::tie(a.cubeMap[unit], a.texGen[unit]);
        const auto right = std::tie(b.cubeMap[unit], b.texGen[unit]);
        if (left != right)
            return left < right ? -1 : 1;
        if (!combiners)
            continue;
        const auto leftCombiners = std::tie(a.colorCombiners[unit], a.alphaCombiners[unit]);
        const auto rightCombiners = std::tie(b.colorCombiners[unit], b.alphaCombiners[unit]);
        if (leftCombiners != rightCombiners)
            return leftCombiners < rightCombiners ? -1 : 1;
    }
    return 0;
}

int CompareCombiners(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b)
{
    for (int unit = 0; unit < a.textureUnits && unit < FixedFunctionStateGLES20::kMaxUnits; ++unit)
    {
        const auto left = std::tie(a.colorCombiners[unit], a.alphaCombiners[unit]);
        const auto right = std::tie(b.colorCombiners[unit], b.alphaCombiners[unit]);
        if (left != right)
            return left < right ? -1 : 1;
    }
    return 0;
}
}

FixedFunctionStateGLES20::FixedFunctionStateGLES20()
    : textureUnits(0), lightTypes(0), textureMatrixBits(0), lighting(false), separateSpecular(true),
      allLightsDirectional(false), lightCount(0), fogMode(0), alphaTest(0), noVertexColor(false),
      colorMaterial2(false), colorMaterial1(false), lastFlag(false)
{
    for (int unit = 0; unit < kMaxUnits; ++unit)
    {
        colorCombiners[unit] = -1;
        alphaCombiners[unit] = -1;
        cubeMap[unit] = 0;
        texGen[unit] = 0;
    }
}

bool VertexShaderKeyLess::operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const
{
    if (VertexFields(a) != VertexFields(b))
        return VertexFields(a) < VertexFields(b);
    return CompareUnits(a, b, false) < 0;
}

bool FragmentShaderKeyLess::operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const
{
    const auto left = std::tie(a.fogMode, a.textureUnits);
    const auto right = std::tie(b.fogMode, b.textureUnits);
    if (left != right)
        return left < right;
    if (const int units = CompareUnits(a, b, true); units != 0)
        return units < 0;
    return std::tie(a.lastFlag, a.alphaTest) < std::tie(b.lastFlag, b.alphaTest);
}

bool ProgramKeyLess::operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const
{
    if (VertexFields(a) != VertexFields(b))
        return VertexFields(a) < VertexFields(b);
    if (const int units = CompareUnits(a, b, false); units != 0)
        return units < 0;
    if (const int combiners = CompareCombiners(a, b); combiners != 0)
        return combiners < 0;
    return std::tie(a.lastFlag, a.alphaTest) < std::tie(b.lastFlag, b.alphaTest);
}
