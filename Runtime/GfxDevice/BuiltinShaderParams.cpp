/*
 * Translates built-in shader parameter names to fixed indices and back. The literal name lists
 * follow the order of the enums; InitBuiltinShaderParamNames copies them, plus some aliases, into
 * tables sorted by strcmp, which the index getters binary-search through Lookup. The tables hang
 * off one global pointer, are built on the first lookup or vector-name query and live until
 * CleanupBuiltinShaderParamNames; a later lookup builds them again. The two Record functions use
 * the per-draw tables to fill a program's location block.
 */
#include "Runtime/GfxDevice/BuiltinShaderParams.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// The position in the list is the PerDrawShaderParam value, so the order must follow that enum.
// Too few entries would still compile and leave null pointers at the end, from which
// InitBuiltinShaderParamNames cannot build a std::string.
const char* const kPerDrawMatrixNames[kShaderInstanceMatCount] = {
    "glstate_matrix_mvp",       "glstate_matrix_modelview0", "_Object2World",
    "_World2Object",            "glstate_matrix_transpose_modelview0",
    "glstate_matrix_invtrans_modelview0",
    "glstate_matrix_texture0",  "glstate_matrix_texture1",   "glstate_matrix_texture2",
    "glstate_matrix_texture3",  "glstate_matrix_texture4",   "glstate_matrix_texture5",
    "glstate_matrix_texture6",  "glstate_matrix_texture7",   "_glesNormalMatrix"};

// Indexed by BuiltinShaderMatrixParam. The four shadow matrices must stay adjacent, at 5 to 8,
// because the alias loop in InitBuiltinShaderParamNames counts up from the first.
const char* const kMatrixNames[kShaderMatCount] = {
    "korva_MatrixV",       "glstate_matrix_projection", "korva_MatrixVP",     "_WorldToCamera",
    "_CameraToWorld",      "_World2Shadow",             "_World2Shadow1",     "_World2Shadow2",
    "_World2Shadow3",      "korva_LightmapMatrix",      "_Projector",         "_ProjectorDistance",
    "_ProjectorClip",      "_GUIClipTextureMatrix",     "_LightMatrix0"};

// The spellings gray and grey are separate entries (3 and 4), each with its own value. The first
// twelve names have their _TexelSize vector at kShaderVecWhiteTexelSize plus the index, such as
// lightmap at 85 + 8 = 93; two other vectors then come in between, which puts that of
// _DitherMaskLOD, entry 12, at 99.
const char* const kTexEnvNames[kShaderTexEnvCount] = {
    "white",          "black",          "red",        "gray",           "grey",
    "grayscaleRamp",  "greyscaleRamp",  "bump",       "lightmap",       "korva_Lightmap",
    "korva_LightmapInd", "korva_LightmapThird", "_DitherMaskLOD", "korva_RandomRotation16"};

