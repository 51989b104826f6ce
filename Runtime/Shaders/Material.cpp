/*
 * Keeps a material's values in two forms: saved properties, and a property sheet built from them
 * for the current shader, which the passes use. GetPropertiesBuilt makes the sheet on demand; it
 * is null while no parsed shader is available, so callers test it. Most setters update both forms
 * and then refresh the shadow pass hashes. Applying a pass joins the material's keywords to the
 * global ones for the length of the call. The material's node in its shader's user list must be
 * taken out before the shader changes or the material is destroyed.
 */
#include "Runtime/Shaders/Material.h"

#include "Runtime/Graphics/ProceduralMaterial/ProceduralMaterial.h"

#include <algorithm>

#include "External/facetry/Library/ShaderPass.h"
#include "External/facetry/Library/ShaderTags.h"
#include "External/facetry/Library/intshader.h"
#include "Runtime/Math/ColorSpace.h"
#include "Runtime/Shaders/ScriptMapper.h"

IMPLEMENT_CLASS(Material, false)
IMPLEMENT_OBJECT_SERIALIZE(Material)

namespace
{
// The flags of objects the engine makes for itself.
const int kInternalObjectHideFlags = 13;
const int kQueueMask = 0x7FFFFFFF;

PPtr<Material> gDefaultDiffuseMaterial;
Material* gDefaultMaterial = nullptr;

// A fixed queue no longer follows the shader: BuildProperties, SetShader and
// CopyPropertiesFromMaterial refresh the queue only while this bit is clear.
bool IsQueueFixed(int queueWord)
{
    return (queueWord & Material::kCustomQueueBit) != 0;
}

// The material's keywords join the global ones for one pass application, and only for it.
class MaterialKeywordsScope
{
public:
    // The global set is copied in the initializer list, before the body adds to it. The destructor
    // can therefore restore exactly what it found, including keywords that were on in both sets.
    explicit MaterialKeywordsScope(const ShaderKeywordSet& keywords) : m_Saved(GlobalShaderKeywords())
    {
        GlobalShaderKeywords() |= keywords;
    }
    ~MaterialKeywordsScope() { GlobalShaderKeywords() = m_Saved; }
    MaterialKeywordsScope(const MaterialKeywordsScope&) = delete;
    MaterialKeywordsScope& operator=(const MaterialKeywordsScope&) = delete;

private:
    ShaderKeywordSet m_Saved;
};

int PassStateHash(const ShaderPass* pass, const ShaderKeywordSet& keywords, const PropertySheet* sheet)
{
    // 0 stands for a missing pass, the same value UpdateShadowHashes starts from.
    return pass != nullptr ? int(pass->ComputeStateHash(keywords, sheet)) : 0;
}
}

void Material::InitializeClass()
{
    // Textures tell the sheets that show them about UV-scale and mip-bias changes.
    PropertySheet::s_MaterialChangedHook = [](Material* material) { material->SetChanged(true); };
}

Material::Material(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode), m_ShaderUserNode(this)
{
}

Material::~Material()
{
    if (m_Properties != nullptr)
        m_Properties->Release();
    LeaveShaderUserList();
    // GetDefaultMaterial hands out this raw pointer and would return a destroyed object if it were
    // not cleared here.
    if (gDefaultMaterial == this)
        gDefaultMaterial = nullptr;
}

void Material::ResetToDefaults()
{
    ClearProperties();
    // Emptied before the defaults are added, because AddNewShaderProperties keeps entries it finds
    // and would leave the old values in place.
    m_SavedProperties = KorvaPropertySheet();
    if (Shader* shader = GetShader())
    {
        if (const PropertySheet* defaults = shader->GetDeclaredProperties())
            m_SavedProperties.AddNewShaderProperties(*defaults);
    }
    UpdateKeywordSet();
    BuildProperties();
}

void Material::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Must run before BuildProperties, which hashes the shadow passes with this keyword set.
    UpdateKeywordSet();
    ClearProperties();
    BuildProperties();
}

int Material::GetExtraMemoryUsage() const
{
    return Super::GetExtraMemoryUsage() + (m_Properties != nullptr ? m_Properties->GetMemoryUsage() : 0);
}

