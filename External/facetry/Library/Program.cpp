/*
 * Holds the compiled variants of one program and picks the one that fits a keyword set.
 * AddSubProgram keeps variants and their keyword masks in two parallel vectors, so one index
 * serves both. GetMatchingSubProgram scores the masks and caches the winner until the keywords or
 * the list change. The remaining methods walk the kept variants to learn which vertex channels and
 * shadow keywords they use.
 */
#include "External/facetry/Library/Program.h"

#include <bit>
#include <climits>

#include "External/facetry/Library/FacetryGlobals.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
constexpr size_t kTexCoordInputs = kVertexInputAttribute0 - kVertexInputTexCoord0;
}

SubProgram::SubProgram()
{
    ResizeParameters(false);
}

SubProgram::SubProgram(const char* text, ShaderErrors& errors, PropertyNamesSet* names)
{
    // The parameter records must exist before the device is called, since it receives this object
    // and fills them.
    ResizeParameters(false);
    m_GpuProgram = IsGfxDeviceCreated() ? GetGfxDevice().CreateGpuProgram(*this, text, errors, names) : nullptr;
}

SubProgram::~SubProgram()
{
    delete m_GpuProgram;
}

void SubProgram::SetGpuProgram(GpuProgram* program)
{
    delete m_GpuProgram;
    m_GpuProgram = program;
}

// Earlier records are destroyed, so references from GetParameters do not survive this call.
void SubProgram::ResizeParameters(bool perFogMode)
{
    m_Parameters.clear();
    const int count = perFogMode ? 4 : 1;
    for (int i = 0; i < count; ++i)
        m_Parameters.push_back(std::make_unique<GpuProgramParameters>());
    // All four entries are filled in either case, so GetParameters needs no test: with a single
    // record, modes 0 to 3 all point at it.
    for (int mode = 0; mode < 4; ++mode)
        m_ParametersForFog[mode] = m_Parameters[perFogMode ? mode : 0].get();
}

Program::Program(int capacity) : m_Capacity(capacity)
{
    m_SubPrograms.reserve(size_t(std::max(capacity, 0)));
    m_KeywordMasks.reserve(size_t(std::max(capacity, 0)));
}

Program::~Program()
{
    for (SubProgram* subProgram : m_SubPrograms)
    {
        // While a device exists it destroys the variant itself; plain deletion is left for the
        // time after the device is gone.
        if (IsGfxDeviceCreated())
            GetGfxDevice().DestroySubProgram(subProgram);
        else
            delete subProgram;
    }
}

// Takes ownership in every case. A refused variant is deleted before the call returns, so the
// caller must not use the pointer afterwards without knowing it was kept.
void Program::AddSubProgram(SubProgram* subProgram, const ShaderKeywordSet& keywords)
{
    if (subProgram == nullptr)
        return;
    m_AnyAdded = true;
    const GpuProgram* gpuProgram = subProgram->GetGpuProgram();
    const bool acceptsEverything = IsGfxDeviceCreated() && GetGfxDevice().GetRenderer() == 4;
    if ((gpuProgram != nullptr && gpuProgram->IsSupported()) || acceptsEverything)
    {
        m_SubPrograms.push_back(subProgram);
        m_KeywordMasks.push_back(keywords);
        // The new variant may beat the cached one for the same keywords, so the next lookup has to
        // score again.
        m_CachedIndex = -1;
        return;
    }
    m_AnyFailed = true;
    delete subProgram;
}

SubProgram* Program::GetMatchingSubProgram()
{
    return GetMatchingSubProgram(GlobalShaderKeywords());
}

SubProgram* Program::GetMatchingSubProgram(const ShaderKeywordSet& keywords)
{
    if (m_CachedIndex >= 0 && m_CachedKeywords == keywords)
        return m_SubPrograms[m_CachedIndex];
    m_CachedKeywords = keywords;
    if (m_SubPrograms.empty())
    {
        m_CachedIndex = -1;
        return nullptr;
    }
    const uint64_t enabled = keywords.GetMask();
    int best = INT_MIN;
    int bestIndex = 0;
    for (size_t i = 0; i < m_KeywordMasks.size(); ++i)
    {
        const uint64_t mask = m_KeywordMasks[i].GetMask();
        // With A and B enabled, a variant for A and B scores 2, one for A alone 1, one without
        // keywords 0, and one for A and C 1 - 16 = -15. A variant that needs a disabled keyword
        // therefore wins only when nothing better exists, but some variant is still returned.
        const int score = std::popcount(mask & enabled) - 16 * std::popcount(mask & ~enabled);
        if (score > best)
        {
            best = score;
            bestIndex = int(i);
        }
    }
    m_CachedIndex = bestIndex;
    return m_SubPrograms[bestIndex];
}

void Program::ScanShadowVariants()
{
    static const int shadowKeywords[3] = {ShaderKeyword::Create("SHADOWS_DEPTH"), ShaderKeyword::Create("SHADOWS_CUBE"),
                                          ShaderKeyword::Create("SHADOWS_SCREEN")};
    // The flag is only ever raised, so scanning again after more variants were added is harmless.
    for (const ShaderKeywordSet& mask : m_KeywordMasks)
    {
        for (int keyword : shadowKeywords)
        {
            if (mask.IsEnabled(keyword))
                m_HasShadowVariants = true;
        }
    }
}

uint32_t Program::GetChannelSources()
{
    ScanShadowVariants();
    uint32_t sources = 0;
    for (const SubProgram* subProgram : m_SubPrograms)
        sources |= subProgram->GetChannels().GetSourceMap();
    return sources;
}

// Reads the texture list of fog mode 0 for each variant. Reflection and sphere modes need the
// normal; other modes except the object one need coordinates. The source is the first coordinate
// set for every texture, only the target differs: the texture at position 2 binds it to
// kVertexInputTexCoord0 + 2.
void Program::AddTexGenChannels(ChannelAssigns& channels, const PropertySheet* sheet) const
{
    for (SubProgram* subProgram : m_SubPrograms)
    {
        const auto& textures = subProgram->GetParameters(0).GetTextureParams();
        // Only the first eight textures have a coordinate input of their own: past them the
        // target would be a generic attribute.
        for (size_t i = 0; i < textures.size() && i < kTexCoordInputs; ++i)
        {
            int dimension = 0, texGen = 0;
            GetTexEnvPropertyInfo(sheet, textures[i].name, &dimension, &texGen);
            if (texGen == kTexGenSphereMap || texGen == kTexGenCubeReflect || texGen == kTexGenCubeNormal)
                channels.Bind(kShaderChannelNormal, kVertexInputNormal);
            else if (texGen != kTexGenObject)
                channels.Bind(kShaderChannelTexCoord0, kVertexInputTexCoord0 + int(i));
        }
    }
}
