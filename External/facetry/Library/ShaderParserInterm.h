#pragma once
// The parse tree of a Facetry text: plain records holding everything the text said, before
// anything is checked against the device. The shader builder walks it to make the runtime
// shader. Value codes (comparisons, blend factors, combiner words ...) are the ones the pass
// state and the devices use.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "External/facetry/Library/ParserValues.h"
#include "External/facetry/Library/ShaderErrors.h"

namespace Facetry
{
constexpr ParserValue kConstantZero = {0.0f, -1};
constexpr ParserVector kOpaqueBlack = {kConstantZero, kConstantZero, kConstantZero, {1.0f, -1}, -1};

constexpr int kParserChannelSlots = 29;

struct ParserChannels
{
    int source[kParserChannelSlots]; // by target code; a source code or -1
    uint32_t targetMask = 0;
    uint32_t sourceMask = 0;

    ParserChannels();
    // Records source -> target; with validate, a pair IsValidChannelBinding rejects changes
    // nothing. Targets outside 0..28 are ignored.
    void Bind(int sourceChannel, int target, bool validate, ShaderErrors& errors);
    // Every slot of from that is set overwrites this record's slot.
    void Merge(const ParserChannels& from);
};

// Adds "Invalid channel binding (%d to %d)" when the pair cannot be bound.
bool IsValidChannelBinding(int source, int target, ShaderErrors& errors);

using ParserTagMap = std::map<int, int>; // tag id -> value id

// The render state of one scope; every scope starts as a copy of the enclosing one.
struct ParserState
{
    std::string name;
    int zTest = 4;
    int alphaTest = 0;
    ParserValue alphaRef = kConstantZero;
    ParserValue shininess = kConstantZero;
    int cull = 2;
    bool zWrite = true;
    bool lighting = false;
    bool alphaToMask = false;
    int blendSrc = 1, blendDst = 0, blendSrcAlpha = 1, blendDstAlpha = 0;
    int blendOp = 0, blendOpAlpha = 0;
    int colorMask = 15;
    ParserVector color = kOpaqueBlack, diffuse = kOpaqueBlack, ambient = kOpaqueBlack, specular = kOpaqueBlack,
                 emission = kOpaqueBlack;
    bool separateSpecular = false;
    int stencilPass = 0, stencilFail = 0, stencilZFail = 0, stencilComp = 8;
    int stencilPassFront = 0, stencilFailFront = 0, stencilZFailFront = 0, stencilCompFront = 8;
    int stencilPassBack = 0, stencilFailBack = 0, stencilZFailBack = 0, stencilCompBack = 8;
    uint8_t stencilReadMask = 255;
    uint8_t stencilWriteMask = 255;
    ParserValue stencilRef = kConstantZero;
    ParserValue fogStart = kConstantZero, fogEnd = kConstantZero, fogDensity = kConstantZero;
    ParserVector fogColor;
    int fogMode = -1;
    float offsetFactor = 0.0f;
    float offsetUnits = 0.0f;
    int colorMaterial = 0;
    ParserChannels channels;
    ParserTagMap tags;
    int lod = 0;
};

// The state every parse starts from: the defaults above with the fog bound to the global fog
// properties.
void InitRootParserState(ParserState& state);

// Combiner words: second operand in bits 0-7, operation in 8-15, first operand in 16-23,
// scale in 24-31.
constexpr uint32_t kCombinerReplaceTexture = 0x01010000;
constexpr uint32_t kCombinerReplaceTextureAlpha = 0x01050004;

struct ParserTextureStage
{
    int texturePropertyId = -1;
    int matrixPropertyId = -1;
    uint32_t colorCombiner = kCombinerReplaceTexture;
    uint32_t alphaCombiner = kCombinerReplaceTextureAlpha;
    ParserVector constantColor;
    bool hasConstantColor = false;
};

struct ParserVectorParam
{
    std::string name;
    int index;
    int dimension;
};
struct ParserMatrixParam
{
    std::string name;
    int index;
    int rowCount;
};
struct ParserTextureParam
{
    std::string name;
    int index;
    int samplerIndex;
    int dimension;
};
struct ParserBufferParam
{
    std::string name;
    int index;
};

struct ParserConstantBuffer
{
    std::string name;
    std::vector<ParserMatrixParam> matrixParams;
    std::vector<ParserVectorParam> vectorParams;
    int size = 0;
};

// One kept SubProgram.
struct ParserProgram
{
    std::string text;
    ParserChannels channels;
    uint32_t keywordMask[2] = {0, 0}; // low, high word
    std::vector<ParserVectorParam> vectorParams;
    std::vector<ParserMatrixParam> matrixParams;
    std::vector<ParserTextureParam> textureParams;
    std::vector<ParserBufferParam> bufferParams;
    std::vector<ParserConstantBuffer> constantBuffers;
    std::vector<std::pair<std::string, int>> constantBufferBindings;