// Rebuilds the sheet from scratch: the shader supplies the declared properties, then the saved
// values overwrite them. After an early return the sheet is null, and the next GetPropertiesBuilt
// tries again.
void Material::BuildProperties()
{
    if (m_Properties != nullptr)
    {
        m_Properties->Release();
        m_Properties = nullptr;
    }
    Shader* shader = GetShader();
    if (shader == nullptr || shader->GetParsedShader() == nullptr)
        return; // its parsing is deferred: no sheet yet
    if (!IsQueueFixed(m_CustomRenderQueue))
        m_CustomRenderQueue = shader->GetShaderRenderQueue();
    m_Properties = shader->MakeProperties();
    if (m_Properties == nullptr)
        return;
    m_Properties->SetOwnerMaterial(this);
    m_SavedProperties.AssignDefinedPropertiesTo(*m_Properties);
    // Only the assigned shader lists the material as a user. When GetShader fell back to the
    // default shader, no list is joined.
    if (Shader* ownShader = m_Shader.Get())
        ownShader->AddMaterialUser(m_ShaderUserNode);
    // Comes last because the hashes are computed from the finished sheet.
    UpdateShadowHashes();
}

void Material::ClearProperties()
{
    if (m_Properties != nullptr)
    {
        m_Properties->Release();
        m_Properties = nullptr;
    }
    m_Changed = true;
}

PropertySheet* Material::GetPropertiesBuilt()
{
    if (m_Properties == nullptr)
        BuildProperties();
    return m_Properties;
}

// Null means that not even a default shader exists. Code that needs the assigned shader alone,
// such as the shadow hashes and GetTag, reads m_Shader instead.
Shader* Material::GetShader() const
{
    if (Shader* shader = m_Shader.Get())
        return shader;
    return Shader::GetDefault();
}

void Material::SetShader(Shader* shader)
{
    // Must come before the assignment: the node still belongs to the old shader's list, and
    // BuildProperties enters it in the new one.
    LeaveShaderUserList();
    if (shader != nullptr)
    {
        m_Shader = shader;
        // Entries saved under the previous shader stay, so switching back finds its values again.
        if (const PropertySheet* defaults = shader->GetDeclaredProperties())
            m_SavedProperties.AddNewShaderProperties(*defaults);
        BuildProperties();
        m_Changed = false;
        return;
    }
    m_Shader = PPtr<Shader>();
    if (!IsQueueFixed(m_CustomRenderQueue))
    {
        if (Shader* defaultShader = Shader::GetDefault())
            m_CustomRenderQueue = defaultShader->GetShaderRenderQueue();
    }
}

int Material::GetActualRenderQueue()
{
    // Building the sheet can refresh a queue that follows the shader, so it has to happen before
    // the queue is read.
    GetPropertiesBuilt();
    return m_CustomRenderQueue & kQueueMask;
}

// Freezes the queue at the given value. The first call wins: once the bit is set, later calls and
// shader changes leave the queue alone.
void Material::TakeShaderQueue(int queue)
{
    if (!IsQueueFixed(m_CustomRenderQueue))
        m_CustomRenderQueue = (queue & kQueueMask) | kCustomQueueBit;
}

void Material::SetShaderKeywords(const std::vector<std::string>& keywords)
{
    m_ShaderKeywords = keywords;
    // The set is derived from the names and feeds both hashes, so the order is names, set, hashes.
    UpdateKeywordSet();
    UpdateShadowHashes();
}

// Takes over the source's saved values and a copy of its sheet. A queue that is not fixed still
// comes from this material's own shader, not from the source.
void Material::CopyPropertiesFromMaterial(Material& source)
{
    if (&source != this)
        m_SavedProperties = source.m_SavedProperties;
    if (m_Properties != nullptr)
    {
        m_Properties->Release();
        m_Properties = nullptr;
    }
    // From itself the rebuilt sheet is already the copy: copying it again would leak it.
    PropertySheet* sourceSheet = source.GetPropertiesBuilt();
    // If the source has no sheet, this material is left without one too, and the next use builds
    // it from the saved values just copied.
    if (sourceSheet != nullptr && &source != this)
    {
        m_Properties = new PropertySheet(*sourceSheet);
        m_Properties->SetOwnerMaterial(this);
    }
    m_Changed = true;
    if (!IsQueueFixed(m_CustomRenderQueue))
    {
        if (Shader* shader = GetShader())
            m_CustomRenderQueue = shader->GetShaderRenderQueue();
    }
    UpdateShadowHashes();
}

void Material::UpdateKeywordSet()
{
    // Without the reset, keywords dropped from the list would stay enabled.
    m_ShaderKeywordSet.Reset();
    for (const std::string& keyword : m_ShaderKeywords)
        m_ShaderKeywordSet.Enable(ShaderKeyword::Create(keyword.c_str()));
}

