#pragma once
// The asset holding one shader's Facetry source text, the shaders it depends on and the list
// of materials whose property sheets were built from it.
#include <string>
#include <vector>

#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Serialize/PPtr.h"

class IntShader;
class Material;
class PropertySheet;

class Shader : public TextAsset
{
    REGISTER_DERIVED_CLASS(Shader, TextAsset, 48)
    DECLARE_OBJECT_SERIALIZE()

public:
    Shader(MemLabelId label, ObjectCreationMode mode);
    // Unlinks every user; the materials stay.
    ~Shader() override;

    // The name the text declares, not the object's name.
    const char* GetName() const override { return m_ShaderName.c_str(); }
    const std::string& GetScriptClassName() const override { return m_ShaderName; }

    // The runtime shader; null while none was parsed.
    IntShader* GetParsedShader() const { return m_ParsedShader; }
    // The parsed shader's declared property defaults; null without a parsed shader.
    const PropertySheet* GetDeclaredProperties() const;
    // A new sheet (one reference) copied from the declared defaults; null without a parsed shader.
    PropertySheet* MakeProperties() const;
    // The parsed shader's render queue (2000 without one).
    int GetShaderRenderQueue() const;

    // The default shader object (hide flags 13), made on first use; materials whose shader
    // does not resolve draw with it.
    static Shader* GetDefault();

    // Links a material's user node into this shader's list (moving it from any other list).
    void AddMaterialUser(ListNode<Material>& node) { m_MaterialUsers.push_back(node); }
    const List<Material>& GetMaterialUsers() const { return m_MaterialUsers; }

    std::vector<PPtr<Shader>> m_Dependencies; // filled while parsing
    bool m_ShaderIsBaked = false;             // names resolve only against m_Dependencies

private:
    IntShader* m_ParsedShader = nullptr;
    List<Material> m_MaterialUsers;
    std::string m_ShaderName;
};

// The built-in default text (150 bytes): one subshader that claims support on every device, with
// one pass that draws the constant magenta without culling. Failed and missing shaders draw so.
extern const char kDefaultShaderText[];

template <class TransferFunction>
void Shader::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Dependencies, "m_Dependencies");
    transfer.Transfer(m_ShaderIsBaked, "m_ShaderIsBaked");
    transfer.Align();
}
