/*
 * Turns built-in parameter names into indices and reads or writes the device's values through
 * them. Every access goes through LookUp, which keeps one table for vectors and one for matrices.
 */
#include "Runtime/Camera/ShaderParams.h"

#include <unordered_map>

#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
int LookUp(const char* name, bool matrix)
{
    // Main thread only; the lookup tables are built on first use.
    static std::unordered_map<const char*, int> vectors, matrices;
    std::unordered_map<const char*, int>& cache = matrix ? matrices : vectors;
    // The key is the pointer, not the text: equal text at another address is looked up again, and
    // a reused buffer would find the index of its former name.
    auto found = cache.find(name);
    if (found != cache.end())
        return found->second;
    int index = -1;
    const bool known = matrix ? GetBuiltinMatrixParamIndex(name, index) : GetBuiltinVectorParamIndex(name, index);
    if (!known)
        index = -1;
    // A failed lookup is kept too, as -1, so an unknown name costs one search and then does
    // nothing.
    cache.emplace(name, index);
    return index;
}
}

int GetBuiltinVectorIndex(const char* name)
{
    return LookUp(name, false);
}

int GetBuiltinMatrixIndex(const char* name)
{
    return LookUp(name, true);
}

void SetBuiltinVector(const char* name, const Vector4f& value)
{
    const int index = GetBuiltinVectorIndex(name);
    if (index >= 0 && IsGfxDeviceCreated())
        GetGfxDevice().GetBuiltinParamValues().SetVectorParam(index, value);
}

void SetBuiltinMatrix(const char* name, const Matrix4x4f& value)
{
    const int index = GetBuiltinMatrixIndex(name);
    if (index >= 0 && IsGfxDeviceCreated())
        GetGfxDevice().GetBuiltinParamValues().SetMatrixParam(index, value);
}

Vector4f GetBuiltinVector(const char* name)
{
    const int index = GetBuiltinVectorIndex(name);
    if (index < 0 || !IsGfxDeviceCreated())
        return Vector4f(0, 0, 0, 0);
    return GetGfxDevice().GetBuiltinParamValues().GetVectorParam(index);
}
