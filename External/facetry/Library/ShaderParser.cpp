/*
 * Turns shader text into a runtime shader in two steps: ParseShaderSource makes a tree, then the
 * Build functions walk it from shader to subshader, pass, program and keyword variant. Each level
 * returns a new object that its caller stores in the level above. While a pass is built, the
 * properties its state and texture stages read are recorded both for that pass and for its
 * subshader. Diagnostics collect in one ShaderErrors set. A subshader that cannot be completed is
 * dropped, and a shader left with none is deleted and reported as null.
 */
#include "External/facetry/Library/ShaderParser.h"

#include <map>
#include <memory>

#include "External/facetry/Library/FacetryParser.h"
#include "External/facetry/Library/Program.h"
#include "External/facetry/Library/PropertySheet.h"
#include "External/facetry/Library/ShaderPass.h"
#include "External/facetry/Library/TexEnv.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Serialize/PPtr.h"

using namespace Facetry;

namespace
{
// Sizes recorded with each property use: 4 for one float, 16 for four and 64 for sixteen.
constexpr int kFloatUseSize = 4;
constexpr int kVectorUseSize = 16;
constexpr int kMatrixUseSize = 64;
constexpr int kTextureUseSize = 80;

// The property-use record of the pass being built and the names of its subshader.
struct PropertyUses
{
    // Both members are references into the pass and subshader under construction, so uses are
    // written straight into them and the struct must not outlive either.
    PropertyNamesSet& pass;
    std::vector<FastPropertyName>& subShader;
};

// An id of -1 means the value is a constant and leaves no record. The pass set receives the name
// with its size, the subshader list the name alone.
void RegisterPropertyUse(PropertyUses& uses, int propertyId, int size)
{
    if (propertyId == -1)
        return;
    const FastPropertyName name(propertyId);
    uses.pass.Add(name, size);
    // All passes of a subshader share this list, so a property read by two passes must be found
    // here to stay listed once; names keep the order of first use.
    for (const FastPropertyName& known : uses.subShader)
    {
        if (known == name)
            return;
    }
    uses.subShader.push_back(name);
}

// A vector bound as a whole counts as one use of 16. Otherwise each component stands alone: with x
// and w bound to properties and y and z constant, two uses of 4 are recorded.
void RegisterVectorUse(PropertyUses& uses, const ParserVector& vector)
{
    if (vector.vectorPropertyId != -1)
    {
        RegisterPropertyUse(uses, vector.vectorPropertyId, kVectorUseSize);
        return;
    }
    for (const ParserValue* component : {&vector.x, &vector.y, &vector.z, &vector.w})
        RegisterPropertyUse(uses, component->propertyId, kFloatUseSize);
}

// Records no use, which lets ConvertVector call it after registering the whole vector without
// entering the components a second time.
ParserValue CopyValue(const ParserValue& parsed)
{
    ParserValue value = kConstantZero;
    if (parsed.propertyId == -1)
        SetConstantValue(value, parsed.value);
    else
        SetValueProperty(value, parsed.propertyId);
    return value;
}

ParserValue ConvertValue(const ParserValue& parsed, PropertyUses& uses)
{
    RegisterPropertyUse(uses, parsed.propertyId, kFloatUseSize);
    return CopyValue(parsed);
}

ParserVector ConvertVector(const ParserVector& parsed, PropertyUses& uses)
{
    ParserVector vector;
    RegisterVectorUse(uses, parsed);
    // With a whole-vector property the components are left at their defaults, because the id alone
    // identifies the source.
    if (parsed.vectorPropertyId != -1)
    {
        vector.vectorPropertyId = parsed.vectorPropertyId;
        return vector;
    }
    vector.x = CopyValue(parsed.x);
    vector.y = CopyValue(parsed.y);
    vector.z = CopyValue(parsed.z);
    vector.w = CopyValue(parsed.w);
    return vector;
}

// Source and target are both indices: the slot position is the target, its content the source, and
// -1 marks a target the shader text left unbound.
void CopyChannels(const ParserChannels& parsed, ChannelAssigns& channels)
{
    for (int target = 0; target < kParserChannelSlots; ++target)
    {
        if (parsed.source[target] != -1)
            channels.Bind(parsed.source[target], target);
    }
}

// A face with these settings passes every stencil test and leaves the buffer unchanged, so it
// needs no stencil work.
bool IsDefaultStencilSet(int pass, int fail, int zFail, int comp)
{
    return pass == kStencilOpKeep && fail == kStencilOpKeep && zFail == kStencilOpKeep && comp == kFuncAlways;
}

// Values that may come from properties are converted and recorded as uses; fixed settings go into
// four descriptions, from which the device creates its state objects at the end.
void ConvertState(const ParserState& parsed, ShaderState& state, PropertyUses& uses)
{
    state.shininess = ConvertValue(parsed.shininess, uses);
    state.lighting = parsed.lighting;
    state.alphaToMask = parsed.alphaToMask;
    state.color = ConvertVector(parsed.color, uses);
    state.diffuse = ConvertVector(parsed.diffuse, uses);
    state.ambient = ConvertVector(parsed.ambient, uses);
    state.specular = ConvertVector(parsed.specular, uses);
    state.emission = ConvertVector(parsed.emission, uses);
    state.separateSpecular = parsed.separateSpecular;
    state.stencilRef = ConvertValue(parsed.stencilRef, uses);
    state.fogStart = ConvertValue(parsed.fogStart, uses);
    state.fogEnd = ConvertValue(parsed.fogEnd, uses);
    state.fogDensity = ConvertValue(parsed.fogDensity, uses);
    state.fogColor = ConvertVector(parsed.fogColor, uses);
    state.fogMode = parsed.fogMode;
    state.colorMaterial = parsed.colorMaterial;
    state.alphaRef = ConvertValue(parsed.alphaRef, uses);

    RasterState raster;
    raster.cullMode = parsed.cull;
    // Only the units are cut to a whole number, so 1.9 becomes 1; the slope factor keeps its
    // fraction.
    raster.depthBias = static_cast<float>(TruncateToInt(parsed.offsetUnits));
    raster.slopeScaledDepthBias = parsed.offsetFactor;

    DepthState depth;
    depth.depthWrite = parsed.zWrite ? 1 : 0;
    depth.depthFunc = parsed.zTest;

    BlendState blend;
    blend.srcBlend = parsed.blendSrc;
    blend.dstBlend = parsed.blendDst;
    blend.srcBlendAlpha = parsed.blendSrcAlpha;
    blend.dstBlendAlpha = parsed.blendDstAlpha;
    blend.blendOp = parsed.blendOp;
    blend.blendOpAlpha = parsed.blendOpAlpha;
    blend.renderTargetWriteMask = parsed.colorMask;
    blend.alphaTest = parsed.alphaTest;
    blend.alphaToMask = parsed.alphaToMask ? 1 : 0;

    StencilState stencil;
    stencil.readMask = parsed.stencilReadMask;
    stencil.writeMask = parsed.stencilWriteMask;
    struct Face
    {
        int comp, pass, fail, zFail;
    };
    const Face general = {parsed.stencilComp, parsed.stencilPass, parsed.stencilFail, parsed.stencilZFail};
    const Face front = {parsed.stencilCompFront, parsed.stencilPassFront, parsed.stencilFailFront,
                        parsed.stencilZFailFront};
    const Face back = {parsed.stencilCompBack, parsed.stencilPassBack, parsed.stencilFailBack,
                       parsed.stencilZFailBack};
    Face frontFace = front;
    Face backFace = back;
    // The general settings replace one face's four values as a block and are never merged with
    // them. If they are all default, the front and back values stand as parsed. With culling of
    // back faces and a general pass operation other than keep, the front face takes the general
    // set and the back face retains its own.
    if (!IsDefaultStencilSet(general.pass, general.fail, general.zFail, general.comp))
    {
        // With front faces culled only back faces draw: the general settings go there.
        if (parsed.cull == kCullFront)
            backFace = general;
        else
            frontFace = general;
    }
    stencil.stencilFuncFront = frontFace.comp;
    stencil.stencilPassOpFront = frontFace.pass;
    stencil.stencilFailOpFront = frontFace.fail;
    stencil.stencilZFailOpFront = frontFace.zFail;
    stencil.stencilFuncBack = backFace.comp;
    stencil.stencilPassOpBack = backFace.pass;
    stencil.stencilFailOpBack = backFace.fail;
    stencil.stencilZFailOpBack = backFace.zFail;
    // Stencil stays off only when both faces are default; one differing operation on either face
    // turns it on. The reference value and the masks play no part in this choice.
    stencil.stencilEnable = IsDefaultStencilSet(frontFace.pass, frontFace.fail, frontFace.zFail, frontFace.comp) &&
                                    IsDefaultStencilSet(backFace.pass, backFace.fail, backFace.zFail, backFace.comp)
                                ? 0
                                : 1;

    GfxDevice& device = GetGfxDevice();
    state.blendState = device.CreateBlendState(blend);
    state.depthState = device.CreateDepthState(depth);
    state.rasterState = device.CreateRasterState(raster);
    state.stencilState = device.CreateStencilState(stencil);
}

// Bit n of the mask stands for keyword index n, so a mask of 5 enables keywords 0 and 2. The one
// is widened to 64 bits before shifting because an int shift could not reach the upper bits.
ShaderKeywordSet KeywordSetFromMask(uint64_t mask)
{
    ShaderKeywordSet keywords;
    for (int bit = 0; bit < kMaxShaderKeywords; ++bit)
    {
        if (mask & (uint64_t(1) << bit))
            keywords.Enable(bit);
    }
    return keywords;
}

bool IsUsable(const SubProgram* variant)
{
    return variant != nullptr && variant->GetGpuProgram() != nullptr && variant->GetGpuProgram()->IsSupported();
}
}

