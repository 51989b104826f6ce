/*
 * Owns a shader's subshaders and default properties and picks the subshader each render path uses.
 * Loading has an order: ResolveFallback appends clones, ResolveDependencies then validates the
 * whole list and computes channels, and SelectSubShaders comes last because it stores list indices
 * that a removal would shift. Own subshaders stand before fallback ones, and both selection and
 * tag lookup take the first match, so the fallback serves where they do not.
 */
#include "External/facetry/Library/intshader.h"

#include "External/facetry/Library/FacetryGlobals.h"
#include "External/facetry/Library/FacetryParser.h"
#include "External/facetry/Library/PropertySheet.h"
#include "External/facetry/Library/ShaderTags.h"
#include "Runtime/Utilities/Log.h"

IntShader* (*IntShader::s_ResolveShaderDependency)(const std::string& name, ShaderDependencies& dependencies,
                                                   bool baked) = nullptr;

IntShader* IntShader::ResolveShaderDependency(const std::string& name, ShaderDependencies& dependencies, bool baked)
{
    return s_ResolveShaderDependency != nullptr ? s_ResolveShaderDependency(name, dependencies, baked) : nullptr;
}

IntShader::IntShader() = default;

IntShader::~IntShader()
{
    if (m_Properties != nullptr)
        m_Properties->Release();
    for (IntSubShader* subShader : m_SubShaders)
        delete subShader;
}

void IntShader::ReleaseResources()
{
    for (IntSubShader* subShader : m_SubShaders)
        subShader->ReleaseResources();
}

// Each call makes a new sheet, which the caller has to release.
PropertySheet* IntShader::MakeProperties() const
{
    return m_Properties != nullptr ? new PropertySheet(*m_Properties) : new PropertySheet();
}

// Takes over the caller's reference without adding one. The old sheet is released first, so
// passing the sheet already held needs an extra reference.
void IntShader::SetProperties(PropertySheet* properties)
{
    if (m_Properties != nullptr)
        m_Properties->Release();
    m_Properties = properties;
}

int IntShader::GetTag(int tagId, bool activeOnly) const
{
    if (m_SubShaders.empty())
        return -1;
    if (activeOnly)
        return GetActiveSubShader().GetTag(tagId);
    for (const IntSubShader* subShader : m_SubShaders)
    {
        const int value = subShader->GetTag(tagId);
        if (value != -1)
            return value;
    }
    return -1;
}

// The index must be in range. A subshader without its own queue uses m_Queue, which
// SelectSubShaders sets.
int IntShader::GetSubShaderQueue(int index) const
{
    const int queue = m_SubShaders[index]->GetQueue();
    return queue != -1 ? queue : m_Queue;
}

const std::string* IntShader::GetDependencyShaderName(const std::string& name) const
{
    for (const auto& dependency : m_Dependencies)
    {
        if (dependency.first == name)
            return &dependency.second;
    }
    return nullptr;
}

// A limit of -1 follows the global one. Changes to the global limit do not pass through here, so
// they need a SelectSubShaders call of their own.
void IntShader::SetMaximumLOD(int lod)
{
    if (lod == m_MaximumLOD)
        return;
    m_MaximumLOD = lod;
    SelectSubShaders();
}