    ParserProgram();
    uint64_t GetKeywordMask() const { return uint64_t(keywordMask[0]) | (uint64_t(keywordMask[1]) << 32); }
    void SetKeywords(const std::vector<std::string>& names);
    // Float, Vector and Matrix entries go to the last constant buffer once there is one.
    void AddVectorParam(int index, int dimension, const std::string& name);
    void AddMatrixParam(int index, const std::string& name, int rowCount);
    void AddTextureParam(int index, const std::string& name, int dimension, int samplerIndex);
    void AddBufferParam(int index, const std::string& name);
    void AddConstantBuffer(const std::string& name, int size);
    void AddConstantBufferBinding(const std::string& name, int bindPoint);
};

// The variants of one program slot, owned.
struct ParserProgramList
{
    std::vector<ParserProgram*> programs;

    ParserProgramList() = default;
    ~ParserProgramList();
    ParserProgramList(const ParserProgramList&) = delete;
    ParserProgramList& operator=(const ParserProgramList&) = delete;
};

enum ParserPropertyKind
{
    kParserPropertyColor = 0,
    kParserPropertyVector = 1,
    kParserPropertyFloat = 2,
    kParserPropertyRange = 3,
    kParserPropertyTexture = 4,
};
constexpr int kParserPropertyHideInInspector = 1;

struct ParserProperty
{
    std::string name;
    std::string description;
    int kind = kParserPropertyFloat;
    int flags = 0;
    float values[4] = {0, 0, 0, 0};
    std::string textureMatrixName;
    std::string defaultTextureName;
    int textureDimension = 5;
    int texGenMode = 0;
};

// What the brace block of a texture property gives.
struct ParserTextureOptions
{
    std::string matrixName;
    std::string defaultTextureName;
    int dimension = 5;
    int texGenMode = 0;
};

enum ParserPassType
{
    kParserPassNormal = 0,
    kParserPassUse = 1,
    kParserPassGrab = 2,
};

class ParserBasePass
{
public:
    explicit ParserBasePass(int passType) : type(passType) {}
    virtual ~ParserBasePass() = default;
    ParserBasePass(const ParserBasePass&) = delete;
    ParserBasePass& operator=(const ParserBasePass&) = delete;

    int type;
};

// Program slot codes: 1 vp, 2 fp, 3 gp, 4 hp, 5 dp; slot 0 is never filled.
constexpr int kParserProgramSlots = 6;

class ParserPass : public ParserBasePass
{
public:
    ParserPass() : ParserBasePass(kParserPassNormal) {}
    ~ParserPass() override;

    ParserState state;
    std::vector<ParserTextureStage> textureStages;
    ParserProgramList* programs[kParserProgramSlots] = {};
};

class ParserUsePass : public ParserBasePass
{
public:
    explicit ParserUsePass(std::string passName) : ParserBasePass(kParserPassUse), name(std::move(passName)) {}

    std::string name; // "shader name/PASS NAME" as written
};

class ParserGrabPass : public ParserBasePass
{
public:
    ParserGrabPass() : ParserBasePass(kParserPassGrab) {}

    std::string name; // upper-cased
    std::string textureName;
    ParserTagMap tags;
};

struct ParserSubShader
{
    std::vector<ParserBasePass*> passes;
    ParserTagMap tags;
    int lod = 0;

    ParserSubShader() = default;
    ~ParserSubShader();
    ParserSubShader(const ParserSubShader&) = delete;
    ParserSubShader& operator=(const ParserSubShader&) = delete;
};

struct ParserShader
{
    std::vector<ParserProperty> properties;
    std::vector<ParserSubShader*> subShaders;
    std::string name;
    std::string customEditor;
    std::string fallback;
    std::vector<std::pair<std::string, std::string>> dependencies; // (name, shader name)
    bool fallbackOff = false;

    ParserShader() = default;
    ~ParserShader();
    ParserShader(const ParserShader&) = delete;
    ParserShader& operator=(const ParserShader&) = delete;

    void AddColorProperty(const std::string& name, const std::string& description, int flags, const float color[4]);
    void AddVectorProperty(const std::string& name, const std::string& description, int flags, const float vector[4]);
    void AddFloatProperty(const std::string& name, const std::string& description, int flags, float value);
    void AddRangeProperty(const std::string& name, const std::string& description, int flags, float value,
                          float minimum, float maximum);
    void AddTextureProperty(const std::string& name, const std::string& description, int flags,
                            const ParserTextureOptions& options);
};

// Indices, sizes, counts, masks and LODs are written as numbers: truncated toward zero,
// saturated at the ends of int (NaN gives 0).
int TruncateToInt(float value);
} // namespace Facetry
