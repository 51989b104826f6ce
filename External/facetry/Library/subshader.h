#pragma once
// One subshader of a runtime shader: shared passes with the tags, LOD and the facts derived
// from them (lighting paths served, shadow passes, own render queue).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "External/facetry/Library/FastPropertyName.h"

class PropertySheet;
class ShaderPass;

// Lighting paths a subshader can render.
enum SubShaderPathFlags
{
    kPathVertexLit = 1,
    kPathVertexLitLightmapped = 2,
    kPathForward = 4,
    kPathDeferred = 8,
};

class IntSubShader
{
public:
    IntSubShader();
    ~IntSubShader();
    IntSubShader(const IntSubShader&) = delete;
    IntSubShader& operator=(const IntSubShader&) = delete;

    // A subshader sharing the source's passes (a fallback's), with its tags, channels, LOD and
    // shadow casting; everything derived is recomputed.
    static IntSubShader* Clone(const IntSubShader& source);

    void ReleaseResources();
    // Appends the pass, which keeps the reference the caller had (a pass just built).
    void AddPass(ShaderPass* pass);
    // Puts a shared pass first.
    void InsertPassAtFront(ShaderPass* pass);
    // Appends to target, shared, every pass of source named exactly name; the number taken.
    static int AddPassesNamed(const IntSubShader& source, const std::string& name, IntSubShader& target);
    // The first counted pass whose light-mode tag names the light mode (ASCII case ignored).
    ShaderPass* FindPassWithLightMode(int lightMode) const;

    void ApplyShadowCasterPass(const PropertySheet* sheet) const;
    void ApplyShadowCollectorPass(const PropertySheet* sheet) const;

    // Lighting paths, shadow passes and queue from the passes and tags.
    void AnalyzePasses();
    // Drops what this device cannot run; false when the subshader cannot run at all.
    bool Validate(const PropertySheet* sheet);
    void ComputeChannels(const PropertySheet* sheet);

    const std::vector<ShaderPass*>& GetPasses() const { return m_Passes; }
    int GetPassCount() const { return m_PassCount; }
    const std::map<int, int>& GetTags() const { return m_Tags; }
    std::map<int, int>& GetTags() { return m_Tags; }
    // The value id of a tag, or -1.
    int GetTag(int tagId) const;
    uint32_t GetChannels() const { return m_Channels; }
    std::vector<FastPropertyName>& GetPropertyNames() { return m_PropertyNames; }
    const std::vector<FastPropertyName>& GetPropertyNames() const { return m_PropertyNames; }
    int GetLOD() const { return m_LOD; }
    void SetLOD(int lod) { m_LOD = lod; }
    int GetPathFlags() const { return m_PathFlags; }
    bool HasForwardAddPass() const { return m_HasForwardAddPass; }
    bool ForwardAddHasShadowVariants() const { return m_ForwardAddHasShadowVariants; }
    bool HasOnlyShadowPasses() const { return m_OnlyShadowPasses; }
    bool CastsShadows() const { return m_CastsShadows; }
    ShaderPass* GetShadowCasterPass() const { return m_ShadowCasterPass; }
    ShaderPass* GetShadowCollectorPass() const { return m_ShadowCollectorPass; }
    int GetQueue() const { return m_Queue; } // -1: the shader's
    // "SortBeforePrevious" = "True": a renderer's material with it is drawn just before the
    // renderer's previous material, in that one's place among the other draws.
    bool SortsBeforePrevious() const { return m_SortsBeforePrevious; }

private:
    std::vector<ShaderPass*> m_Passes; // one reference each
    int m_PassCount = 0;               // the passes that draw: unsupported shadow passes stay but do not count
    std::map<int, int> m_Tags;
    uint32_t m_Channels = 0;
    std::vector<FastPropertyName> m_PropertyNames; // every property its passes read, in first-use order
    int m_LOD = 0;
    int m_PathFlags = 0;
    bool m_HasForwardAddPass = false;
    bool m_ForwardAddHasShadowVariants = false;
    bool m_OnlyShadowPasses = false;
    bool m_CastsShadows = true;
    bool m_SortsBeforePrevious = false;
    ShaderPass* m_ShadowCasterPass = nullptr;   // not owned
    ShaderPass* m_ShadowCollectorPass = nullptr; // not owned
    int m_Queue = -1;
};

// A "Queue" tag value: a queue name (BACKGROUND 1000, GEOMETRY 2000, ALPHATEST 2450,
// TRANSPARENT 3000, OVERLAY 4000, any case) optionally followed by a signed offset. False when
// no name matches. The sum saturates at the ends of int.
bool ParseRenderQueue(const std::string& text, int* queue);
