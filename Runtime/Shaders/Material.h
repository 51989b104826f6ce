#pragma once
// A shader paired with the values of its properties and a list of keywords. The saved
// properties are what files store and scripts change; the built property sheet is what the
// shader's passes read when the material is drawn, made from the shader's declared defaults
// with the saved values of the declared properties written over them.
#include <string>
#include <vector>

#include "External/facetry/Library/PropertySheet.h"
#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/KorvaPropertySheet.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"

class ChannelAssigns;

class Material : public NamedObject
{
    REGISTER_DERIVED_CLASS(Material, NamedObject, 21)
    DECLARE_OBJECT_SERIALIZE()

public:
    // Bit 31 of the queue word: the queue in bits 0 to 30 was fixed and no longer follows the shader.
    static constexpr int kCustomQueueBit = int(0x80000000u);

    Material(MemLabelId label, ObjectCreationMode mode);
    ~Material() override;
    // Once per run: hooks the sheets' change notices up to their materials.
    static void InitializeClass();

    // Drops the sheet and the saved values, adds the shader's declared properties and rebuilds.
    // Keeps the shader, the keywords and the queue word.
    void ResetToDefaults() override;
    void AwakeFromLoad(int awakeMode) override;
    int GetExtraMemoryUsage() const override;

    // (Re)builds the sheet; without a parsed shader the material stays without one.
    void BuildProperties();
    // Releases the sheet and marks the material changed; the shader's user list is kept.
    void ClearProperties();
    // The built sheet, or null.
    PropertySheet* GetProperties() const { return m_Properties; }
    // The built sheet, built first when there is none (still null without a parsed shader).
    PropertySheet* GetPropertiesBuilt();

    // m_Shader resolved, else the default shader.
    Shader* GetShader() const;
    PPtr<Shader> GetShaderPPtr() const { return m_Shader; }
    void SetShader(Shader* shader);

    // The queue without bit 31; builds the sheet first when there is none.
    int GetActualRenderQueue();
    // The scripting API's setter: the queue is fixed from now on.
    void SetCustomRenderQueue(int queue) { m_CustomRenderQueue = (queue & 0x7FFFFFFF) | kCustomQueueBit; }
    int GetCustomRenderQueue() const { return m_CustomRenderQueue; }
    // The queue word as a shader LOD change leaves it: only a queue that follows the shader changes.
    void TakeShaderQueue(int queue);

    const std::vector<std::string>& GetShaderKeywords() const { return m_ShaderKeywords; }
    // Replaces the keywords; the sheet is not rebuilt.
    void SetShaderKeywords(const std::vector<std::string>& keywords);
    const ShaderKeywordSet& GetShaderKeywordSet() const { return m_ShaderKeywordSet; }

    // Applies a pass of the shader (the default one when m_Shader does not resolve) with the
    // sheet (built first when missing) and with the material's keywords added to the global
    // ones for the call: the channel bindings to draw with, null when the pass cannot draw.
    const ChannelAssigns* SetPass(int pass, int subShader = 0);
    // Another shader's pass with this material's sheet and keywords (replacement shaders); the
    // material's own shader goes through SetPass.
    const ChannelAssigns* SetPassWithShader(int pass, Shader& shader, int subShader);
    const ChannelAssigns* SetShadowCasterPass(Shader& shader, int subShader);
    const ChannelAssigns* SetShadowCollectorPass(Shader& shader, int subShader);
    // The passes of the shader's active subshader.
    int GetPassCount();
    // The tag's value in the active subshader (currentSubShaderOnly) or in the first subshader
    // that has it; defaultValue without a shader of its own or without the tag.
    std::string GetTag(const std::string& tag, bool currentSubShaderOnly, const std::string& defaultValue);

    // Takes the source's saved values and a copy of its sheet; shader and keywords stay.
    void CopyPropertiesFromMaterial(Material& source);