void Material::UpdateShadowHashes()
{
    // Cleared up front, so a material without an assigned shader or a sheet ends with 0 for both
    // hashes instead of stale ones.
    m_ShadowCasterHash = 0;
    m_ShadowCollectorHash = 0;
    Shader* shader = m_Shader.Get();
    if (shader == nullptr || m_Properties == nullptr)
        return;
    m_ShadowCasterHash = PassStateHash(shader->GetShadowCasterPass(), m_ShaderKeywordSet, m_Properties);
    m_ShadowCollectorHash = PassStateHash(shader->GetShadowCollectorPass(), m_ShaderKeywordSet, m_Properties);
}

// The cheaper update after one property has changed: a hash is recomputed only if its pass depends
// on the name, and otherwise keeps its value.
void Material::UpdateShadowHashesForProperty(FastPropertyName name)
{
    Shader* shader = m_Shader.Get();
    if (shader == nullptr || m_Properties == nullptr)
        return;
    const ShaderPass* caster = shader->GetShadowCasterPass();
    if (caster != nullptr && caster->DependsOn(name))
        m_ShadowCasterHash = PassStateHash(caster, m_ShaderKeywordSet, m_Properties);
    const ShaderPass* collector = shader->GetShadowCollectorPass();
    if (collector != nullptr && collector->DependsOn(name))
        m_ShadowCollectorHash = PassStateHash(collector, m_ShaderKeywordSet, m_Properties);
}

// --- passes ---

const ChannelAssigns* Material::SetPass(int pass, int subShader)
{
    Shader* shader = GetShader();
    PropertySheet* sheet = GetPropertiesBuilt();
    if (shader == nullptr)
        return nullptr;
    m_Changed = false;
    // Lives until the function returns, so the shader sees the joined keywords during its SetPass
    // and the global set is restored afterwards.
    MaterialKeywordsScope keywords(m_ShaderKeywordSet);
    return shader->SetPass(subShader, pass, sheet);
}

const ChannelAssigns* Material::SetPassWithShader(int pass, Shader& shader, int subShader)
{
    // The assigned shader takes the normal route, which also clears m_Changed. Drawing with
    // another shader leaves that flag as it was.
    if (&shader == m_Shader.Get())
        return SetPass(pass, subShader);
    PropertySheet* sheet = GetPropertiesBuilt();
    MaterialKeywordsScope keywords(m_ShaderKeywordSet);
    return shader.SetPass(subShader, pass, sheet);
}

// Applies the caster pass of the given shader, which need not be the assigned one, with this
// material's values and keywords. m_Changed is not touched.
const ChannelAssigns* Material::SetShadowCasterPass(Shader& shader, int subShader)
{
    PropertySheet* sheet = GetPropertiesBuilt();
    MaterialKeywordsScope keywords(m_ShaderKeywordSet);
    return shader.SetShadowCasterPass(subShader, sheet);
}

const ChannelAssigns* Material::SetShadowCollectorPass(Shader& shader, int subShader)
{
    PropertySheet* sheet = GetPropertiesBuilt();
    MaterialKeywordsScope keywords(m_ShaderKeywordSet);
    return shader.SetShadowCollectorPass(subShader, sheet);
}

int Material::GetPassCount()
{
    Shader* shader = GetShader();
    const IntShader* parsed = shader != nullptr ? shader->GetParsedShader() : nullptr;
    // The active subshader may be asked for only when there is at least one; a shader that is not
    // parsed yet counts as having no passes.
    if (parsed == nullptr || parsed->GetSubShaderCount() == 0)
        return 0;
    return parsed->GetActiveSubShader().GetPassCount();
}

std::string Material::GetTag(const std::string& tag, bool currentSubShaderOnly, const std::string& defaultValue)
{
    Shader* shader = m_Shader.Get();
    const IntShader* parsed = shader != nullptr ? shader->GetParsedShader() : nullptr;
    if (parsed == nullptr)
        return defaultValue;
    // Tag values are ids themselves, so the result is turned back into text; -1 means the tag was
    // not found.
    const int value = parsed->GetTag(GetShaderTagID(tag), currentSubShaderOnly);
    return value != -1 ? GetShaderTagName(value) : defaultValue;
}

// --- property access ---

namespace
{
// The saved entry of the name, or null: setters update saved entries but never add them.
template <class Map>
typename Map::mapped_type* FindSaved(Map& map, FastPropertyName name)
{
    auto found = map.find(name);
    return found != map.end() ? &found->second : nullptr;
}
}

