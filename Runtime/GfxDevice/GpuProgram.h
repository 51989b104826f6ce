#pragma once
// Device programs made from the program texts of a shader pass, and the parameter tables that
// say which uniforms a program reads and where.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "External/facetry/Library/FastPropertyName.h"
#include "External/facetry/Library/ShaderErrors.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"

class PropertySheet;
class SubProgram;

// Kinds of GpuProgram; the OpenGL ES 2.0 device binds only GLSL ES programs.
enum GpuProgramKind
{
    kGpuProgramNone = -1,
    kGpuProgramGLSLES = 6,
};

class GpuProgram
{
public:
    virtual ~GpuProgram() = default;
    int GetKind() const { return m_Kind; }
    bool IsSupported() const { return !m_NotSupported; }
    void SetNotSupported(bool notSupported) { m_NotSupported = notSupported; }

protected:
    int m_Kind = kGpuProgramNone;
    bool m_NotSupported = false;
};

class GpuProgramGL : public GpuProgram
{
protected:
    std::string m_SourceText;
    unsigned int m_Programs[4] = {0, 0, 0, 0}; // by fog mode
};

// The ordinary properties a pass's programs read, with the bytes their values take.
struct PropertyNamesSet
{
    std::set<int> names;
    int valueSize = 0;

    void Add(FastPropertyName name, int size)
    {
        if (name.IsBuiltin() || !name.IsValid())
            return;
        if (names.insert(name.index).second)
            valueSize += size;
    }
};

class GpuProgramParameters
{
public:
    struct ValueParameter
    {
        FastPropertyName name;
        int location = -1;
        int arraySize = 1;
        uint8_t rowCount = 1; // 1 vectors and floats, 4 (or 3) matrices
        uint8_t colCount = 1;
    };
    struct TextureParameter
    {
        FastPropertyName name;
        int location = -1; // the texture unit the sampler reads
        int samplerIndex = 0;
        int dimension = 0;
    };
    struct BufferParameter
    {
        FastPropertyName name;
        int location = -1;
    };

    // korva_Scale and the per-draw matrices go to the built-in block instead of the lists.
    void AddVectorParam(int location, const char* name, int colCount, PropertyNamesSet* names);
    void AddMatrixParam(int location, const char* name, int rowCount, int colCount, PropertyNamesSet* names);
    void AddTextureParam(int location, int samplerIndex, const char* name, int dimension, PropertyNamesSet* names);
    void AddBufferParam(int location, const char* name, PropertyNamesSet* names);

    // Sorts the value parameters by identifier once they changed.
    void MakeReady();
    // Null when the program has no value parameter of that identifier.
    const ValueParameter* FindParam(FastPropertyName name);

    const std::vector<ValueParameter>& GetValueParams() const { return m_ValueParams; }
    const std::vector<TextureParameter>& GetTextureParams() const { return m_TextureParams; }
    const std::vector<BufferParameter>& GetBufferParams() const { return m_BufferParams; }
    const BuiltinShaderParamIndices& GetBuiltinParams() const { return m_BuiltinParams; }
    BuiltinShaderParamIndices& GetBuiltinParams() { return m_BuiltinParams; }
    int GetValuesSize() const { return m_ValuesSize; }

    // Writes every parameter's current value from the sheet (values, then texture records, then
    // buffer handles) and returns the end of what it wrote; buffer holds GetValuesSize bytes.
    uint8_t* PrepareValues(const PropertySheet* sheet, uint8_t* buffer);

private:
    std::vector<ValueParameter> m_ValueParams;
    std::vector<TextureParameter> m_TextureParams;
    std::vector<BufferParameter> m_BufferParams;
    BuiltinShaderParamIndices m_BuiltinParams;
    int m_ValuesSize = 0;
    bool m_Sorted = true;
};

// Whether the current device can use a program text, by its prefix.
bool IsGpuProgramTextSupported(const char* text);
// The device program of a text, or null: other APIs' texts are skipped silently, unknown ones
// are reported in the error list.
GpuProgram* CreateGpuProgramFromText(SubProgram& owner, const char* text, ShaderErrors& errors,
                                     PropertyNamesSet* names);