// Vector names from index 32 on; the four groups of eight light vectors come first.
const char* const kVectorNamesFrom32[kShaderVecCount - 32] = {
    "glstate_lightmodel_ambient", "_WorldSpaceLightPos0", "_LightColor0", "_WorldSpaceCameraPos",
    "_ProjectionParams", "_ScreenParams", "_ZBufferParams", "_LightPositionRange", "korva_Ambient",
    "korva_LightmapFade", "_ShadowOffsets0", "_ShadowOffsets1", "_ShadowOffsets2", "_ShadowOffsets3",
    "_LightShadowData", "korva_LightShadowBias", "_LightSplitsNear", "_LightSplitsFar",
    "korva_ShadowSplitSpheres0", "korva_ShadowSplitSpheres1", "korva_ShadowSplitSpheres2",
    "korva_ShadowSplitSpheres3", "korva_ShadowSplitSqRadii", "korva_ShadowFadeCenterAndType", "korva_SHAr",
    "korva_SHAg", "korva_SHAb", "korva_SHBr", "korva_SHBg", "korva_SHBb", "korva_SHC", "_Time", "_SinTime",
    "_CosTime", "_PiTime", "korva_DeltaTime", "korva_4LightPosX0", "korva_4LightPosY0", "korva_4LightPosZ0",
    "korva_4LightAtten0", "korva_LightmapST", "korva_FogStart", "korva_FogEnd", "korva_FogDensity",
    "korva_FogColor", "korva_ColorSpaceGrey", "korva_NPOTScale", "korva_CameraWorldClipPlanes0",
    "korva_CameraWorldClipPlanes1", "korva_CameraWorldClipPlanes2", "korva_CameraWorldClipPlanes3",
    "korva_CameraWorldClipPlanes4", "korva_CameraWorldClipPlanes5", "white_TexelSize", "black_TexelSize",
    "red_TexelSize", "gray_TexelSize", "grey_TexelSize", "grayscaleRamp_TexelSize", "greyscaleRamp_TexelSize",
    "bump_TexelSize", "lightmap_TexelSize", "korva_Lightmap_TexelSize", "korva_LightmapInd_TexelSize",
    "korva_LightmapThird_TexelSize", "_LightTextureB0_TexelSize", "_GUIClipTexture_TexelSize",
    "_DitherMaskLOD_TexelSize", "korva_RandomRotation16_TexelSize", "_glesFFColor", "_glesTextureEnvColor0",
    "_glesTextureEnvColor1", "_glesTextureEnvColor2", "_glesTextureEnvColor3", "_glesTextureEnvColor4",
    "_glesTextureEnvColor5", "_glesTextureEnvColor6", "_glesTextureEnvColor7", "_glesFrontMaterial.emission",
    "_glesFrontMaterial.ambient", "_glesFrontMaterial.diffuse", "_glesFrontMaterial.specular",
    "_glesFrontMaterial.shininess", "_glesAlphaTestReference", "_glesFogColor", "_glesFogParams"};
static_assert(sizeof(kVectorNamesFrom32) / sizeof(kVectorNamesFrom32[0]) == kShaderVecCount - 32);

struct NamedIndex
{
    std::string name;
    int index;
};
using NameTable = std::vector<NamedIndex>;

struct BuiltinTables
{
    // Sorting the lookup tables loses the index order, so the way back from index to name needs
    // this list. It holds one name per index and no aliases.
    std::vector<std::string> vectorNames; // by index
    NameTable vectors, matrices, texEnvs, perDrawMatrices, perDrawScale;
};
BuiltinTables* gTables = nullptr;

// Must use the same strcmp order as the search in Lookup, or lower_bound would miss names that are
// present.
void SortTable(NameTable& table)
{
    std::sort(table.begin(), table.end(), [](const NamedIndex& a, const NamedIndex& b) {
        return std::strcmp(a.name.c_str(), b.name.c_str()) < 0;
    });
}

// The table is passed as a pointer to member because gTables may still be null at the call; it is
// resolved only after the build.
bool Lookup(const NameTable BuiltinTables::*table, const char* name, int& index)
{
    if (gTables == nullptr)
        InitBuiltinShaderParamNames();
    const NameTable& entries = gTables->*table;
    auto it = std::lower_bound(entries.begin(), entries.end(), name, [](const NamedIndex& entry, const char* key) {
        return std::strcmp(entry.name.c_str(), key) < 0;
    });
    // lower_bound stops at the first name not less than the key, which for an unknown name is a
    // neighbour or the end: korva_Fog lands on korva_FogColor and is rejected here.
    if (it == entries.end() || std::strcmp(it->name.c_str(), name) != 0)
        return false;
    index = it->index;
    return true;
}

std::string Numbered(const char* prefix, int number, const char* suffix = "")
{
    return prefix + std::to_string(number) + suffix;
}
}