// Shared start of the setters. The flag is raised even when no sheet can be built; a saved value
// written before this call then reaches the sheet once it is.
PropertySheet* Material::BeginPropertyChange()
{
    PropertySheet* sheet = GetPropertiesBuilt();
    m_Changed = true;
    return sheet;
}

void Material::SetFloat(FastPropertyName name, float value)
{
    // Written before BeginPropertyChange, so a sheet built by that call already picks up the new
    // value. A name without a saved entry is changed in the sheet alone.
    if (float* saved = FindSaved(m_SavedProperties.m_Floats, name))
        *saved = value;
    if (PropertySheet* sheet = BeginPropertyChange())
        sheet->SetFloat(name, value);
    UpdateShadowHashesForProperty(name);
}

void Material::SetColor(FastPropertyName name, const ColorRGBAf& color)
{
    // The saved colour stays in gamma space and only the sheet's value is converted. Alpha passes
    // through: (1, 1, 1, 0.5) keeps its 0.5 in either colour space.
    if (ColorRGBAf* saved = FindSaved(m_SavedProperties.m_Colors, name))
        *saved = color;
    if (PropertySheet* sheet = BeginPropertyChange())
    {
        const ColorRGBAf value = sheet->IsColorProperty(name) ? GammaToActiveColorSpace(color) : color;
        sheet->SetVector(name, value.r, value.g, value.b, value.a);
    }
    UpdateShadowHashesForProperty(name);
}

void Material::SetColorComponent(FastPropertyName name, int component, float value)
{
    if (component < 0 || component > 3)
        return;
    // Component 0 is r and 3 is a. The indexing relies on the four floats lying next to each other
    // in that order.
    if (ColorRGBAf* saved = FindSaved(m_SavedProperties.m_Colors, name))
        (&saved->r)[component] = value;
    if (PropertySheet* sheet = BeginPropertyChange())
    {
        // The animated component is converted whichever channel it is.
        const bool convert = sheet->IsColorProperty(name) && GetActiveColorSpace() == kLinearColorSpace;
        sheet->SetVectorComponent(name, component, convert ? GammaToLinearSpace(value) : value);
    }
    UpdateShadowHashesForProperty(name);
}

void Material::SetTexture(FastPropertyName name, Texture* texture)
{
    if (KorvaTexEnv* saved = FindSaved(m_SavedProperties.m_TexEnvs, name))
        saved->m_Texture = texture;
    if (PropertySheet* sheet = BeginPropertyChange())
        sheet->SetTexture(name, texture);
    UpdateShadowHashesForProperty(name);
}

void Material::SetTextureOffset(FastPropertyName name, const Vector2f& offset)
{
    if (KorvaTexEnv* saved = FindSaved(m_SavedProperties.m_TexEnvs, name))
        saved->m_Offset = offset;
    if (PropertySheet* sheet = BeginPropertyChange())
        sheet->SetTextureOffset(name, offset.x, offset.y);
    UpdateShadowHashesForProperty(name);
}

void Material::SetTextureScale(FastPropertyName name, const Vector2f& scale)
{
    if (KorvaTexEnv* saved = FindSaved(m_SavedProperties.m_TexEnvs, name))
        saved->m_Scale = scale;
    if (PropertySheet* sheet = BeginPropertyChange())
        sheet->SetTextureScale(name, scale.x, scale.y);
    UpdateShadowHashesForProperty(name);
}

void Material::SetTextureScaleOffsetComponent(FastPropertyName name, int index, float value)
{
    if (index < 0 || index > 3)
        return;
    if (KorvaTexEnv* saved = FindSaved(m_SavedProperties.m_TexEnvs, name))
    {
        // Indices 0 and 1 are the x and y scale, 2 and 3 the x and y offset, so index 3 writes
        // m_Offset[1].
        if (index < 2)
            saved->m_Scale[index] = value;
        else
            saved->m_Offset[index - 2] = value;
    }
    if (PropertySheet* sheet = BeginPropertyChange())
        sheet->SetTextureScaleOffsetComponent(name, index, value);
    UpdateShadowHashesForProperty(name);
}

void Material::SetMatrix(FastPropertyName name, const Matrix4x4f& matrix)
{
    // The saved properties have no map for matrices, so the value lives in the sheet alone, as the
    // 16 floats GetMatrix expects.
    if (PropertySheet* sheet = BeginPropertyChange())
        sheet->SetArray(name, 16, matrix.GetPtr());
    UpdateShadowHashesForProperty(name);
}

