#pragma once
// A pass's GPU program for one slot: the variants the device accepted, one per keyword
// combination, and the choice of the variant that best matches the enabled keywords.
#include <cstdint>
#include <memory>
#include <vector>

#include "External/facetry/Library/ShaderErrors.h"
#include "External/facetry/Library/ThreadSharedObject.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Shaders/ShaderKeywords.h"

class PropertySheet;

// One compiled variant: the device program with its parameter tables (one, or one per fog mode)
// and vertex channel bindings.
class SubProgram
{
public:
    // Asks the device for the program of the text; the device fills the parameters and channels.
    SubProgram(const char* text, ShaderErrors& errors, PropertyNamesSet* names);
    // A variant around a device program made elsewhere (tests, generated programs).
    SubProgram();
    ~SubProgram();
    SubProgram(const SubProgram&) = delete;
    SubProgram& operator=(const SubProgram&) = delete;

    // Four records (one per fog mode) when perFogMode, else one shared by all modes.
    void ResizeParameters(bool perFogMode);
    GpuProgramParameters& GetParameters(int fogMode) { return *m_ParametersForFog[fogMode & 3]; }
    ChannelAssigns& GetChannels() { return m_Channels; }
    const ChannelAssigns& GetChannels() const { return m_Channels; }
    GpuProgram* GetGpuProgram() const { return m_GpuProgram; }
    void SetGpuProgram(GpuProgram* program);

private:
    std::vector<std::unique_ptr<GpuProgramParameters>> m_Parameters;
    GpuProgramParameters* m_ParametersForFog[4] = {};
    ChannelAssigns m_Channels;
    GpuProgram* m_GpuProgram = nullptr;
};

class Program : public ThreadSharedObject
{
public:
    explicit Program(int capacity);
    ~Program() override;

    // Keeps a supported variant (every variant on a renderer that accepts all texts); a refused
    // one is destroyed and makes the program unsupported.
    void AddSubProgram(SubProgram* subProgram, const ShaderKeywordSet& keywords);
    bool IsSupported() const { return m_AnyAdded && !m_AnyFailed; }
    // The best match for the global keywords: each enabled keyword of a variant scores 1, each
    // required keyword that is off costs 16; the first of equal scores wins. Cached per set.
    SubProgram* GetMatchingSubProgram();
    SubProgram* GetMatchingSubProgram(const ShaderKeywordSet& keywords);
    int GetSubProgramCount() const { return int(m_SubPrograms.size()); }
    SubProgram* GetSubProgram(int index) const { return m_SubPrograms[index]; }
    // The keywords the variant was compiled for.
    const ShaderKeywordSet& GetSubProgramKeywords(int index) const { return m_KeywordMasks[index]; }
    bool HasShadowVariants() const { return m_HasShadowVariants; }
    // The union of the variants' source channels; also notes shadow variants.
    uint32_t GetChannelSources();
    void ScanShadowVariants();
    // For passes with a fragment program only: texture coordinates for its textures.
    void AddTexGenChannels(ChannelAssigns& channels, const PropertySheet* sheet) const;

private:
    std::vector<SubProgram*> m_SubPrograms;
    std::vector<ShaderKeywordSet> m_KeywordMasks;
    int m_Capacity;
    ShaderKeywordSet m_CachedKeywords;
    int m_CachedIndex = -1;
    bool m_AnyAdded = false;
    bool m_AnyFailed = false;
    bool m_HasShadowVariants = false;
};
