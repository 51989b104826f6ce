/*
 * Holds the passes and tags of one subshader and derives from them the lighting paths, shadow
 * passes, queue and channels. Passes are reference counted and can sit in several subshaders, so a
 * list entry stands for one reference, which the destructor gives back. AnalyzePasses reads tags
 * and passes, so it has to run again after either changes. Validate prunes the list for the
 * device, and ComputeChannels merges the channels of what is left. A tag that is absent reads as
 * -1 throughout.
 */
#include "External/facetry/Library/subshader.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "External/facetry/Library/ShaderPass.h"
#include "External/facetry/Library/ShaderTags.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// Indexed by the kLightMode constants, so the order has to follow theirs; FindPassWithLightMode
// takes the name to compare from here.
const char* const kLightModeNames[kLightModeCount] = {"ALWAYS",      "VERTEX",      "VERTEXLM",     "VERTEXLMRGBM", "FORWARDBASE",
                                       "FORWARDADD",  "PREPASSBASE", "PREPASSFINAL", "SHADOWCASTER", "SHADOWCOLLECTOR"};

// The tag names and values the analysis reads, looked up once.
struct SubShaderTagIDs
{
    CachedShaderTagID forceNoShadowCasting{"ForceNoShadowCasting"};
    CachedShaderTagID sortBeforePrevious{"SortBeforePrevious"};
    CachedShaderTagID trueValue{"true"};
    CachedShaderTagID queue{"QUEUE"};
    CachedShaderTagID lightMode{"LIGHTMODE"};
    CachedShaderTagID shadowCaster{"SHADOWCASTER"};
    CachedShaderTagID shadowCollector{"SHADOWCOLLECTOR"};
    CachedShaderTagID vertexLMRGBM{"VertexLMRGBM"};
};

SubShaderTagIDs& TagIDs()
{
    static SubShaderTagIDs ids;
    return ids;
}

int FindTag(const std::map<int, int>& tags, int tagId)
{
    auto found = tags.find(tagId);
    return found != tags.end() ? found->second : -1;
}

bool IsShadowPass(const ShaderPass& pass)
{
    const int lightMode = FindTag(pass.GetTags(), TagIDs().lightMode.Get());
    return lightMode != -1 && (lightMode == TagIDs().shadowCaster.Get() || lightMode == TagIDs().shadowCollector.Get());
}

bool ParseQueueOffset(const char* rest, long* offset)
{
    // strtol skips leading blanks, takes a sign and stops at the first character that is no digit:
    // "+10" gives 10, and so does "+10X".
    char* end = nullptr;
    errno = 0;
    *offset = std::strtol(rest, &end, 10);
    // At least one digit: strtol leaves end at rest when there is none.
    return end != rest;
}
}

IntSubShader::IntSubShader() = default;

IntSubShader::~IntSubShader()
{
    for (ShaderPass* pass : m_Passes)
        pass->Release();
}

IntSubShader* IntSubShader::Clone(const IntSubShader& source)
{
    IntSubShader* clone = new IntSubShader();
    for (ShaderPass* pass : source.m_Passes)
    {
        // Both subshaders release the pass in their destructors, so the clone needs a reference of
        // its own.
        pass->Retain();
        clone->m_Passes.push_back(pass);
    }
    // Counts the whole list, including shadow passes that Validate left uncounted in the source.
    // Path flags, queue and shadow pass pointers keep their defaults until AnalyzePasses runs on
    // the clone.
    clone->m_PassCount = static_cast<int>(clone->m_Passes.size());
    clone->m_Tags = source.m_Tags;
    clone->m_Channels = source.m_Channels;
    clone->m_LOD = source.m_LOD;
    clone->m_CastsShadows = source.m_CastsShadows;
    clone->m_SortsBeforePrevious = source.m_SortsBeforePrevious;
    return clone;
}

void IntSubShader::ReleaseResources()
{
    for (ShaderPass* pass : m_Passes)
        pass->ReleaseResources();
}

