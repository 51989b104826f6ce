/*
 * Decides whether a pass can run on the device, works out which vertex channels it reads, and sets
 * it up for drawing. IsSupported creates the texture combiners that Apply sets when no shader is
 * active, and GetChannels completes the bindings that Apply returns when the programs give none,
 * so both belong before Apply. A grab pass instead copies the screen into a pooled texture and
 * publishes it as a global property. Those textures sit in one table shared by the passes until
 * ReleaseGrabTextures or ForgetGrabTextures empties it.
 */
#include "External/facetry/Library/ShaderPass.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "External/facetry/Library/FacetryGlobals.h"
#include "External/facetry/Library/Program.h"
#include "External/facetry/Library/TexEnv.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderTexturePool.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/MatrixRoutines.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// Indexed by ShaderLightMode, because ComputeLightMode takes the position of the match as the
// mode: "FORWARDBASE" at index 4 is kLightModeForwardBase. Both lists must change together.
const char* const kLightModeNames[kLightModeCount] = {
    "ALWAYS",     "VERTEX",      "VERTEXLM",     "VERTEXLMRGBM", "FORWARDBASE",
    "FORWARDADD", "PREPASSBASE", "PREPASSFINAL", "SHADOWCASTER", "SHADOWCOLLECTOR"};

// Stage i feeds texture coordinate input i; the devices have eight.
constexpr int kMaxStageInputs = 8;

bool TexGenReadsNormals(int texGen)
{
    return texGen == kTexGenSphereMap || texGen == kTexGenCubeReflect || texGen == kTexGenCubeNormal;
}

// The screen grabs of the camera being rendered: the one of unnamed grab passes, and one per name.
struct GrabTextures
{
    RenderTexture* shared = nullptr;
    // A null texture marks a name whose take failed.
    std::vector<std::pair<FastPropertyName, RenderTexture*>> named;
};

GrabTextures& GetGrabTextures()
{
    static GrabTextures textures;
    return textures;
}

std::string ToUpperASCII(std::string text)
{
    for (char& c : text)
    {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return text;
}
}

ShaderPass::ShaderPass(int type) : m_Type(type) {}

ShaderPass::~ShaderPass()
{
    m_State.ReleasePrograms();
    DeleteTextureCombiners();
}

void ShaderPass::Release()
{
    // The count starts at 1 for the creator. It is a plain int, so holders must not change it from
    // several threads at once.
    if (--m_RefCount == 0)
        delete this;
}

void ShaderPass::DeleteTextureCombiners()
{
    // Without a device there is nothing to delete through, so the pointer is only cleared. Null
    // also makes the next IsSupported create new combiners.
    if (m_TextureCombiners != nullptr && IsGfxDeviceCreated())
        GetGfxDevice().DeleteTextureCombiners(m_TextureCombiners);
    m_TextureCombiners = nullptr;
}

void ShaderPass::ReleaseResources()
{
    m_State.ReleasePrograms();
    DeleteTextureCombiners();
}

int ShaderPass::ComputeLightMode()
{
    static CachedShaderTagID lightModeTagID("LIGHTMODE");
    static CachedShaderTagID requireOptionsTagID("REQUIREOPTIONS");
    const int lightModeTag = lightModeTagID.Get();
    const int requireOptionsTag = requireOptionsTagID.Get();

    int lightMode = m_State.lighting ? kLightModeVertex : kLightModeAlways;
    const auto lightModeValue = m_Tags.find(lightModeTag);
    if (lightModeValue != m_Tags.end())
    {
        const std::string& value = GetShaderTagName(lightModeValue->second);
        // A tag overrides the mode derived from lighting; -1 means no name has matched yet and
        // keeps the loop running.
        lightMode = -1;
        for (int mode = 0; mode < kLightModeCount && lightMode < 0; ++mode)
        {
            if (CompareIgnoreCase(value, kLightModeNames[mode]) == 0)
                lightMode = mode;
        }
        if (lightMode < 0)
        {
            ErrorString("Invalid lightMode: " + value);
            lightMode = kLightModeAlways;
        }
    }
    // This assignment clears bit 0, so the option test has to follow it. FORWARDADD is mode 5,
    // which gives 0x50000, or 0x50001 with SOFTVEGETATION.
    m_Requirements = uint32_t(lightMode) << 16;
    const auto options = m_Tags.find(requireOptionsTag);
    if (options != m_Tags.end() &&
        ToUpperASCII(GetShaderTagName(options->second)).find("SOFTVEGETATION") != std::string::npos)
        m_Requirements |= 1;
    return lightMode;
}