void InitBuiltinShaderParamNames()
{
    if (gTables != nullptr)
        return;
    BuiltinTables* tables = new BuiltinTables();
    const char* const lightGroups[4] = {"korva_LightColor", "korva_LightPosition", "glstate_light", "korva_LightAtten"};
    for (int group = 0; group < 4; ++group)
    {
        // The index is group * 8 + light, so korva_LightPosition3 gets 1 * 8 + 3 = 11. Spot
        // directions carry the number inside the name and need the suffix form.
        for (int light = 0; light < 8; ++light)
            tables->vectorNames.push_back(group == 2 ? Numbered("glstate_light", light, "_spotDirection")
                                                     : Numbered(lightGroups[group], light));
    }
    for (const char* name : kVectorNamesFrom32)
        tables->vectorNames.push_back(name);
    for (int index = 0; index < kShaderVecCount; ++index)
        tables->vectors.push_back({tables->vectorNames[index], index});
    // Aliases for the first four lights: glstate_light1_position and korva_LightPosition1 both
    // give index 9. They go only into the lookup table, so the name reported for 9 stays
    // korva_LightPosition1.
    for (int light = 0; light < 4; ++light)
    {
        tables->vectors.push_back({Numbered("glstate_light", light, "_diffuse"), kShaderVecLight0Diffuse + light});
        tables->vectors.push_back({Numbered("glstate_light", light, "_position"), kShaderVecLight0Position + light});
        tables->vectors.push_back({Numbered("glstate_light", light, "_attenuation"), kShaderVecLight0Atten + light});
    }

    for (int index = 0; index < kShaderMatCount; ++index)
        tables->matrices.push_back({kMatrixNames[index], index});
    // korva_World2Shadow and korva_World2Shadow0 both mean entry 5, and korva_World2Shadow3 means
    // 5 + 3 = 8, the same as _World2Shadow3.
    tables->matrices.push_back({"korva_World2Shadow", kShaderMatWorld2Shadow});
    for (int split = 0; split < 4; ++split)
        tables->matrices.push_back({Numbered("korva_World2Shadow", split), kShaderMatWorld2Shadow + split});

    for (int index = 0; index < kShaderTexEnvCount; ++index)
        tables->texEnvs.push_back({kTexEnvNames[index], index});
    for (int index = 0; index < kShaderInstanceMatCount; ++index)
        tables->perDrawMatrices.push_back({kPerDrawMatrixNames[index], index});
    tables->perDrawScale.push_back({"korva_Scale", 0});

    for (NameTable* table : {&tables->vectors, &tables->matrices, &tables->texEnvs, &tables->perDrawMatrices,
                             &tables->perDrawScale})
        SortTable(*table);
    // Published last, once each table is filled and sorted.
    gTables = tables;
}

void CleanupBuiltinShaderParamNames()
{
    delete gTables;
    gTables = nullptr;
}

bool GetBuiltinVectorParamIndex(const char* name, int& index)
{
    return Lookup(&BuiltinTables::vectors, name, index);
}

bool GetBuiltinMatrixParamIndex(const char* name, int& index)
{
    return Lookup(&BuiltinTables::matrices, name, index);
}

bool GetBuiltinTexEnvParamIndex(const char* name, int& index)
{
    return Lookup(&BuiltinTables::texEnvs, name, index);
}

bool GetPerDrawMatrixParamIndex(const char* name, int& index)
{
    return Lookup(&BuiltinTables::perDrawMatrices, name, index);
}

bool GetPerDrawScaleParamIndex(const char* name, int& index)
{
    return Lookup(&BuiltinTables::perDrawScale, name, index);
}

// The returned pointer refers to a string inside gTables and dies with
// CleanupBuiltinShaderParamNames; the other name getters return literals.
const char* GetBuiltinVectorParamName(int index)
{
    if (gTables == nullptr)
        InitBuiltinShaderParamNames();
    return gTables->vectorNames[index].c_str();
}

const char* GetBuiltinMatrixParamName(int index)
{
    return kMatrixNames[index];
}

const char* GetBuiltinTexEnvParamName(int index)
{
    return kTexEnvNames[index];
}

const char* GetPerDrawMatrixParamName(int index)
{
    return kPerDrawMatrixNames[index];
}

bool RecordPerDrawMatrixParam(BuiltinShaderParamIndices& indices, const char* name, int location, int rows, int cols)
{
    int index = 0;
    if (!GetPerDrawMatrixParamIndex(name, index))
        return false;
    indices.mat[index].gpuIndex = location;
    indices.mat[index].rows = static_cast<uint16_t>(rows);
    indices.mat[index].cols = static_cast<uint16_t>(cols);
    return true;
}

bool RecordPerDrawScaleParam(BuiltinShaderParamIndices& indices, const char* name, int location, int count)
{
    int index = 0;
    if (!GetPerDrawScaleParamIndex(name, index))
        return false;
    // The looked-up index, 0, only tells that the name matched. As a slot it would overwrite the
    // MVP entry, so the data goes to slot 15.
    indices.mat[kShaderInstanceScale].gpuIndex = location;
    indices.mat[kShaderInstanceScale].rows = static_cast<uint16_t>(count);
    indices.mat[kShaderInstanceScale].cols = 1;
    return true;
}