// The caller owns the result, which is returned even when its GPU program is absent or
// unsupported; IsUsable tells these cases apart.
SubProgram* BuildSubProgram(const ParserProgram& parsed, ShaderErrors& errors, PropertyNamesSet* names)
{
    SubProgram* variant = new SubProgram(parsed.text.c_str(), errors, names);
    ChannelAssigns& channels = variant->GetChannels();
    // Channels already set by the SubProgram constructor win. The parsed ones are used only if it
    // bound no target, and if those are empty too, the vertex position alone is bound.
    if (channels.GetTargetMap() == 0)
        CopyChannels(parsed.channels, channels);
    if (channels.GetTargetMap() == 0)
        channels.Bind(kShaderChannelVertex, kVertexInputPosition);

    GpuProgramParameters& parameters = variant->GetParameters(0);
    for (const ParserVectorParam& param : parsed.vectorParams)
        parameters.AddVectorParam(param.index, param.name.c_str(), param.dimension, names);
    for (const ParserMatrixParam& param : parsed.matrixParams)
        parameters.AddMatrixParam(param.index, param.name.c_str(), param.rowCount, 4, names);
    // Vectors and matrices are added before this call, textures and buffers after it; keep new
    // parameter kinds on the matching side.
    parameters.MakeReady();
    for (const ParserTextureParam& param : parsed.textureParams)
        parameters.AddTextureParam(param.index, param.samplerIndex, param.name.c_str(), param.dimension, names);
    for (const ParserBufferParam& param : parsed.bufferParams)
        parameters.AddBufferParam(param.index, param.name.c_str(), names);

    // A variant needing more textures than the card has units is marked unsupported, for example 9
    // textures on 8 units, so BuildProgram may replace it. The clamp to 0 matters because a
    // negative limit cast to size_t would become huge and let everything through.
    if (variant->GetGpuProgram() != nullptr &&
        parsed.textureParams.size() > static_cast<size_t>(std::max(gGraphicsCaps.maxTexUnits, 0)))
        variant->GetGpuProgram()->SetNotSupported(true);
    return variant;
}