bool ShaderPass::IsSupported(const PropertySheet* sheet)
{
    if (m_Type == kPassUse)
        return false;
    if (m_Type == kPassGrab)
        return RenderTexture::IsEnabled() && gGraphicsCaps.npotRT >= 1 && gGraphicsCaps.hasGrabPass;
    const GraphicsCaps& caps = gGraphicsCaps;
    // Without fixed-function support nothing can stand in for a missing vertex or fragment
    // program.
    if (!caps.hasFixedFunction &&
        (m_State.programs[kShaderSlotVertex] == nullptr || m_State.programs[kShaderSlotFragment] == nullptr))
        return false;
    if (!m_State.IsSupported())
        return false;
    // Created once and then kept, so the sheet of a later call has no effect here. After a failure
    // the pointer stays null and the next call tries again.
    if (m_TextureCombiners == nullptr)
    {
        const bool primaryColorVaries = m_State.lighting || m_State.programs[kShaderSlotVertex] != nullptr ||
                                        m_Channels.GetSourceForTarget(kVertexInputColor) != -1 ||
                                        m_State.colorMaterial != 0;
        m_TextureCombiners = GetGfxDevice().CreateTextureCombiners(int(m_TextureStages.size()), m_TextureStages.data(),
                                                                   sheet, primaryColorVaries, m_State.separateSpecular);
    }
    return m_TextureCombiners != nullptr;
}

uint32_t ShaderPass::GetChannels(const PropertySheet* sheet)
{
    if (m_Channels.GetTargetMap() == 0)
        ComputeFixedFunctionChannels(sheet);
    else if (m_State.programs[kShaderSlotVertex] != nullptr)
        m_Channels.Unbind(kVertexInputTexCoord);
    else
    {
        // A binding to the generic texture coordinate feeds every stage without coordinate
        // generation; it is spread once. A stage's texture may be a global one the material
        // does not hold (halos, flares).
        const int source = m_Channels.GetSourceForTarget(kVertexInputTexCoord);
        if (source != -1)
        {
            // With three stages of which the middle one generates its coordinates, the source is
            // bound to coordinate inputs 0 and 2, and input 1 is left alone.
            for (size_t stage = 0; stage < m_TextureStages.size() && stage < kMaxStageInputs; ++stage)
            {
                int dimension = 0, texGen = 0;
                GetStageTexEnvInfo(m_TextureStages[stage], sheet, &dimension, &texGen);
                if (texGen == kTexGenDisabled)
                    m_Channels.Bind(source, kVertexInputTexCoord0 + int(stage));
            }
            // Removing the generic binding is what keeps a later call from spreading it again.
            m_Channels.Unbind(kVertexInputTexCoord);
        }
        m_Channels.Bind(kShaderChannelVertex, kVertexInputPosition);
    }
    return m_Channels.GetSourceMap() | m_ProgramChannels;
}

void ShaderPass::ComputeFixedFunctionChannels(const PropertySheet* sheet)
{
    m_Channels.Bind(kShaderChannelVertex, kVertexInputPosition);
    if (m_State.lighting)
        m_Channels.Bind(kShaderChannelNormal, kVertexInputNormal);
    if (m_State.colorMaterial != 0)
        m_Channels.Bind(kShaderChannelColor, kVertexInputColor);
    for (size_t stage = 0; stage < m_TextureStages.size() && stage < kMaxStageInputs; ++stage)
    {
        int dimension = 0, texGen = 0;
        GetStageTexEnvInfo(m_TextureStages[stage], sheet, &dimension, &texGen);
        // Modes that read normals need the normal channel instead of coordinates, and object
        // generation works from the position bound above. Other stages all read the first
        // coordinate channel, each into its own input.
        if (TexGenReadsNormals(texGen))
            m_Channels.Bind(kShaderChannelNormal, kVertexInputNormal);
        else if (texGen != kTexGenObject)
            m_Channels.Bind(kShaderChannelTexCoord0, kVertexInputTexCoord0 + int(stage));
    }
    // A fragment program without a vertex program relies on fixed-function vertex processing, so
    // the channels its coordinate generation needs are added too.
    Program* fragment = m_State.programs[kShaderSlotFragment];
    if (fragment != nullptr && m_State.programs[kShaderSlotVertex] == nullptr)
        fragment->AddTexGenChannels(m_Channels, sheet);
}

