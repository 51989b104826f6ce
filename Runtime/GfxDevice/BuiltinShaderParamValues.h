#pragma once
// The device's values of the built-in shader parameters, indexed by the built-in ids of
// BuiltinShaderParams.h. Per-draw matrices are not stored: the device computes them for each
// draw; korva_Scale is kept here.
#include "External/facetry/Library/TexEnv.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

class BuiltinShaderParamValues
{
public:
    // All zero, except the x of korva_LightPosition0 to 3, which is 1.
    BuiltinShaderParamValues();
    BuiltinShaderParamValues(const BuiltinShaderParamValues&) = delete;
    BuiltinShaderParamValues& operator=(const BuiltinShaderParamValues&) = delete;

    const Vector4f& GetVectorParam(int index) const { return m_Vectors[index]; }
    Vector4f& GetWritableVectorParam(int index) { return m_Vectors[index]; }
    void SetVectorParam(int index, const Vector4f& value) { m_Vectors[index] = value; }
    const Matrix4x4f& GetMatrixParam(int index) const { return m_Matrices[index]; }
    Matrix4x4f& GetWritableMatrixParam(int index) { return m_Matrices[index]; }
    void SetMatrixParam(int index, const Matrix4x4f& value) { m_Matrices[index] = value; }
    TexEnv& GetWritableTexEnvParam(int index) { return m_TexEnvs[index]; }
    const TexEnv& GetTexEnvParam(int index) const { return m_TexEnvs[index]; }
    const Vector4f& GetScale() const { return m_Scale; }
    void SetScale(const Vector4f& scale) { m_Scale = scale; }

private:
    Vector4f m_Vectors[kShaderVecCount];
    Matrix4x4f m_Matrices[kShaderMatCount];
    TexEnv m_TexEnvs[kShaderTexEnvCount];
    Vector4f m_Scale;
};