// Keeps one variant per keyword mask. For programs sharing a mask, the first usable one wins;
// while the kept one is unusable, each later candidate replaces it, so the last built remains if
// none works.
Program* BuildProgram(const ParserProgramList& parsed, ShaderErrors& errors, PropertyNamesSet* names)
{
    const uint64_t shadowsNativeBit = uint64_t(1) << kKeywordShadowsNative; // a built-in keyword: fixed index

    std::map<uint64_t, std::unique_ptr<SubProgram>> variants;
    // The map sorts by mask, so this list preserves the order in which masks were first built, and
    // variants are added to the program in that order.
    std::vector<uint64_t> masks;
    for (const ParserProgram* program : parsed.programs)
    {
        const uint64_t mask = program->GetKeywordMask();
        auto found = variants.find(mask);
        if (found != variants.end() && IsUsable(found->second.get()))
            continue;
        // Without native shadow maps, variants that require them are left out entirely, as are
        // texts the card cannot take; neither is built, so neither occupies a mask.
        if (!gGraphicsCaps.hasNativeShadowMap && (mask & shadowsNativeBit) != 0)
            continue;
        if (!IsGpuProgramTextSupported(program->text.c_str()))
            continue;
        SubProgram* variant = BuildSubProgram(*program, errors, names);
        if (found != variants.end())
        {
            // Frees the unusable variant. The mask is already in the list and must not be pushed
            // again, or the loop below would add a null variant for it.
            found->second.reset(variant);
        }
        else
        {
            masks.push_back(mask);
            variants.emplace(mask, variant);
        }
    }
    Program* result = new Program(static_cast<int>(masks.size()));
    for (uint64_t mask : masks)
        result->AddSubProgram(variants[mask].release(), KeywordSetFromMask(mask));
    // Each variant was released from its unique_ptr above, so the program now holds the only
    // pointer to it.
    return result;
}

