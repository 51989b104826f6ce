#pragma once
// One rendering pass of a subshader at run time: its render state and programs, its
// fixed-function texture stages, its vertex channel bindings and its tags (the light mode above
// all). Passes are reference counted: a subshader copied for a fallback and the subshaders that
// take a pass by name share one object.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "External/facetry/Library/FastPropertyName.h"
#include "External/facetry/Library/ParserValues.h"
#include "External/facetry/Library/ShaderState.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Shaders/ShaderKeywords.h"

class PropertySheet;
class TexEnv;
struct TextureCombiners;

enum ShaderPassType
{
    kPassNormal = 0,
    kPassUse = 1, // never created, never supported
    kPassGrab = 2,
};

// Light modes in the order of their numbers; the "LIGHTMODE" tag names them ignoring case.
enum ShaderLightMode
{
    kLightModeAlways = 0,
    kLightModeVertex,
    kLightModeVertexLM,
    kLightModeVertexLMRGBM,
    kLightModeForwardBase,
    kLightModeForwardAdd,
    kLightModePrePassBase,
    kLightModePrePassFinal,
    kLightModeShadowCaster,
    kLightModeShadowCollector,
    kLightModeCount
};

// One fixed-function SetTexture of a pass. Combiner words: bits 0-7 the second operand's
// source, 8-15 the operation, 16-23 the first operand's source, 24-31 the scale.
struct TextureStage
{
    FastPropertyName textureName;
    FastPropertyName matrixName; // a matrix property used as the texture matrix, or -1
    uint32_t colorCombiner = 0x01010000; // replace by texture
    uint32_t alphaCombiner = 0x01050004; // replace by texture alpha
    Facetry::ParserVector constantColor;
    bool hasConstantColor = false;
};

class ShaderPass
{
public:
    explicit ShaderPass(int type);
    ShaderPass(const ShaderPass&) = delete;
    ShaderPass& operator=(const ShaderPass&) = delete;

    void Retain() { ++m_RefCount; }
    // Destroys the pass when the last holder lets go.
    void Release();
    int GetRefCount() const { return m_RefCount; }
    // Drops the programs and the device's combiner object (all shaders drop their resources).
    void ReleaseResources();

    // From the "LIGHTMODE" tag, or 1 with lighting on and 0 without it; also sets the
    // requirements (light mode << 16, bit 0 for "SOFTVEGETATION" in "REQUIREOPTIONS").
    int ComputeLightMode();
    int GetLightMode() const { return int(m_Requirements >> 16); }
    uint32_t GetRequirements() const { return m_Requirements; }
    // Whether the pass can be drawn on this device; makes the texture combiners on first call.
    bool IsSupported(const PropertySheet* sheet);
    // The source channels the pass reads (filling the fixed-function bindings on first call).
    uint32_t GetChannels(const PropertySheet* sheet);
    void ComputeFixedFunctionChannels(const PropertySheet* sheet);
    // A hash of the pass and of its programs' parameter values for these keywords and sheet.
    uint32_t ComputeStateHash(const ShaderKeywordSet& keywords, const PropertySheet* sheet) const;
    // Sets the pass on the device; answers the channel bindings to draw with, or null. A grab pass
    // copies the current camera's screen into a temporary texture and sets it globally instead.
    const ChannelAssigns* Apply(const PropertySheet* sheet);

    ShaderState& GetState() { return m_State; }
    const ShaderState& GetState() const { return m_State; }
    ChannelAssigns& GetChannelAssigns() { return m_Channels; }
    // The union of the source channels the programs read (the builder ORs SetProgram results in).
    uint32_t GetProgramChannels() const { return m_ProgramChannels; }
    void AddProgramChannels(uint32_t channels) { m_ProgramChannels |= channels; }
    const std::string& GetName() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; }
    int GetType() const { return m_Type; }
    const std::vector<TextureStage>& GetTextureStages() const { return m_TextureStages; }
    void SetTextureStages(std::vector<TextureStage> stages) { m_TextureStages = std::move(stages); }
    TextureCombiners* GetTextureCombiners() const { return m_TextureCombiners; }
    // Tag id to tag value id (GetShaderTagID).
    std::map<int, int>& GetTags() { return m_Tags; }
    const std::map<int, int>& GetTags() const { return m_Tags; }
    // -1: the shared "_GrabTexture".
    FastPropertyName GetGrabTextureName() const { return m_GrabTextureName; }
    void SetGrabTextureName(FastPropertyName name) { m_GrabTextureName = name; }
    // The ordinary properties the state, stages and programs read, with their value sizes.
    PropertyNamesSet& GetDependencies() { return m_Dependencies; }
    const PropertyNamesSet& GetDependencies() const { return m_Dependencies; }
    bool DependsOn(FastPropertyName name) const { return m_Dependencies.names.count(name.index) != 0; }

private:
    ~ShaderPass();
    void DeleteTextureCombiners();
    void GrabScreen() const;

    ShaderState m_State;
    ChannelAssigns m_Channels;
    uint32_t m_ProgramChannels = 0;
    std::string m_Name;
    int m_Type;
    std::vector<TextureStage> m_TextureStages;
    TextureCombiners* m_TextureCombiners = nullptr;
    int m_RefCount = 1;
    uint32_t m_Requirements = 0;
    std::map<int, int> m_Tags;
    FastPropertyName m_GrabTextureName;
    PropertyNamesSet m_Dependencies;
};

// At the end of each camera's rendering: the screen grabs go back to the temporary pool.
void ReleaseGrabTextures();
// Drops the screen grabs without giving them back (the pool destroyed all its textures).
void ForgetGrabTextures();

// The stage's texture environment for any dimension, with the stage's matrix property bound
// into it; null when the sheets have none.
TexEnv* FindTexEnvForStage(const TextureStage& stage, const PropertySheet* sheet);
// (dimension, generation mode) of the stage's texture, or (-1, -1).
void GetStageTexEnvInfo(const TextureStage& stage, const PropertySheet* sheet, int* dimension, int* texGen);
