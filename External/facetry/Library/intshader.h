#pragma once
// The runtime form of one Facetry shader: its subshaders in text order (then those taken from
// its fallback), the declared property defaults, the render queue, the LOD limit and the named
// dependencies. The shader builder makes it; a Shader asset owns it.
#include <string>
#include <utility>
#include <vector>

#include "External/facetry/Library/subshader.h"

class PropertySheet;
class Shader;
template <class T>
class PPtr;

// The shader asset's list of the shaders it depends on.
using ShaderDependencies = std::vector<PPtr<Shader>>;

class IntShader
{
public:
    // Filled by the shader asset: the parsed shader of the shader named (its error shader when
    // that one failed to parse), recorded in dependencies unless baked, where names are looked
    // up in dependencies only; null when none is found.
    static IntShader* (*s_ResolveShaderDependency)(const std::string& name, ShaderDependencies& dependencies,
                                                   bool baked);
    // The hook's answer, null while no hook is installed.
    static IntShader* ResolveShaderDependency(const std::string& name, ShaderDependencies& dependencies, bool baked);

    IntShader();
    ~IntShader();
    IntShader(const IntShader&) = delete;
    IntShader& operator=(const IntShader&) = delete;

    void ReleaseResources();
    // A copy of the declared defaults for a material.
    PropertySheet* MakeProperties() const;

    // The tag's value id in the active subshader (activeOnly) or in the first subshader that has
    // it; -1 when none has it.
    int GetTag(int tagId, bool activeOnly) const;
    int GetSubShaderQueue(int index) const;
    // The shader name of the first dependency of that name; null when none.
    const std::string* GetDependencyShaderName(const std::string& name) const;

    // -1: the global maximum LOD.
    void SetMaximumLOD(int lod);
    int GetMaximumLOD() const { return m_MaximumLOD; }
    // Re-derives every subshader's facts and picks the active and per-path subshaders.
    void SelectSubShaders();

    // Appends clones of the fallback shader's subshaders; prints a console line when it is missing.
    void ResolveFallback(ShaderDependencies& dependencies, bool baked);
    // Resolves the named dependencies, removes the subshaders this device cannot run and
    // computes their channels.
    void ResolveDependencies(ShaderDependencies& dependencies, bool baked);

    std::vector<IntSubShader*>& GetSubShaders() { return m_SubShaders; }
    const std::vector<IntSubShader*>& GetSubShaders() const { return m_SubShaders; }
    IntSubShader& GetSubShader(int index) const { return *m_SubShaders[index]; }
    int GetSubShaderCount() const { return static_cast<int>(m_SubShaders.size()); }
    IntSubShader& GetActiveSubShader() const { return *m_SubShaders[m_ActiveSubShader]; }
    int GetActiveSubShaderIndex() const { return m_ActiveSubShader; }
    // The subshader of a lighting path (0 vertex-lit, 1 lightmapped vertex-lit, 2 forward,
    // 3 deferred), -1 when the path is not available.
    int GetPathSubShader(int path) const { return m_PathSubShader[path]; }
    int GetQueue() const { return m_Queue; }
    bool GetIgnoreProjector() const { return m_IgnoreProjector; }
    PropertySheet* GetProperties() const { return m_Properties; }
    // Takes over the caller's reference.
    void SetProperties(PropertySheet* properties);
    const std::string& GetCustomEditorName() const { return m_CustomEditorName; }
    void SetCustomEditorName(const std::string& name) { m_CustomEditorName = name; }
    const std::string& GetFallbackName() const { return m_FallbackName; }
    void SetFallbackName(const std::string& name) { m_FallbackName = name; }
    std::vector<std::pair<std::string, std::string>>& GetDependencies() { return m_Dependencies; }

private:
    std::vector<IntSubShader*> m_SubShaders; // owned
    int m_PathSubShader[4] = {-1, -1, -1, -1};
    int m_ActiveSubShader = 0;
    int m_Queue = 2000;
    int m_MaximumLOD = -1;
    bool m_IgnoreProjector = false;
    PropertySheet* m_Properties = nullptr; // one reference
    std::string m_CustomEditorName;
    std::string m_FallbackName;
    std::vector<std::pair<std::string, std::string>> m_Dependencies; // (name, shader name)
};
