/*
 * Starts every matrix at zero and gives four light positions, vector indices 8 to 11, x = 1.
 */
#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"

#include <algorithm>

BuiltinShaderParamValues::BuiltinShaderParamValues()
{
    for (Matrix4x4f& matrix : m_Matrices)
        std::fill(matrix.m_Data, matrix.m_Data + 16, 0.0f);
    for (int light = 0; light < 4; ++light)
        m_Vectors[kShaderVecLight0Position + light].x = 1.0f;
}