void Material::SetComputeBuffer(FastPropertyName name, int bufferHandle)
{
    if (PropertySheet* sheet = BeginPropertyChange())
        sheet->SetBuffer(name, bufferHandle);
}

float Material::GetFloat(FastPropertyName name)
{
    PropertySheet* sheet = GetPropertiesBuilt();
    // A missing sheet and an unknown name give the same 0, so callers that must tell them from a
    // stored 0 need HasProperty.
    const float* value = sheet != nullptr ? sheet->GetFloat(name) : nullptr;
    return value != nullptr ? *value : 0.0f;
}

ColorRGBAf Material::GetColor(FastPropertyName name)
{
    PropertySheet* sheet = GetPropertiesBuilt();
    const float* value = sheet != nullptr ? sheet->GetVector(name) : nullptr;
    if (value == nullptr)
        return ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    const ColorRGBAf color(value[0], value[1], value[2], value[3]);
    // Undoes the conversion made by SetColor, so callers get gamma values in both colour spaces.
    return sheet->IsColorProperty(name) ? ActiveColorSpaceToGamma(color) : color;
}

Texture* Material::GetTexture(FastPropertyName name)
{
    GetPropertiesBuilt();
    // Reads the saved entry, not the sheet as the other getters do; a name without a saved entry
    // gives null.
    auto saved = m_SavedProperties.m_TexEnvs.find(name);
    return saved != m_SavedProperties.m_TexEnvs.end() ? saved->second.m_Texture.Get() : nullptr;
}

Vector2f Material::GetTextureOffset(FastPropertyName name)
{
    PropertySheet* sheet = GetPropertiesBuilt();
    const TexEnv* texEnv = sheet != nullptr ? sheet->GetTexEnv(name) : nullptr;
    // The fallback is the neutral transform: offset (0, 0) here and scale (1, 1) in
    // GetTextureScale.
    return texEnv != nullptr ? Vector2f(texEnv->GetOffsetX(), texEnv->GetOffsetY()) : Vector2f(0.0f, 0.0f);
}

Vector2f Material::GetTextureScale(FastPropertyName name)
{
    PropertySheet* sheet = GetPropertiesBuilt();
    const TexEnv* texEnv = sheet != nullptr ? sheet->GetTexEnv(name) : nullptr;
    return texEnv != nullptr ? Vector2f(texEnv->GetScaleX(), texEnv->GetScaleY()) : Vector2f(1.0f, 1.0f);
}

Matrix4x4f Material::GetMatrix(FastPropertyName name)
{
    PropertySheet* sheet = GetPropertiesBuilt();
    Matrix4x4f matrix;
    int count = 0;
    const float* values = sheet != nullptr ? sheet->GetArray(name, &count) : nullptr;
    // An array of any other length is not a matrix and gives the identity, just as an unknown name
    // does.
    if (values == nullptr || count != 16)
        return matrix.SetIdentity();
    std::copy(values, values + 16, matrix.m_Data);
    return matrix;
}

bool Material::HasProperty(FastPropertyName name)
{
    PropertySheet* sheet = GetPropertiesBuilt();
    return sheet != nullptr && sheet->HasProperty(name);
}

// --- creation ---

Material* Material::NewMaterialObject(int awakeMode, MemLabelId label)
{
    Material* material = static_cast<Material*>(Object::CreateInstanceOfClass(kClassID, 0, label, kCreateObjectDefault));
    if (material == nullptr)
        return nullptr;
    // Defaults come first, because AwakeFromLoad then rebuilds the sheet from the saved values
    // they fill in. No shader is assigned yet, so GetShader supplies the default one to both
    // calls.
    material->ResetToDefaults();
    material->AwakeFromLoad(awakeMode);
    return material;
}

Material* Material::CreateMaterial(Shader& shader, int hideFlags)
{
    Material* material = NewMaterialObject(kDefaultAwakeFromLoad, kMemBaseObject);
    if (material == nullptr)
        return nullptr;
    material->SetHideFlags(hideFlags);
    material->SetName(shader.GetName());
    material->m_Shader = &shader;
    if (const PropertySheet* defaults = shader.GetDeclaredProperties())
        material->m_SavedProperties.AddNewShaderProperties(*defaults);
    // Replaces the sheet that NewMaterialObject made for the default shader, and enters the
    // material in the new shader's user list.
    material->BuildProperties();
    return material;
}