uint32_t ShaderPass::ComputeStateHash(const ShaderKeywordSet& keywords, const PropertySheet* sheet) const
{
    SubProgram* variants[kShaderSlotCount] = {};
    const uint64_t mask = keywords.GetMask();
    const ShaderPass* self = this;
    // The key is the pass pointer, the two keyword words and each chosen variant's parameter
    // values. This first round only adds up the size, so the buffer can be picked before anything
    // is written.
    size_t length = sizeof(self) + sizeof(uint32_t) * 2;
    for (int slot = 0; slot < kShaderSlotCount; ++slot)
    {
        Program* program = m_State.programs[slot];
        variants[slot] = program != nullptr ? program->GetMatchingSubProgram(keywords) : nullptr;
        if (variants[slot] != nullptr)
            length += size_t(variants[slot]->GetParameters(0).GetValuesSize());
    }

    alignas(16) uint8_t stackBuffer[2000];
    std::unique_ptr<uint8_t[]> heapBuffer;
    uint8_t* buffer = stackBuffer;
    // The 15 spare bytes leave room for alignment padding. With 8-byte pointers the fixed part is
    // 16 bytes, so at most 1968 bytes of values stay on the stack: 1984 + 15 = 1999.
    if (length + 15 >= sizeof(stackBuffer))
    {
        heapBuffer.reset(new uint8_t[length + 15]);
        buffer = heapBuffer.get();
    }
    uint8_t* write = buffer;
    // The address is hashed, not the pass's contents, so the result means nothing outside this
    // process.
    std::memcpy(write, &self, sizeof(self));
    write += sizeof(self);
    const uint32_t words[2] = {uint32_t(mask), uint32_t(mask >> 32)};
    std::memcpy(write, words, sizeof(words));
    write += sizeof(words);
    for (SubProgram* variant : variants)
    {
        if (variant != nullptr)
            write = variant->GetParameters(0).PrepareValues(sheet, write);
    }
    // Only the bytes actually written are hashed, so the uninitialised rest of the buffer cannot
    // change the result.
    return MurmurHash2A(buffer, size_t(write - buffer), 0x9747b28c);
}

const ChannelAssigns* ShaderPass::Apply(const PropertySheet* sheet)
{
    if (m_Type == kPassGrab)
        GrabScreen();
    if (m_Type != kPassNormal)
        return nullptr;
    // The state goes first because it sets the programs, and the check below asks the device
    // whether a shader is now active. Combiners are only set when none is.
    const ChannelAssigns* programChannels = m_State.Apply(sheet);
    GfxDevice& device = GetGfxDevice();
    if (!device.IsShaderActive())
        device.SetTextureCombiners(m_TextureCombiners, sheet);
    return programChannels != nullptr ? programChannels : &m_Channels;
}

