/*
 * Gathers what one pass sets on the device and sends it in a single Apply. A number stays a
 * constant while its propertyId is -1; any other id makes it a lookup in the property sheet at the
 * moment of use, so the same state can serve many sheets. SetProgram fills the slots and records a
 * failure in a flag, which IsSupported reads together with the device's blend abilities. Each
 * filled slot owns one reference, given back on replacement, by ReleasePrograms or by the
 * destructor.
 */
#include "External/facetry/Library/ShaderState.h"

#include "External/facetry/Library/FacetryGlobals.h"
#include "External/facetry/Library/Program.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Math/SaturatingCast.h"

namespace
{
// Clears the whole-vector binding as well, because ResolveVectorValue tests that first and would
// otherwise pass over the four constants.
void SetVector(Facetry::ParserVector& vector, float x, float y, float z, float w)
{
    SetConstantValue(vector.x, x);
    SetConstantValue(vector.y, y);
    SetConstantValue(vector.z, z);
    SetConstantValue(vector.w, w);
    vector.vectorPropertyId = -1;
}

bool UsesColorFactor(int factor)
{
    return factor == kBlendSrcColor || factor == kBlendOneMinusSrcColor || factor == kBlendDstColor ||
           factor == kBlendOneMinusDstColor;
}
}

ShaderStateRenderHooks& GetShaderStateRenderHooks()
{
    static ShaderStateRenderHooks hooks;
    return hooks;
}

ShaderState::ShaderState()
{
    // fogColor is not in this list, so it keeps the default of its own type instead of alpha 1.
    for (Facetry::ParserVector* vector : {&color, &diffuse, &ambient, &specular, &emission})
        SetVector(*vector, 0, 0, 0, 1);
    SetConstantValue(fogEnd, 1.0f);
    SetConstantValue(fogDensity, 1.0f);
}

ShaderState::~ShaderState()
{
    ReleasePrograms();
}

// Each slot is nulled after its release, so the destructor can run this again after an explicit
// call without releasing twice.
void ShaderState::ReleasePrograms()
{
    for (Program*& program : programs)
    {
        if (program != nullptr)
            program->Release();
        program = nullptr;
    }
}

// A null program is not a failure: the slot keeps what it had and the flag is untouched.
uint32_t ShaderState::SetProgram(int slot, Program* program)
{
    if (program == nullptr)
        return 0;
    if (slot <= kShaderSlotNone || slot >= kShaderSlotCount || !program->IsSupported())
    {
        // No method of this class clears the flag, so one failed program rules the pass out even
        // if a later call fills the slot.
        unsupported = true;
        return 0;
    }
    // The new reference is taken before the old one is dropped. Storing the same program again at
    // count 1 goes 1, 2, 1; the other order would reach 0 and delete it.
    program->AddRef();
    if (programs[slot] != nullptr)
        programs[slot]->Release();
    programs[slot] = program;
    return program->GetChannelSources();
}

bool ShaderState::IsSupported() const
{
    if (unsupported)
        return false;
    if (blendState == nullptr)
        return true;
    const BlendState& blend = blendState->sourceState;
    const GraphicsCaps& caps = gGraphicsCaps;
    if ((UsesColorFactor(blend.srcBlend) || UsesColorFactor(blend.dstBlend)) && !caps.hasBlendColorFactors)
        return false;
    // Without separate alpha blending the alpha factors and operation must equal the colour ones,
    // for example One/Zero for both.
    if (!caps.hasSeparateAlphaBlend &&
        (blend.srcBlendAlpha != blend.srcBlend || blend.dstBlendAlpha != blend.dstBlend ||
         blend.blendOpAlpha != blend.blendOp))
        return false;
    for (int op : {blend.blendOp, blend.blendOpAlpha})
    {
        if ((op == kBlendOpSub || op == kBlendOpRevSub) && !caps.hasBlendSub)
            return false;
        if ((op == kBlendOpMin || op == kBlendOpMax) && !caps.hasBlendMinMax)
            return false;
    }
    return true;
}

const ChannelAssigns* ShaderState::Apply(const PropertySheet* properties) const
{
    GfxDevice& device = GetGfxDevice();
    const ShaderStateRenderHooks& hooks = GetShaderStateRenderHooks();

    int mode = fogMode;
    // The answer goes into a local, so fogMode stays unknown and the next Apply asks the hook
    // again.
    if (mode == kFogUnknown)
        mode = hooks.globalFogMode != nullptr ? hooks.globalFogMode() : kFogDisabled;
    if (mode != kFogDisabled)
        device.SetFogFromProperties(mode, fogStart, fogEnd, fogDensity, fogColor, properties);
    else
        device.DisableFog();

    SubProgram* chosen[kShaderSlotCount] = {};
    for (int slot = 0; slot < kShaderSlotCount; ++slot)
        chosen[slot] = programs[slot] != nullptr ? programs[slot]->GetMatchingSubProgram() : nullptr;
    device.SetShaders(chosen, properties);

    device.SetFFLighting(lighting, separateSpecular, colorMaterial);
    // This tests the program in the slot and not the chosen variant, so material values are also
    // sent when no variant matched.
    if (lighting || programs[kShaderSlotVertex] != nullptr)
        device.SetMaterialFromProperties(ambient, diffuse, specular, emission, shininess, properties);
    device.SetColorFromProperty(color, properties);
    device.SetBlendStateFromProperties(blendState, alphaRef, properties);
    device.SetDepthState(depthState);
    device.SetRasterState(rasterState);
    // When stencil is not allowed the device's stencil state is left as it is, not reset.
    if (hooks.isStencilAllowed == nullptr || hooks.isStencilAllowed())
    {
        // The reference may come from a script's float: NaN or a value past int must not be
        // converted as it stands.
        device.SetStencilState(stencilState, SaturatingCast<int>(ResolveFloatValue(stencilRef, properties)));
    }

    SubProgram* vertex = chosen[kShaderSlotVertex];
    return vertex != nullptr ? &vertex->GetChannels() : nullptr;
}

bool ShaderState::HasShadowVariants() const
{
    for (const Program* program : programs)
    {
        if (program != nullptr && program->HasShadowVariants())
            return true;
    }
    return false;
}

float ResolveFloatValue(const Facetry::ParserValue& value, const PropertySheet* properties)
{
    if (value.propertyId == -1)
        return value.value;
    return *FindFloatProperty(properties, FastPropertyName(value.propertyId));
}

// A bound vector wins over its components. Unbound, each component is resolved by itself, so x may
// follow a property while y is a constant.
void ResolveVectorValue(const Facetry::ParserVector& vector, const PropertySheet* properties, float out[4])
{
    if (vector.vectorPropertyId == -1)
    {
        out[0] = ResolveFloatValue(vector.x, properties);
        out[1] = ResolveFloatValue(vector.y, properties);
        out[2] = ResolveFloatValue(vector.z, properties);
        out[3] = ResolveFloatValue(vector.w, properties);
        return;
    }
    const float* found = FindVectorProperty(properties, FastPropertyName(vector.vectorPropertyId));
    for (int i = 0; i < 4; ++i)
        out[i] = found[i];
}

void SetConstantValue(Facetry::ParserValue& value, float x)
{
    value.value = x;
    value.propertyId = -1;
}

// The constant stays stored but unread: with 0.5 set, binding id 7 reads property 7, and setting
// -1 again brings back 0.5.
void SetValueProperty(Facetry::ParserValue& value, int propertyId)
{
    value.propertyId = propertyId;
}
