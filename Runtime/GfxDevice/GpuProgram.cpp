#include "Runtime/GfxDevice/GpuProgram.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "External/facetry/Library/FacetryGlobals.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles20/GlslGpuProgramGLES20.h"
#include "Runtime/Utilities/Log.h"

namespace
{
const int kRendererAcceptsEverything = 4;
const int kRendererGLES20Compatible = 10;

// Texts for other graphics APIs; this device skips them.
const char* const kSkippedPrefixes[] = {"!!ARBvp1.0", "3.0-!!ARBvp1.0", "!!ARBfp1.0", "3.0-!!ARBfp1.0", "!!GLSL",
                                        "!!GLES3"};
const char* const kOtherAPIPrefixes[] = {
    "vs_1_1", "vs_2_0",  "vs_3_0",  "ps_2_0",  "ps_3_0",  "vs_4_0_level_9", "ps_4_0_level_9", "vs_dx11",
    "vs_4_0", "vs_5_0",  "ps_dx11", "ps_4_0",  "ps_5_0",  "gs_4_0",         "gs_5_0",         "hs_5_0",
    "ds_5_0", "vs_360",  "ps_360",  "sce_vp_rsx", "sce_fp_rsx", "agal_vs",   "agal_ps"};

bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

enum TextKind
{
    kTextSkipped,
    kTextGLES,
    kTextATI,
    kTextUnknown
};

TextKind ClassifyText(const char* text)
{
    for (const char* prefix : kSkippedPrefixes)
    {
        if (StartsWith(text, prefix))
            return kTextSkipped;
    }
    if (StartsWith(text, "!!GLES"))
        return kTextGLES;
    if (StartsWith(text, "!!ATIfs1.0"))
        return kTextATI;
    for (const char* prefix : kOtherAPIPrefixes)
    {
        if (StartsWith(text, prefix))
            return kTextSkipped;
    }
    return kTextUnknown;
}

int CurrentRenderer()
{
    return IsGfxDeviceCreated() ? GetGfxDevice().GetRenderer() : 0;
}

bool TakesGLESTexts(int renderer)
{
    return renderer == kGfxRendererOpenGLES20 || renderer == kRendererGLES20Compatible;
}

void ReportATI()
{
    ConsolePrintf("@TODO: found ATIfs1.0 shader; those are not supported anymore\n");
}
}

bool IsGpuProgramTextSupported(const char* text)
{
    const int renderer = CurrentRenderer();
    if (renderer == kRendererAcceptsEverything)
        return true;
    switch (ClassifyText(text))
    {
        case kTextSkipped:
            return false;
        case kTextGLES:
            return TakesGLESTexts(renderer);
        case kTextATI:
            ReportATI();
            return false;
        default:
            return true; // so that its creation reports it
    }
}

GpuProgram* CreateGpuProgramFromText(SubProgram& owner, const char* text, ShaderErrors& errors,
                                     PropertyNamesSet* names)
{
    switch (ClassifyText(text))
    {
        case kTextSkipped:
            return nullptr;
        case kTextGLES:
            return TakesGLESTexts(CurrentRenderer()) ? new GlslGpuProgramGLES20(owner, text + 6, names) : nullptr;
        case kTextATI:
            ReportATI();
            return nullptr;
        default:
            break;
    }
    if (std::strcmp(text, "!!error") == 0)
        ConsolePrintf("Shader had programs with errors, disabling subshader\n");
    else if (text[0] == '\0')
        AddShaderError(errors, "Empty program string", -1, false);
    else
        AddShaderError(errors, "Unrecognized program string: " + std::string(text, strnlen(text, 10)) + " ...", -1,
                       false);
    return nullptr;
}

// Parameters -----------------------------------------------------------------------------------

void GpuProgramParameters::AddVectorParam(int location, const char* name, int colCount, PropertyNamesSet* names)
{
    if (RecordPerDrawScaleParam(m_BuiltinParams, name, location, colCount))
        return;
    ValueParameter param;
    param.name = FastPropertyName(name);
    param.location = location;
    param.colCount = uint8_t(colCount);
    m_ValueParams.push_back(param);
    m_ValuesSize += 16;
    m_Sorted = false;
    if (names != nullptr)
        names->Add(param.name, 16);
}