    // Property writes: a saved entry of the name and kind is updated when there is one (none
    // is added), the sheet always (built first when missing).
    void SetFloat(FastPropertyName name, float value);
    void SetColor(FastPropertyName name, const ColorRGBAf& color);
    void SetColorComponent(FastPropertyName name, int component, float value);
    void SetTexture(FastPropertyName name, Texture* texture);
    void SetTextureOffset(FastPropertyName name, const Vector2f& offset);
    void SetTextureScale(FastPropertyName name, const Vector2f& scale);
    // index 0 scale x, 1 scale y, 2 offset x, 3 offset y.
    void SetTextureScaleOffsetComponent(FastPropertyName name, int index, float value);
    void SetMatrix(FastPropertyName name, const Matrix4x4f& matrix);
    void SetComputeBuffer(FastPropertyName name, int bufferHandle);

    // Property reads, from the sheet (built first when missing); absent properties read as the
    // defaults 0, (0, 0, 0, 0), none, (0, 0), (1, 1) and the identity.
    float GetFloat(FastPropertyName name);
    ColorRGBAf GetColor(FastPropertyName name);
    // The saved texture reference, resolved: a texture set only in the sheet is not returned.
    Texture* GetTexture(FastPropertyName name);
    Vector2f GetTextureOffset(FastPropertyName name);
    Vector2f GetTextureScale(FastPropertyName name);
    Matrix4x4f GetMatrix(FastPropertyName name);
    bool HasProperty(FastPropertyName name);

    KorvaPropertySheet& GetSavedProperties() { return m_SavedProperties; }
    const KorvaPropertySheet& GetSavedProperties() const { return m_SavedProperties; }

    bool IsChanged() const { return m_Changed; }
    void SetChanged(bool changed) { m_Changed = changed; }
    int GetOwnerInstanceID() const { return m_OwnerInstanceID; }
    void SetOwnerInstanceID(int instanceID) { m_OwnerInstanceID = instanceID; }
    int GetShadowCasterHash() const { return m_ShadowCasterHash; }
    int GetShadowCollectorHash() const { return m_ShadowCollectorHash; }
    ListNode<Material>& GetShaderUserNode() { return m_ShaderUserNode; }

    // A registered material reset to defaults and awakened.
    static Material* NewMaterialObject(int awakeMode, MemLabelId label);
    // Named after the shader, with its declared properties saved.
    static Material* CreateMaterial(Shader& shader, int hideFlags);
    // Null when the text gives no shader object.
    static Material* CreateMaterialFromShaderText(const std::string& text, int hideFlags);
    // The source's name, shader and saved values; not its keywords, queue or owner.
    static Material* CreateMaterialFromMaterial(Material& source, int hideFlags);
    // A material without a shader, made once: it draws with the default shader.
    static Material* GetDefaultMaterial();
    // A "Diffuse" material, made again whenever the last one was destroyed.
    static Material* GetDefaultDiffuseMaterial();
    static Material* GetDefaultParticleMaterial() { return nullptr; }

    // The owner's own " (Instance)" copy of the material (the default diffuse material for
    // none): the material itself when it already belongs to the owner.
    static Material* GetInstantiatedMaterial(Material* material, Object* owner);

    // Copied from the source when instancing; also used by the class's own copies.
    void UpdateKeywordSet();
    void UpdateShadowHashes();
    void UpdateShadowHashesForProperty(FastPropertyName name);

private:
    void LeaveShaderUserList() { m_ShaderUserNode.RemoveFromList(); }
    // The sheet a property write goes to (built first when missing), with the material marked changed.
    PropertySheet* BeginPropertyChange();

    PPtr<Shader> m_Shader;
    std::vector<std::string> m_ShaderKeywords;
    KorvaPropertySheet m_SavedProperties;

    PropertySheet* m_Properties = nullptr;  // one reference; its owner material is this
    bool m_Changed = false;
    int m_CustomRenderQueue = 2000;
    int m_OwnerInstanceID = 0;
    ListNode<Material> m_ShaderUserNode;
    ShaderKeywordSet m_ShaderKeywordSet;
    int m_ShadowCasterHash = 0;
    int m_ShadowCollectorHash = 0;
};

template <class TransferFunction>
void Material::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Shader, "m_Shader");
    transfer.Transfer(m_ShaderKeywords, "m_ShaderKeywords");
    transfer.Transfer(m_SavedProperties, "m_SavedProperties");
}