void ShaderPass::GrabScreen() const
{
    Camera* camera = GetRenderManager().GetCurrentCamera();
    if (camera == nullptr)
        return;
    int width, height;
    if (const RenderTexture* active = RenderTexture::GetActive())
    {
        width = active->GetWidth();
        height = active->GetHeight();
    }
    else
    {
        const Rectf rect = camera->GetPixelRect();
        // Adding 0.5 before the floor rounds to the nearest pixel: 639.6 becomes 640.
        width = int(std::floor(rect.width + 0.5f));
        height = int(std::floor(rect.height + 0.5f));
    }
    const auto takeTexture = [&] {
        return GetRenderTexturePool().GetTempBuffer(width, height, 2,
                                                    camera->GetHDR() ? kRTFormatDefaultHDR : kRTFormatDefault, 0, 0, 1);
    };

    GrabTextures& grabs = GetGrabTextures();
    RenderTexture* texture = nullptr;
    bool copy = true;
    if (m_GrabTextureName.IsValid())
    {
        // Each name grabs once per camera; a name whose earlier take failed takes again.
        auto found = std::find_if(grabs.named.begin(), grabs.named.end(),
                                  [&](const auto& entry) { return entry.first == m_GrabTextureName; });
        // A reused grab is not copied again, so later passes with this name see the screen as it
        // was at the first grab.
        if (found != grabs.named.end() && found->second != nullptr)
        {
            texture = found->second;
            copy = false;
        }
        else
        {
            // The name keeps one entry: a failed take is filled in, so the name still grabs once.
            texture = takeTexture();
            if (found != grabs.named.end())
                found->second = texture;
            else
                grabs.named.emplace_back(m_GrabTextureName, texture);
        }
    }
    else
    {
        // The previous shared grab goes back before the next is taken, so unnamed passes hold one
        // texture at a time however many of them run.
        GetRenderTexturePool().ReleaseTempBuffer(grabs.shared);
        texture = grabs.shared = takeTexture();
    }
    if (texture == nullptr)
        return;
    if (copy)
    {
        // The view in the target being drawn: all of an image filter's texture while the camera
        // draws into one, else the camera's pixel rectangle.
        const Rectf viewport = camera->GetRenderRectangle();
        texture->GrabPixels(int(std::floor(viewport.x + 0.5f)), int(std::floor(viewport.y + 0.5f)),
                            int(unsigned(viewport.width + 0.5f)), int(unsigned(viewport.height + 0.5f)));
        Texture::CorrectVerticalTexelSize(*texture, false);
    }

    texture->SetFilterMode(kTexFilterBilinear);
    static const FastPropertyName kGrabTextureName("_GrabTexture");
    const FastPropertyName name = m_GrabTextureName.IsValid() ? m_GrabTextureName : kGrabTextureName;
    PropertySheet* globals = GetGlobalProperties();
    // Reused grabs come through here as well, so the texture matrix below follows the camera's
    // projection at this call.
    globals->SetTexture(name, texture);
    TexEnv* texEnv = globals->GetTexEnv(name);
    if (texEnv == nullptr)
        return;
    // Clip space to texture space: the grabbed screen is sampled at each vertex's projected position.
    GfxDevice& device = GetGfxDevice();
    // Scaling by 0.5 and adding 0.5 turns -1..1 into 0..1. With -0.5 the vertical axis is flipped:
    // 1 becomes 0 and -1 becomes 1.
    const float flipY = device.GetInvertProjectionMatrix() || device.UsesOpenGLTextureCoords() ? 0.5f : -0.5f;
    Matrix4x4f bias;
    bias.SetIdentity();
    bias.Get(0, 0) = 0.5f;
    bias.Get(1, 1) = flipY;
    bias.Get(2, 2) = 0.5f;
    bias.Get(0, 3) = bias.Get(1, 3) = bias.Get(2, 3) = 0.5f;
    Matrix4x4f matrix;
    // The projection is applied first and the bias second, so the product takes eye-space
    // positions straight to texture space. That is why eye-linear generation is chosen below.
    MultiplyMatrices4x4(&bias, &camera->GetProjectionMatrix(), &matrix);
    texEnv->SetMatrix(matrix.GetPtr());
    texEnv->SetTexGen(kTexGenEyeLinear);
}

void ReleaseGrabTextures()
{
    GrabTextures& grabs = GetGrabTextures();
    RenderTexturePool& pool = GetRenderTexturePool();
    pool.ReleaseTempBuffer(grabs.shared);
    // Cleared so that the next unnamed grab does not give the same texture back a second time.
    grabs.shared = nullptr;
    for (const auto& entry : grabs.named)
        pool.ReleaseTempBuffer(entry.second);
    // Emptying the list makes each name copy the screen again for the next camera.
    grabs.named.clear();
}

void ForgetGrabTextures()
{
    GrabTextures& grabs = GetGrabTextures();
    // Giving these back would hand the pool pointers to textures it has already destroyed, so they
    // are only dropped.
    grabs.shared = nullptr;
    grabs.named.clear();
}

TexEnv* FindTexEnvForStage(const TextureStage& stage, const PropertySheet* sheet)
{
    TexEnv* texEnv = FindTexEnvProperty(sheet, stage.textureName, kTexDimAny);
    // This writes into the environment that was found, although the sheet is const. A stage
    // without a matrix property leaves the environment's matrix name as it was.
    if (texEnv != nullptr && stage.matrixName.IsValid())
        texEnv->SetMatrixName(stage.matrixName);
    return texEnv;
}

void GetStageTexEnvInfo(const TextureStage& stage, const PropertySheet* sheet, int* dimension, int* texGen)
{
    // Unlike FindTexEnvForStage, this does not bind the stage's matrix, so it suits callers that
    // only need to choose channels.
    GetTexEnvPropertyInfo(sheet, stage.textureName, dimension, texGen);
}