// Makes a shader object from the text and then a material that uses it. Both carry the same hide
// flags, and null is returned if either cannot be created.
Material* Material::CreateMaterialFromShaderText(const std::string& text, int hideFlags)
{
    Shader* shader = static_cast<Shader*>(Object::CreateInstanceOfClass(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (shader == nullptr)
        return nullptr;
    shader->ResetToDefaults();
    shader->SetHideFlags(hideFlags);
    shader->SetScript(text);
    shader->AwakeFromLoad(kDefaultAwakeFromLoad);
    return CreateMaterial(*shader, hideFlags);
}

Material* Material::CreateMaterialFromMaterial(Material& source, int hideFlags)
{
    Material* material = NewMaterialObject(kDefaultAwakeFromLoad, kMemBaseObject);
    if (material == nullptr)
        return nullptr;
    material->SetHideFlags(hideFlags);
    material->SetName(source.GetName());
    material->m_Shader = source.m_Shader;
    material->m_SavedProperties.AddNewSavedProperties(source.m_SavedProperties);
    material->BuildProperties();
    return material;
}

// Made on first use and then reused. It is given no shader of its own, so it draws with the one
// GetShader falls back to.
Material* Material::GetDefaultMaterial()
{
    if (gDefaultMaterial == nullptr)
    {
        gDefaultMaterial = NewMaterialObject(kDefaultAwakeFromLoad, kMemBaseObject);
        if (gDefaultMaterial != nullptr)
            gDefaultMaterial->SetHideFlags(kInternalObjectHideFlags);
    }
    return gDefaultMaterial;
}

Material* Material::GetDefaultDiffuseMaterial()
{
    // When the stored reference no longer yields a material, a new one is made below.
    if (Material* material = gDefaultDiffuseMaterial.Get())
        return material;
    Shader* shader = nullptr;
    if (ScriptMapper* mapper = GetScriptMapper())
        shader = mapper->FindShader("Diffuse");
    if (shader == nullptr)
        shader = Shader::GetDefault();
    Material* material = shader != nullptr ? CreateMaterial(*shader, kInternalObjectHideFlags) : nullptr;
    // Null is stored as well when no shader was found, so a later call tries again.
    gDefaultDiffuseMaterial = material;
    return material;
}

Material* Material::GetInstantiatedMaterial(Material* material, Object* owner)
{
    if (material == nullptr)
        material = GetDefaultDiffuseMaterial();
    if (material == nullptr)
        return nullptr;
    const int ownerID = owner != nullptr ? owner->GetInstanceID() : 0;
    // A material that already belongs to the owner is returned as it is, so repeated calls do not
    // pile up copies. A null owner counts as ID 0.
    if (material->m_OwnerInstanceID == ownerID)
        return material;

    // A procedural material makes its own copy first (its inputs, package and textures).
    Material* copy = material->GetClassID() == ProceduralMaterial::kClassID
                         ? ProceduralMaterial::Clone(*static_cast<ProceduralMaterial*>(material))
                         : NewMaterialObject(kDefaultAwakeFromLoad, material->GetMemoryLabel());
    if (copy == nullptr)
        return nullptr;
    // The suffix is added on each copy: "Rock" becomes "Rock (Instance)", and copying that for
    // another owner gives "Rock (Instance) (Instance)".
    copy->SetName((std::string(material->GetName()) + " (Instance)").c_str());
    copy->m_Shader = material->m_Shader;
    copy->m_OwnerInstanceID = ownerID;
    copy->m_CustomRenderQueue = material->m_CustomRenderQueue;
    copy->m_SavedProperties = material->m_SavedProperties;
    copy->m_ShaderKeywords = material->m_ShaderKeywords;
    // The set and the hashes can be copied without recomputing, because the shader, keywords and
    // values they derive from are taken over too.
    copy->m_ShaderKeywordSet = material->m_ShaderKeywordSet;
    copy->m_ShadowCasterHash = material->m_ShadowCasterHash;
    copy->m_ShadowCollectorHash = material->m_ShadowCollectorHash;
    if (material->m_Properties != nullptr)
    {
        // Creating the copy may already have built a sheet, which has to be released before the
        // pointer is replaced.
        if (copy->m_Properties != nullptr)
            copy->m_Properties->Release();
        copy->m_Properties = new PropertySheet(*material->m_Properties);
        copy->m_Properties->SetOwnerMaterial(copy);
    }
    // BuildProperties does not run after the shader is assigned here, so the copy has to join the
    // shader's user list itself.
    if (Shader* shader = copy->m_Shader.Get())
        shader->AddMaterialUser(copy->m_ShaderUserNode);
    return copy;
}
