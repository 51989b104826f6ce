/*
 * Fills and frees the parse tree records without asking whether the device can use what they hold.
 * A parse starts from InitRootParserState, and programs then collect their parameters, channel
 * bindings and keywords. Order matters there: AddConstantBuffer redirects the vector and matrix
 * entries that follow it. Ownership runs downward through raw pointers, so deleting a ParserShader
 * also frees its subshaders, passes, program lists and programs.
 */
#include "External/facetry/Library/ShaderParserInterm.h"

#include <cmath>
#include <limits>

#include "External/facetry/Library/FastPropertyName.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace Facetry
{
ParserChannels::ParserChannels()
{
    // 0 is a real source code, so an empty slot has to be -1.
    for (int& slot : source)
        slot = -1;
}

void ParserChannels::Bind(int sourceChannel, int target, bool validate, ShaderErrors& errors)
{
    if (validate && !IsValidChannelBinding(sourceChannel, target, errors))
        return;
    if (target < 0 || target >= kParserChannelSlots)
        return;
    // A later binding to the same target replaces the earlier source. Binding 3 to 4 stores
    // source[4] = 3, then sets 0x10 in targetMask and 0x8 in sourceMask.
    source[target] = sourceChannel;
    targetMask |= 1u << target;
    // Targets 13 to 28 pass validation with any source, so the range is tested here: shifting by a
    // negative count, or by 32 and more, is undefined.
    if (sourceChannel >= 0 && sourceChannel < 32)
        sourceMask |= 1u << sourceChannel;
}

void ParserChannels::Merge(const ParserChannels& from)
{
    ShaderErrors unused;
    for (int target = 0; target < kParserChannelSlots; ++target)
    {
        // Slots that from leaves at -1 keep what this record already had.
        if (from.source[target] != -1)
            Bind(from.source[target], target, false, unused);
    }
}

bool IsValidChannelBinding(int source, int target, ShaderErrors& errors)
{
    // Targets 13 to 28 take any source; the others are tied to certain ones. 3 to 4 is accepted,
    // while 2 to 3 is refused because target 3 takes only source 1.
    const bool valid = (target >= 13 && target <= 28) || (source == 0 && target == 1) ||
                       (source == 1 && target == 3) || (source == 2 && target == 2) ||
                       (source >= 3 && source <= 5 && target >= 4 && target <= 12);
    if (!valid)
        AddShaderError(errors, FormatString("Invalid channel binding (%d to %d)", source, target), 0, false);
    return valid;
}

void InitRootParserState(ParserState& state)
{
    // The reset comes first, since it would wipe the fog ids set below.
    state = ParserState();
    state.fogStart.propertyId = FastPropertyName("korva_FogStart").index;
    state.fogEnd.propertyId = FastPropertyName("korva_FogEnd").index;
    state.fogDensity.propertyId = FastPropertyName("korva_FogDensity").index;
    state.fogColor = ParserVector();
    state.fogColor.vectorPropertyId = FastPropertyName("korva_FogColor").index;
}

ParserProgram::ParserProgram()
{
    vectorParams.reserve(8);
    matrixParams.reserve(4);
    textureParams.reserve(4);
}

void ParserProgram::SetKeywords(const std::vector<std::string>& names)
{
    keywordMask[0] = keywordMask[1] = 0;
    for (const std::string& name : names)
    {
        const int keyword = ShaderKeyword::Create(name.c_str());
        // Ids outside the range are dropped without an error. Id 37 would land in the second word
        // (37 >> 5 = 1) at bit 5 (37 & 31).
        if (keyword >= 0 && keyword < kMaxShaderKeywords)
            keywordMask[keyword >> 5] |= 1u << (keyword & 31);
    }
}

void ParserProgram::AddVectorParam(int index, int dimension, const std::string& name)
{
    // Entries added before the first constant buffer stay with the program; after it, none can be
    // added there.
    auto& params = constantBuffers.empty() ? vectorParams : constantBuffers.back().vectorParams;
    params.push_back(ParserVectorParam{name, index, dimension});
}

void ParserProgram::AddMatrixParam(int index, const std::string& name, int rowCount)
{
    auto& params = constantBuffers.empty() ? matrixParams : constantBuffers.back().matrixParams;
    params.push_back(ParserMatrixParam{name, index, rowCount});
}

void ParserProgram::AddTextureParam(int index, const std::string& name, int dimension, int samplerIndex)
{
    // Texture entries stay with the program even after a constant buffer. The record holds
    // samplerIndex before dimension, the reverse of the arguments, and both are int, so a swap
    // would still compile.
    textureParams.push_back(ParserTextureParam{name, index, samplerIndex, dimension});
}

void ParserProgram::AddBufferParam(int index, const std::string& name)
{
    bufferParams.push_back(ParserBufferParam{name, index});
}

void ParserProgram::AddConstantBuffer(const std::string& name, int size)
{
    ParserConstantBuffer buffer;
    buffer.name = name;
    buffer.size = size;
    constantBuffers.push_back(std::move(buffer));
}

void ParserProgram::AddConstantBufferBinding(const std::string& name, int bindPoint)
{
    constantBufferBindings.emplace_back(name, bindPoint);
}

ParserProgramList::~ParserProgramList()
{
    for (ParserProgram* program : programs)
        delete program;
}

ParserPass::~ParserPass()
{
    for (ParserProgramList*& list : programs)
    {
        delete list;
        list = nullptr;
    }
}

ParserSubShader::~ParserSubShader()
{
    for (ParserBasePass* pass : passes)
        delete pass;
}

ParserShader::~ParserShader()
{
    for (ParserSubShader* subShader : subShaders)
        delete subShader;
}

namespace
{
// What is not set here keeps its default, such as four zero values and texture dimension 5; the
// Add methods fill in the part their kind uses.
ParserProperty MakeProperty(const std::string& name, const std::string& description, int flags, int kind)
{
    ParserProperty property;
    property.name = name;
    property.description = description;
    property.flags = flags;
    property.kind = kind;
    return property;
}
}

void ParserShader::AddColorProperty(const std::string& name, const std::string& description, int flags,
                                    const float color[4])
{
    ParserProperty property = MakeProperty(name, description, flags, kParserPropertyColor);
    for (int i = 0; i < 4; ++i)
        property.values[i] = color[i];
    properties.push_back(std::move(property));
}

void ParserShader::AddVectorProperty(const std::string& name, const std::string& description, int flags,
                                     const float vector[4])
{
    ParserProperty property = MakeProperty(name, description, flags, kParserPropertyVector);
    for (int i = 0; i < 4; ++i)
        property.values[i] = vector[i];
    properties.push_back(std::move(property));
}

void ParserShader::AddFloatProperty(const std::string& name, const std::string& description, int flags, float value)
{
    ParserProperty property = MakeProperty(name, description, flags, kParserPropertyFloat);
    property.values[0] = value;
    properties.push_back(std::move(property));
}

void ParserShader::AddRangeProperty(const std::string& name, const std::string& description, int flags, float value,
                                    float minimum, float maximum)
{
    ParserProperty property = MakeProperty(name, description, flags, kParserPropertyRange);
    // A range of 0 to 10 with default 3 is stored as {3, 0, 10, 0}; the default is not clamped to
    // the limits.
    property.values[0] = value;
    property.values[1] = minimum;
    property.values[2] = maximum;
    properties.push_back(std::move(property));
}

void ParserShader::AddTextureProperty(const std::string& name, const std::string& description, int flags,
                                      const ParserTextureOptions& options)
{
    ParserProperty property = MakeProperty(name, description, flags, kParserPropertyTexture);
    property.textureMatrixName = options.matrixName;
    property.defaultTextureName = options.defaultTextureName;
    property.textureDimension = options.dimension;
    property.texGenMode = options.texGenMode;
    properties.push_back(std::move(property));
}

int TruncateToInt(float value)
{
    // NaN fails both comparisons below and would reach the cast, where the result is undefined.
    if (std::isnan(value))
        return 0;
    // A float cannot hold 2147483647, so the test uses 2147483648, which is exact. The largest
    // float below it, 2147483520, still converts; -2.7 gives -2.
    if (value >= 2147483648.0f)
        return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
} // namespace Facetry
