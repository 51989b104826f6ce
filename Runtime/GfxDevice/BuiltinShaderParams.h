#pragma once
// Shader parameters that no material sets (lights, fog, time, camera, per-draw matrices,
// default textures) are recognised by name. A name found in one of the tables gets a property
// identifier that encodes its table and index, so sheets and programs read the value straight
// from the device.
#include <cstdint>

enum BuiltinShaderVectorParam
{
    kShaderVecLight0Diffuse = 0,       // korva_LightColor0..7
    kShaderVecLight0Position = 8,      // korva_LightPosition0..7
    kShaderVecLight0SpotDirection = 16,
    kShaderVecLight0Atten = 24,        // korva_LightAtten0..7
    kShaderVecLightModelAmbient = 32,
    kShaderVecWorldSpaceLightPos0 = 33,
    kShaderVecLightColor0 = 34,
    kShaderVecWorldSpaceCameraPos = 35,
    kShaderVecProjectionParams = 36,
    kShaderVecScreenParams = 37,
    kShaderVecZBufferParams = 38,
    kShaderVecTime = 63,
    kShaderVecFogStart = 73,
    kShaderVecFogEnd = 74,
    kShaderVecFogDensity = 75,
    kShaderVecFogColor = 76,
    kShaderVecWhiteTexelSize = 85,
    kShaderVecFFColor = 101,
    kShaderVecFFTextureEnvColor0 = 102, // _glesTextureEnvColor0..7
    kShaderVecFFMatEmission = 110,
    kShaderVecFFMatAmbient = 111,
    kShaderVecFFMatDiffuse = 112,
    kShaderVecFFMatSpecular = 113,
    kShaderVecFFMatShininess = 114,
    kShaderVecFFAlphaTestRef = 115,
    kShaderVecFFFogColor = 116,
    kShaderVecFFFogParams = 117,
    kShaderVecCount = 118
};

enum BuiltinShaderMatrixParam
{
    kShaderMatView = 0,       // korva_MatrixV
    kShaderMatProj = 1,       // glstate_matrix_projection
    kShaderMatViewProj = 2,   // korva_MatrixVP
    kShaderMatWorldToCamera = 3,
    kShaderMatCameraToWorld = 4,
    kShaderMatWorld2Shadow = 5,
    kShaderMatLightmapMatrix = 9,
    kShaderMatGUIClipTextureMatrix = 13,
    kShaderMatLightMatrix0 = 14,
    kShaderMatCount = 15
};

enum BuiltinShaderTexEnvParam
{
    kShaderTexEnvWhite = 0,
    kShaderTexEnvCount = 14
};

// Matrices the device computes for each draw; korva_Scale follows them as entry 15 of a
// program's location block.
enum PerDrawShaderParam
{
    kShaderInstanceMatMVP = 0,
    kShaderInstanceMatMV = 1,
    kShaderInstanceMatM = 2,          // _Object2World
    kShaderInstanceMatInvM = 3,       // _World2Object
    kShaderInstanceMatTransMV = 4,
    kShaderInstanceMatInvTransMV = 5,
    kShaderInstanceMatTexture0 = 6,   // glstate_matrix_texture0..7
    kShaderInstanceMatNormalMatrix = 14,
    kShaderInstanceMatCount = 15,
    kShaderInstanceScale = 15,        // korva_Scale
    kShaderInstanceParamCount = 16
};

// Kind tags in the top two bits of a property identifier; the low 30 bits are the index.
constexpr uint32_t kShaderPropBuiltinVector = 0x40000000u;
constexpr uint32_t kShaderPropBuiltinMatrix = 0x80000000u;
constexpr uint32_t kShaderPropBuiltinTexEnv = 0xC0000000u;
constexpr uint32_t kShaderPropBuiltinMask = 0xC0000000u;
constexpr uint32_t kShaderPropBuiltinIndexMask = 0x3FFFFFFFu;

inline bool IsShaderPropertyBuiltin(int id) { return uint32_t(id) >= kShaderPropBuiltinVector && id != -1; }
inline bool IsShaderPropertyBuiltinVector(int id) { return (uint32_t(id) & kShaderPropBuiltinMask) == kShaderPropBuiltinVector; }
inline bool IsShaderPropertyBuiltinMatrix(int id) { return (uint32_t(id) & kShaderPropBuiltinMask) == kShaderPropBuiltinMatrix; }
inline bool IsShaderPropertyBuiltinTexEnv(int id)
{
    return (uint32_t(id) & kShaderPropBuiltinMask) == kShaderPropBuiltinTexEnv && id != -1;
}
inline int GetShaderPropertyBuiltinIndex(int id) { return int(uint32_t(id) & kShaderPropBuiltinIndexMask); }

// Where a program reads each per-draw parameter: location -1 means it does not use it.
struct BuiltinShaderParamIndices
{
    struct MatrixParamData
    {
        int gpuIndex = -1;
        uint16_t rows = 0; // the component count for korva_Scale
        uint16_t cols = 0;
    };
    MatrixParamData mat[kShaderInstanceParamCount];

    bool IsUsed(int index) const { return mat[index].gpuIndex >= 0; }
};

// Built on the first property-name conversion; freed with the property names.
void InitBuiltinShaderParamNames();
void CleanupBuiltinShaderParamNames();

// Exact byte-wise matches; on a miss false, and the output is left untouched.
bool GetBuiltinVectorParamIndex(const char* name, int& index);
bool GetBuiltinMatrixParamIndex(const char* name, int& index);
bool GetBuiltinTexEnvParamIndex(const char* name, int& index);
bool GetPerDrawMatrixParamIndex(const char* name, int& index);
bool GetPerDrawScaleParamIndex(const char* name, int& index);

// Names by index (no bounds checks: indices come from identifiers or known counts).
const char* GetBuiltinVectorParamName(int index);
const char* GetBuiltinMatrixParamName(int index);
const char* GetBuiltinTexEnvParamName(int index);
const char* GetPerDrawMatrixParamName(int index);

// Records a program's uniform in its location block when it is a per-draw matrix (location,
// rows, columns) or korva_Scale (location, component count). True when it was either.
bool RecordPerDrawMatrixParam(BuiltinShaderParamIndices& indices, const char* name, int location, int rows,
                              int cols);
bool RecordPerDrawScaleParam(BuiltinShaderParamIndices& indices, const char* name, int location, int count);