ShaderPass* BuildPass(const ParserPass& parsed, ShaderErrors& errors, std::vector<FastPropertyName>& propertyNames)
{
    ShaderPass* pass = new ShaderPass(kPassNormal);
    // Later steps add to the same pass record, so it ends up covering state, programs and texture
    // stages.
    PropertyUses uses{pass->GetDependencies(), propertyNames};
    ConvertState(parsed.state, pass->GetState(), uses);
    CopyChannels(parsed.state.channels, pass->GetChannelAssigns());
    pass->GetTags().insert(parsed.state.tags.begin(), parsed.state.tags.end());
    pass->SetName(parsed.state.name);
    for (int slot = 0; slot < kParserProgramSlots; ++slot)
    {
        if (parsed.programs[slot] == nullptr)
            continue;
        // Programs get the pass record only; names found in their parameters do not enter
        // propertyNames.
        Program* program = BuildProgram(*parsed.programs[slot], errors, &pass->GetDependencies());
        pass->AddProgramChannels(pass->GetState().SetProgram(slot, program));
        // Gives up the reference held since creation. This must follow SetProgram, which stores
        // the program in the pass state.
        program->Release();
    }
    std::vector<TextureStage> stages;
    stages.reserve(parsed.textureStages.size());
    for (const ParserTextureStage& parsedStage : parsed.textureStages)
    {
        TextureStage stage;
        stage.textureName = FastPropertyName(parsedStage.texturePropertyId);
        // A stage without a texture or matrix property carries -1, which registers nothing.
        RegisterPropertyUse(uses, parsedStage.texturePropertyId, kTextureUseSize);
        stage.matrixName = FastPropertyName(parsedStage.matrixPropertyId);
        RegisterPropertyUse(uses, parsedStage.matrixPropertyId, kMatrixUseSize);
        stage.colorCombiner = parsedStage.colorCombiner;
        stage.alphaCombiner = parsedStage.alphaCombiner;
        // Converted only when declared, so that stages without a constant colour record no
        // property uses for it.
        if (parsedStage.hasConstantColor)
        {
            stage.constantColor = ConvertVector(parsedStage.constantColor, uses);
            stage.hasConstantColor = true;
        }
        stages.push_back(stage);
    }
    pass->SetTextureStages(std::move(stages));
    return pass;
}

ShaderPass* BuildGrabPass(const ParserGrabPass& parsed)
{
    ShaderPass* pass = new ShaderPass(kPassGrab);
    pass->SetName(parsed.name);
    pass->GetTags() = parsed.tags;
    // An unnamed grab gets a default FastPropertyName instead of one made from an empty string.
    pass->SetGrabTextureName(parsed.textureName.empty() ? FastPropertyName() : FastPropertyName(parsed.textureName.c_str()));
    return pass;
}

// Returns null as soon as one UsePass contributes no pass, since the subshader would then lack a
// step; the unique_ptr frees what was built so far. Diagnostics already added remain.
IntSubShader* BuildSubShader(const ParserSubShader& parsed, ShaderDependencies& dependencies, bool baked,
                             ShaderErrors& errors)
{
    std::unique_ptr<IntSubShader> subShader(new IntSubShader());
    for (const ParserBasePass* parsedPass : parsed.passes)
    {
        switch (parsedPass->type)
        {
        case kParserPassNormal:
            subShader->AddPass(BuildPass(static_cast<const ParserPass&>(*parsedPass), errors,
                                         subShader->GetPropertyNames()));
            break;
        case kParserPassGrab:
            subShader->AddPass(BuildGrabPass(static_cast<const ParserGrabPass&>(*parsedPass)));
            break;
        case kParserPassUse:
        {
            const std::string& text = static_cast<const ParserUsePass&>(*parsedPass).name;
            // Shader names may contain slashes, so the last one separates the pass:
            // "Group/Glass/BASE" gives shader "Group/Glass" and pass "BASE". A slash at position 0
            // would leave an empty shader name and is refused like a missing one.
            const size_t slash = text.rfind('/');
            int taken = 0;
            if (slash == std::string::npos || slash == 0)
            {
                AddShaderError(errors, "UsePass: unable to separate shader/passname part in '" + text + "'", -1,
                               false);
            }
            else
            {
                IntShader* source = IntShader::ResolveShaderDependency(text.substr(0, slash), dependencies, baked);
                // Passes are taken from the source's first subshader only.
                if (source != nullptr && source->GetSubShaderCount() > 0)
                    taken = IntSubShader::AddPassesNamed(source->GetSubShader(0), text.substr(slash + 1), *subShader);
            }
            if (taken == 0)
                return nullptr;
            break;
        }
        default: break;
        }
    }
    subShader->GetTags().insert(parsed.tags.begin(), parsed.tags.end());
    subShader->SetLOD(parsed.lod);
    return subShader.release();
}