void GpuProgramParameters::AddMatrixParam(int location, const char* name, int rowCount, int colCount,
                                          PropertyNamesSet* names)
{
    if (RecordPerDrawMatrixParam(m_BuiltinParams, name, location, rowCount, colCount))
        return;
    ValueParameter param;
    param.name = FastPropertyName(name);
    param.location = location;
    param.rowCount = uint8_t(rowCount);
    param.colCount = uint8_t(colCount);
    m_ValueParams.push_back(param);
    m_ValuesSize += 68;
    m_Sorted = false;
    if (names != nullptr)
        names->Add(param.name, 68);
}

void GpuProgramParameters::AddTextureParam(int location, int samplerIndex, const char* name, int dimension,
                                           PropertyNamesSet* names)
{
    TextureParameter param;
    param.name = FastPropertyName(name);
    param.location = location;
    param.samplerIndex = samplerIndex;
    param.dimension = dimension;
    m_TextureParams.push_back(param);
    m_ValuesSize += 80;
    m_Sorted = false;
    if (names != nullptr)
        names->Add(param.name, 4);
}

void GpuProgramParameters::AddBufferParam(int location, const char* name, PropertyNamesSet* names)
{
    BufferParameter param;
    param.name = FastPropertyName(name);
    param.location = location;
    m_BufferParams.push_back(param);
    m_ValuesSize += 4;
    if (names != nullptr)
        names->Add(param.name, 4);
}

void GpuProgramParameters::MakeReady()
{
    if (m_Sorted)
        return;
    std::stable_sort(m_ValueParams.begin(), m_ValueParams.end(),
                     [](const ValueParameter& a, const ValueParameter& b) { return a.name.index < b.name.index; });
    m_Sorted = true;
}

const GpuProgramParameters::ValueParameter* GpuProgramParameters::FindParam(FastPropertyName name)
{
    MakeReady();
    auto found = std::lower_bound(m_ValueParams.begin(), m_ValueParams.end(), name.index,
                                  [](const ValueParameter& param, int id) { return param.name.index < id; });
    return found != m_ValueParams.end() && found->name == name ? &*found : nullptr;
}

uint8_t* GpuProgramParameters::PrepareValues(const PropertySheet* sheet, uint8_t* buffer)
{
    MakeReady();
    for (const ValueParameter& param : m_ValueParams)
    {
        if (param.arraySize == 1 && param.rowCount == 1)
        {
            float value[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            if (param.colCount == 1)
                value[0] = *FindFloatProperty(sheet, param.name);
            else
                std::memcpy(value, FindVectorProperty(sheet, param.name), sizeof(value));
            std::memcpy(buffer, value, sizeof(value));
            buffer += sizeof(value);
            continue;
        }
        int count = 0;
        const int wanted = std::max(param.arraySize * param.rowCount * param.colCount, 16);
        const float* values = FindMatrixProperty(sheet, param.name, wanted, &count);
        count = std::min(count, 16);
        const int32_t countWord = count;
        std::memcpy(buffer, &countWord, sizeof(countWord));
        std::memset(buffer + 4, 0, 16 * sizeof(float));
        std::memcpy(buffer + 4, values, size_t(count) * sizeof(float));
        buffer += 4 + 16 * sizeof(float);
    }
    for (const TextureParameter& param : m_TextureParams)
    {
        TexEnvData data = {};
        if (TexEnv* texEnv = FindTexEnvProperty(sheet, param.name, param.dimension))
            texEnv->PrepareData(param.name, sheet, data);
        std::memcpy(buffer, &data, sizeof(data));
        buffer += sizeof(data);
    }
    for (const BufferParameter& param : m_BufferParams)
    {
        const int32_t handle = *FindBufferProperty(sheet, param.name);
        std::memcpy(buffer, &handle, sizeof(handle));
        buffer += sizeof(handle);
    }
    return buffer;
}