void IntShader::SelectSubShaders()
{
    for (IntSubShader* subShader : m_SubShaders)
        subShader->AnalyzePasses();

    const int limit = m_MaximumLOD != -1 ? m_MaximumLOD : GetGlobalMaximumLOD();
    m_ActiveSubShader = -1;
    for (int path = 0; path < 4; ++path)
    {
        m_PathSubShader[path] = -1;
        for (int index = 0; index < GetSubShaderCount(); ++index)
        {
            const IntSubShader& subShader = *m_SubShaders[index];
            if (subShader.GetLOD() > limit)
                continue;
            // The first subshader within the limit becomes active whatever paths it has. With LODs
            // 400, 200 and 100 and a limit of 200, that is index 1.
            if (m_ActiveSubShader == -1)
                m_ActiveSubShader = index;
            if (subShader.GetPathFlags() & (1 << path))
            {
                m_PathSubShader[path] = index;
                break;
            }
        }
        // Forward and deferred are not used when a simpler path comes from an earlier subshader.
        if (path >= 2)
        {
            // If path 0 comes from subshader 0 and path 2 from subshader 1, path 2 is dropped;
            // when both come from the same subshader it stays.
            for (int earlier = 0; earlier < path; ++earlier)
            {
                if (m_PathSubShader[earlier] != -1 && m_PathSubShader[earlier] < m_PathSubShader[path])
                    m_PathSubShader[path] = -1;
            }
        }
    }
    // When every LOD is above the limit, the first subshader is used anyway.
    if (m_ActiveSubShader == -1)
        m_ActiveSubShader = 0;

    // Reset before the early return, so values from an earlier selection do not survive.
    m_Queue = 2000;
    m_IgnoreProjector = false;
    if (m_SubShaders.empty())
        return;
    const IntSubShader& active = GetActiveSubShader();
    static CachedShaderTagID queueTag("QUEUE");
    static CachedShaderTagID ignoreProjectorTag("IGNOREPROJECTOR");
    static CachedShaderTagID trueValue("true");
    // A tag's value is itself a tag id, so its text comes from GetShaderTagName. If that text does
    // not parse, m_Queue stays at 2000.
    const int queueValue = active.GetTag(queueTag.Get());
    if (queueValue != -1)
    {
        int queue = 2000;
        if (ParseRenderQueue(GetShaderTagName(queueValue), &queue))
            m_Queue = queue;
        else
            LogMessage(("Undefined Queue: '" + GetShaderTagName(queueValue) + "'").c_str(), 0, "", 0, kLogError, 0, 0);
    }
    // Comparing ids makes the test ignore case, and a missing tag gives -1, which no registered id
    // equals.
    m_IgnoreProjector = active.GetTag(ignoreProjectorTag.Get()) == trueValue.Get();
}

void IntShader::ResolveFallback(ShaderDependencies& dependencies, bool baked)
{
    if (m_FallbackName.empty())
        return;
    IntShader* fallback = ResolveShaderDependency(m_FallbackName, dependencies, baked);
    if (fallback == nullptr)
    {
        ConsolePrintf("Shader '%s': fallback shader '%s' not found\n", GetCurrentShaderName().c_str(),
                      m_FallbackName.c_str());
        return;
    }
    // A shader that falls back to itself through others would clone its own list while walking it.
    const size_t count = fallback->m_SubShaders.size();
    // Clones are needed because each shader deletes its own subshaders. Indexing stays valid if
    // the list being read is also the one growing, where an iterator might not.
    for (size_t i = 0; i < count; ++i)
        m_SubShaders.push_back(IntSubShader::Clone(*fallback->m_SubShaders[i]));
}

void IntShader::ResolveDependencies(ShaderDependencies& dependencies, bool baked)
{
    for (const auto& dependency : m_Dependencies)
    {
        if (ResolveShaderDependency(dependency.second, dependencies, baked) == nullptr)
            ConsolePrintf("Shader '%s': dependency '%s' shader '%s' not found\n", GetCurrentShaderName().c_str(),
                          dependency.first.c_str(), dependency.second.c_str());
    }
    // Walks backwards so that an erase shifts just the entries already checked: removing index 1
    // of 3 leaves index 0 next. The vector holds plain pointers, so the object is deleted before
    // its entry goes.
    for (size_t i = m_SubShaders.size(); i-- > 0;)
    {
        if (!m_SubShaders[i]->Validate(m_Properties))
        {
            delete m_SubShaders[i];
            m_SubShaders.erase(m_SubShaders.begin() + static_cast<long>(i));
        }
    }
    for (IntSubShader* subShader : m_SubShaders)
        subShader->ComputeChannels(m_Properties);
}