void IntSubShader::AddPass(ShaderPass* pass)
{
    // No Retain here: the caller's reference goes to the list. A caller that shares a pass must
    // retain it first, as AddPassesNamed does.
    m_Passes.push_back(pass);
    ++m_PassCount;
}

void IntSubShader::InsertPassAtFront(ShaderPass* pass)
{
    pass->Retain();
    m_Passes.insert(m_Passes.begin(), pass);
    ++m_PassCount;
}

int IntSubShader::AddPassesNamed(const IntSubShader& source, const std::string& name, IntSubShader& target)
{
    int taken = 0;
    // Source and target must be different subshaders: appending to the list being walked would
    // invalidate the loop's iterators.
    for (ShaderPass* pass : source.m_Passes)
    {
        if (pass->GetName() == name)
        {
            pass->Retain();
            target.AddPass(pass);
            ++taken;
        }
    }
    return taken;
}

ShaderPass* IntSubShader::FindPassWithLightMode(int lightMode) const
{
    if (lightMode < 0 || lightMode > kLightModeShadowCollector)
        return nullptr;
    const int count = std::min<int>(m_PassCount, static_cast<int>(m_Passes.size()));
    for (int i = 0; i < count; ++i)
    {
        const int value = FindTag(m_Passes[i]->GetTags(), TagIDs().lightMode.Get());
        if (value != -1 && CompareIgnoreCase(GetShaderTagName(value), kLightModeNames[lightMode]) == 0)
            return m_Passes[i];
    }
    return nullptr;
}

void IntSubShader::ApplyShadowCasterPass(const PropertySheet* sheet) const
{
    if (m_ShadowCasterPass != nullptr)
        m_ShadowCasterPass->Apply(sheet);
}

void IntSubShader::ApplyShadowCollectorPass(const PropertySheet* sheet) const
{
    if (m_ShadowCollectorPass != nullptr)
        m_ShadowCollectorPass->Apply(sheet);
}

int IntSubShader::GetTag(int tagId) const
{
    return FindTag(m_Tags, tagId);
}

void IntSubShader::AnalyzePasses()
{
    m_PathFlags = 0;
    m_ForwardAddHasShadowVariants = false;
    bool sawAlways = false;
    for (ShaderPass* pass : m_Passes)
    {
        switch (pass->ComputeLightMode())
        {
        case kLightModeAlways: sawAlways = true; break;
        case kLightModeVertex: m_PathFlags |= kPathVertexLit; break;
        case kLightModeVertexLM:
        case kLightModeVertexLMRGBM: m_PathFlags |= kPathVertexLitLightmapped; break;
        case kLightModeForwardBase: m_PathFlags |= kPathForward; break;
        case kLightModeForwardAdd:
            m_HasForwardAddPass = true;
            m_ForwardAddHasShadowVariants |= pass->GetState().HasShadowVariants();
            break;
        case kLightModePrePassBase:
        case kLightModePrePassFinal: m_PathFlags |= kPathDeferred; break;
        default: break;
        }
    }
    // ALWAYS passes count only when no pass sets a path: ALWAYS alone gives 1 | 4 = 5, while
    // ALWAYS beside PREPASSBASE stays at 8.
    if (m_PathFlags == 0 && sawAlways)
        m_PathFlags = kPathVertexLit | kPathForward;

    m_ShadowCasterPass = FindPassWithLightMode(kLightModeShadowCaster);
    m_ShadowCollectorPass = FindPassWithLightMode(kLightModeShadowCollector);

    if (GetTag(TagIDs().forceNoShadowCasting.Get()) == TagIDs().trueValue.Get())
        m_CastsShadows = false;
    m_SortsBeforePrevious = GetTag(TagIDs().sortBeforePrevious.Get()) == TagIDs().trueValue.Get();

    // Stays -1, meaning the shader's queue, when the tag is absent or its text cannot be parsed;
    // the second case is also logged.
    m_Queue = -1;
    const int queueValue = GetTag(TagIDs().queue.Get());
    if (queueValue != -1)
    {
        int queue = -1;
        if (ParseRenderQueue(GetShaderTagName(queueValue), &queue))
            m_Queue = queue;
        else
            LogMessage(("Undefined Queue: '" + GetShaderTagName(queueValue) + "'").c_str(), 0, "", 0, kLogError, 0, 0);
    }
}