IntShader* BuildIntShader(const ParserShader& tree, ShaderDependencies& dependencies, bool baked,
                          ShaderErrors& errors)
{
    // Must come before the subshaders are built, because a UsePass resolves through this list. A
    // baked shader keeps the list it was given.
    if (!baked)
        dependencies.clear();
    IntShader* shader = new IntShader();
    // Falling back to itself is refused with a warning, not an error, and the shader is built
    // without a fallback name. The empty test comes first so that an unnamed shader with no
    // fallback raises no warning.
    if (tree.fallback.empty() || tree.fallback != tree.name)
        shader->SetFallbackName(tree.fallback);
    else
        AddShaderError(errors, "can't fallback to the same shader name '" + tree.name + "'", 0, true);
    shader->SetCustomEditorName(tree.customEditor);
    shader->GetDependencies() = tree.dependencies;

    PropertySheet* properties = new PropertySheet();
    for (const ParserProperty& property : tree.properties)
    {
        const FastPropertyName name(property.name.c_str());
        switch (property.kind)
        {
        case kParserPropertyColor:
            // A colour is stored as an ordinary vector; the separate name set is what marks it as
            // a colour.
            properties->AddColorName(name);
            properties->SetVector(name, property.values);
            break;
        case kParserPropertyVector: properties->SetVector(name, property.values); break;
        case kParserPropertyFloat:
        // Only the first value is stored, for a range as well as for a plain float.
        case kParserPropertyRange: properties->SetFloat(name, property.values[0]); break;
        case kParserPropertyTexture:
        {
            PropertySheet::TexEnvEntry& entry = properties->GetOrCreateTexEnv(name);
            // The entry owns its environment, so the one already there must be freed before the
            // pointer is overwritten, including when a property name is declared twice.
            delete entry.texEnv;
            // Declared defaults belong to no sheet: materials copy them into their own.
            entry.texEnv = new TexEnv(property.textureMatrixName.c_str(), property.defaultTextureName.c_str(),
                                      property.textureDimension, property.texGenMode);
            // Linking fills entry.stVector, which the next line hands to the environment, so the
            // two cannot be swapped.
            properties->LinkTexEnvVectors(name, entry);
            entry.texEnv->SetSTVector(entry.stVector);
            break;
        }
        default: break;
        }
    }
    shader->SetProperties(properties);

    for (const ParserSubShader* parsed : tree.subShaders)
    {
        // Dropped subshaders leave no gap; the rest keep their order from the text.
        if (IntSubShader* subShader = BuildSubShader(*parsed, dependencies, baked, errors))
            shader->GetSubShaders().push_back(subShader);
    }
    // Runs after the fallback name and dependency table have been set and the shader's own
    // subshaders are in place.
    shader->ResolveFallback(dependencies, baked);
    shader->ResolveDependencies(dependencies, baked);
    return shader;
}

// On success the caller receives a new shader with at least one subshader, otherwise null. The
// tree is stored in parsedTree before any check, so the caller has it even when the build fails,
// and it is null only if parsing produced none. Diagnostics from earlier calls are discarded.
IntShader* ParseShader(const char* text, size_t length, ShaderDependencies& dependencies, bool baked,
                       ParserShader** parsedTree, ShaderErrors& errors, int rendererKind)
{
    ClearShaderErrors(errors);
    ParserShader* tree = ParseShaderSource(text, length, rendererKind, errors);
    *parsedTree = tree;
    // Warnings alone do not stop the build; a tree with a real error is never built.
    if (tree == nullptr || HasShaderErrors(errors))
        return nullptr;
    IntShader* shader = BuildIntShader(*tree, dependencies, baked, errors);
    if (shader->GetSubShaderCount() > 0)
        return shader;
    // A tree with fallbackOff set ends in null without this message.
    if (!tree->fallbackOff)
        AddShaderError(errors, "No subshaders can run on this graphics card", -1, true);
    delete shader;
    return nullptr;
}
