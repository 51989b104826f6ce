#pragma once
// GLSL ES texts for fixed-function state: lighting, material, texture stages with their
// combiners and coordinate generation, fog and alpha test.
#include <string>

#include "Runtime/GfxDevice/opengles20/FixedFunctionStateGLES20.h"

std::string GenerateFixedFunctionVertexShader(const FixedFunctionStateGLES20& state);
std::string GenerateFixedFunctionFragmentShader(const FixedFunctionStateGLES20& state);

// What a combiner statement writes: all four components, the colour or the alpha.
enum CombinerPart
{
    kCombinerPartAll = 0,
    kCombinerPartRGB = 1,
    kCombinerPartAlpha = 2,
};
// The statement of one combiner word for a unit, or an empty text when the part is not written
// (the alpha of a dot3 combiner).
std::string GenerateCombinerStatement(uint32_t combiner, int unit, CombinerPart part);
