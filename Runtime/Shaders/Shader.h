#pragma once
// The asset holding one shader's Facetry source text and the runtime shader parsed from it,
// the shaders it depends on, its shadow passes and the list of materials whose property sheets
// were built from it. A text that does not parse, or that has nothing this device can run,
// leaves the shader on the shared error shader, which draws magenta.
#include <cstddef>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Serialize/PPtr.h"

class ChannelAssigns;
class IntShader;
class Material;
class PropertySheet;
class ShaderPass;

class Shader : public TextAsset
{
    REGISTER_DERIVED_CLASS(Shader, TextAsset, 48)
    DECLARE_OBJECT_SERIALIZE()

public:
    Shader(MemLabelId label, ObjectCreationMode mode);
    // Unlinks every user; the materials stay.
    ~Shader() override;
    // Once per run: the dependency hook of the shader builder, the render loops' access to
    // shaders and the device's shader reload.
    static void InitializeClass();
    // Shutdown: CleanupShaders.
    static void CleanupClass();

    void AwakeFromLoad(int awakeMode) override;
    // A shader read on the loading thread parses on the main thread: until then it has no
    // parsed shader and parses on demand when another shader needs it.
    void AwakeOnLoadingThread() override;
    bool ReleaseResources() override;

    // Stores the text and parses it; false when the result is the error shader.
    bool SetScript(const std::string& text) override;

    // The name the text declares, not the object's name.
    const char* GetName() const override { return m_ShaderName.c_str(); }
    const std::string& GetScriptClassName() const override { return m_ShaderName; }

    // Parses the text (dependencies filled, or looked up among them when baked); without a
    // result the shader uses the error shader and "Unsupported: <name>" is printed after the
    // parser's diagnostics. Without a graphics device nothing can be built: the shader stays
    // unparsed until it is needed with one.
    void ParseAndPostLoad(const char* text, size_t length);
    // Parses the stored text when parsing was deferred.
    void ParseIfNeeded();
    // Re-selects the active subshader and finds the shadow passes.
    void UpdateShadowPasses();
    // The first pass of any subshader, in order, whose light-mode tag names the light mode.
    ShaderPass* FindPassWithLightMode(int lightMode) const;
    bool NeedsParsing() const { return m_NeedsParsing; }

    // The runtime shader; null while parsing is deferred.
    IntShader* GetParsedShader() const { return m_ParsedShader; }
    bool IsSupported();
    // The parsed shader's declared property defaults; null without a parsed shader.
    const PropertySheet* GetDeclaredProperties() const;
    // A new sheet (one reference) copied from the declared defaults; null without a parsed shader.
    PropertySheet* MakeProperties() const;
    // The parsed shader's render queue (2000 without one).
    int GetShaderRenderQueue() const;

    // Applies a pass with the sheet: the channel bindings to draw with, null when the pass
    // cannot draw or does not exist.
    const ChannelAssigns* SetPass(int subShader, int pass, const PropertySheet* sheet);
    bool HasShadowCasterPass(int subShader) const;
    // The subshader's own shadow pass, else the shader's.
    // The channel bindings to draw with, null when there is no such pass or it cannot draw.
    const ChannelAssigns* SetShadowCasterPass(int subShader, const PropertySheet* sheet);
    const ChannelAssigns* SetShadowCollectorPass(int subShader, const PropertySheet* sheet);
    ShaderPass* GetShadowCasterPass() const { return m_ShadowCasterPass; }
    ShaderPass* GetShadowCollectorPass() const { return m_ShadowCollectorPass; }
    // -1 without a parsed shader.
    int GetActiveSubShaderIndex() const;
    // The first subshader whose tags give the tag that value; -1 when none.
    int GetSubShaderWithTagValue(int tagId, int valueId) const;
    // The shader a named dependency of the text ("BaseMapShader" …) names; null when none.
    Shader* GetDependency(const std::string& name);

    // -1: the global maximum applies.
    int GetMaximumLOD() const;
    // A changed limit re-selects the subshader and fixes the queue of the users that follow the shader.
    void SetMaximumLOD(int lod);
    static int GetGlobalMaximumLOD();
    static void SetGlobalMaximumLOD(int lod);

    // The device lost its shaders: every one is parsed again (the default shader keeps the error shader).
    static void ReloadAllShaders();

    // The default shader object (hide flags 13), made on first use; materials whose shader
    // does not resolve draw with it.
    static Shader* GetDefault();

    // Links a material's user node into this shader's list (moving it from any other list).
    void AddMaterialUser(ListNode<Material>& node) { m_MaterialUsers.push_back(node); }
    const List<Material>& GetMaterialUsers() const { return m_MaterialUsers; }

    std::vector<PPtr<Shader>> m_Dependencies; // filled while parsing
    bool m_ShaderIsBaked = false;             // names resolve only against m_Dependencies

private:
    void DropParsedShader();
    void UpdateUserQueues();

    IntShader* m_ParsedShader = nullptr; // owned unless it is the error shader
    ShaderPass* m_ShadowCasterPass = nullptr;
    ShaderPass* m_ShadowCollectorPass = nullptr;
    List<Material> m_MaterialUsers;
    std::string m_ShaderName;
    bool m_NeedsParsing = false;
};

// The built-in default text (150 bytes): one subshader that claims support on every device, with
// one pass that draws the constant magenta without culling. Failed and missing shaders draw so.
extern const char kDefaultShaderText[];

// The shared runtime shader of failed shaders, parsed from the default text; loaded when first
// needed with a graphics device, null without one.
IntShader* GetErrorShader();
void LoadErrorShader();
// Frees the error shader; shaders left on it parse again when next needed. Runtime shaders
// hold device objects: this runs before the device goes.
void UnloadErrorShader();
// Shutdown: the error shader and the shader runtime's globals.
void CleanupShaders();

// The shader builder's lookup of UsePass, Fallback and named dependencies: the parsed shader of
// the shader of that name (through the script mapper, recorded once in dependencies; among
// dependencies only when baked), parsed first when it was deferred; null when none is found.
IntShader* ResolveShaderDependency(const std::string& name, std::vector<PPtr<Shader>>& dependencies, bool baked);

template <class TransferFunction>
void Shader::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Dependencies, "m_Dependencies");
    transfer.Transfer(m_ShaderIsBaked, "m_ShaderIsBaked");
    transfer.Align();
}
