#pragma once
// The render state of one runtime pass: the device state objects made from its blend, depth,
// raster and stencil settings, the fixed-function values (material, colour, fog) kept as numbers
// that may be bound to material properties, and the pass's GPU programs by slot.
#include <cstdint>

#include "External/facetry/Library/FastPropertyName.h"
#include "External/facetry/Library/ParserValues.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class ChannelAssigns;
class Program;
class PropertySheet;

// What the rendering side tells every pass it applies. Filled by the rendering code; an empty
// hook reads as fog off and stencil allowed.
struct ShaderStateRenderHooks
{
    // The render settings' fog mode (1 linear, 2 exp, 3 exp2) while fog is on, else 0.
    int (*globalFogMode)() = nullptr;
    // False while the camera's render loop uses the stencil buffer itself.
    bool (*isStencilAllowed)() = nullptr;
};
ShaderStateRenderHooks& GetShaderStateRenderHooks();

class ShaderState
{
public:
    ShaderState();
    ~ShaderState();
    ShaderState(const ShaderState&) = delete;
    ShaderState& operator=(const ShaderState&) = delete;

    // Stores a usable program in the slot (taking a reference) and answers the source channels
    // its variants read; a program that cannot run marks the state unsupported and answers 0.
    uint32_t SetProgram(int slot, Program* program);
    Program* GetProgram(int slot) const { return programs[slot]; }
    // Drops the six program references.
    void ReleasePrograms();
    // False when a program could not run or the blend state needs what the device lacks.
    bool IsSupported() const;
    // Sets fog, programs, lighting, material, colour, blend, depth, raster and stencil on the
    // device; answers the channel bindings of the chosen vertex program variant, or null.
    const ChannelAssigns* Apply(const PropertySheet* properties) const;
    bool HasShadowVariants() const;

    const DeviceBlendState* blendState = nullptr;
    const DeviceDepthState* depthState = nullptr;
    const DeviceRasterState* rasterState = nullptr;
    const DeviceStencilState* stencilState = nullptr;
    Facetry::ParserValue alphaRef;
    Facetry::ParserValue shininess;
    bool lighting = false;
    bool alphaToMask = false;
    Facetry::ParserVector color, diffuse, ambient, specular, emission; // (0, 0, 0, 1) unbound
    bool separateSpecular = false;
    Facetry::ParserValue stencilRef;
    Facetry::ParserValue fogStart, fogEnd, fogDensity; // 0, 1, 1
    Facetry::ParserVector fogColor;                    // (0, 0, 0, 0) unbound
    int fogMode = kFogDisabled;                        // -1: the global fog mode
    int colorMaterial = 0;                             // 0 none, 1 emission, 2 ambient and diffuse
    Program* programs[kShaderSlotCount] = {};          // by slot; slot 0 is never filled
    bool unsupported = false;
};

// The constant, or the float of the bound property (sheet, global sheet, built-ins, default).
float ResolveFloatValue(const Facetry::ParserValue& value, const PropertySheet* properties);
// Four floats: per component, or the whole bound vector.
void ResolveVectorValue(const Facetry::ParserVector& vector, const PropertySheet* properties, float out[4]);
void SetConstantValue(Facetry::ParserValue& value, float x);
void SetValueProperty(Facetry::ParserValue& value, int propertyId);