// Walks the list, dropping or uncounting unsupported passes, then judges what remains. Each run
// lowers m_PassCount again for the unsupported shadow passes kept in the list, so a list should be
// validated once. A false result can leave the list partly pruned.
bool IntSubShader::Validate(const PropertySheet* sheet)
{
    const bool hasFixedFunction = gGraphicsCaps.hasFixedFunction;
    bool removedAny = false;
    for (size_t i = 0; i < m_Passes.size();)
    {
        ShaderPass* pass = m_Passes[i];
        if (pass->IsSupported(sheet))
        {
            ++i;
            continue;
        }
        if (IsShadowPass(*pass))
        {
            // Kept in the list so the shadow pass lookups still see it, but it does not draw.
            --m_PassCount;
            ++i;
            continue;
        }
        if (hasFixedFunction)
        {
            // With fixed function, one unsupported pass rules out the whole subshader, unless it
            // is a VertexLMRGBM pass, which is dropped without setting removedAny.
            if (FindTag(pass->GetTags(), TagIDs().lightMode.Get()) != TagIDs().vertexLMRGBM.Get())
                return false;
        }
        else
        {
            removedAny = true;
        }
        pass->Release();
        // The next pass moves into slot i, so i is not advanced.
        m_Passes.erase(m_Passes.begin() + static_cast<long>(i));
        --m_PassCount;
    }
    if (!removedAny)
        return true;
    if (m_Passes.empty())
        return false;
    // After such a removal the subshader survives only for its shadows. If FORWARDBASE was dropped
    // and a SHADOWCASTER is left, the result is true with m_OnlyShadowPasses set; a VERTEX pass
    // left beside it makes the result false.
    for (ShaderPass* pass : m_Passes)
    {
        if (!IsShadowPass(*pass))
            return false;
    }
    m_OnlyShadowPasses = true;
    return true;
}

void IntSubShader::ComputeChannels(const PropertySheet* sheet)
{
    // Starts from zero because a clone brings the source's channels along and Validate may have
    // removed passes that contributed to them.
    m_Channels = 0;
    for (ShaderPass* pass : m_Passes)
        m_Channels |= pass->GetChannels(sheet);
}

bool ParseRenderQueue(const std::string& text, int* queue)
{
    struct QueueName
    {
        const char* name;
        int value;
    };
    static const QueueName kQueues[] = {
        {"BACKGROUND", 1000}, {"GEOMETRY", 2000}, {"ALPHATEST", 2450}, {"TRANSPARENT", 3000}, {"OVERLAY", 4000},
    };
    std::string upper = text;
    for (char& c : upper)
    {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    for (const QueueName& entry : kQueues)
    {
        // No queue name is the beginning of another, so at most one entry gets past this test.
        // "Transparent+100" is upper-cased, leaves "+100" after the name and yields 3000 + 100 =
        // 3100.
        if (!BeginsWith(upper, entry.name))
            continue;
        const size_t nameLength = std::char_traits<char>::length(entry.name);
        if (upper.size() == nameLength)
        {
            *queue = entry.value;
            return true;
        }
        long offset = 0;
        if (ParseQueueOffset(upper.c_str() + nameLength, &offset))
        {
            const long long sum = static_cast<long long>(entry.value) + offset;
            *queue = sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
            return true;
        }
    }
    // Also reached when something other than a number follows a name, as in "GEOMETRYX"; *queue is
    // then left as it was.
    return false;
}
