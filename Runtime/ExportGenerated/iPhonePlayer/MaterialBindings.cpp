// Internal calls of KorvaEngine.Shader, Material, MaterialPropertyBlock and ComputeBuffer.
#include <algorithm>
#include <string>
#include <vector>

#include <mono/metadata/object.h>

#include "External/facetry/Library/FacetryGlobals.h"
#include "External/facetry/Library/TexEnv.h"
#include "Runtime/Camera/RenderShaderAccess.h"
#include "Runtime/Camera/RenderingSettings.h"
#include "Runtime/Camera/ShaderWarmup.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/ExportGenerated/iPhonePlayer/RenderingBindingUtility.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Misc/BuiltinResources.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// The managed ComputeBuffer: the object header, then the native buffer's address.
struct ManagedComputeBufferRecord
{
    // Must stay first, and the buffer field right after it: managed objects are reinterpreted as
    // this record, so the layout has to match the managed class's first field.
    MonoObject header;
    // Owned by the managed object from InitBuffer until DestroyBuffer, which sets it back to null.
    ComputeBuffer* buffer;
};

// Null has two sources: a null managed reference and a buffer already destroyed. Callers that
// accept both use this directly, and the binding calls turn it into handle 0.
ComputeBuffer* NativeBuffer(MonoObject* buffer)
{
    return buffer != nullptr ? reinterpret_cast<ManagedComputeBufferRecord*>(buffer)->buffer : nullptr;
}

// For calls that need a live buffer. The raise must not return, as the line after it dereferences
// the pointer.
ComputeBuffer& BufferOrThrow(MonoObject* buffer)
{
    ComputeBuffer* native = NativeBuffer(buffer);
    if (native == nullptr)
        RaiseBareNullReferenceException();
    return *native;
}

Shader& ShaderSelf(MonoObject* self)
{
    return *ManagedWrapperToNativeOrThrow<Shader>(self);
}

Material& Self(MonoObject* self)
{
    return *ManagedWrapperToNativeOrThrow<Material>(self);
}

// The counterpart of BufferOrThrow for property blocks: a wrapper whose native block was not
// created raises here, before an Add call or Clear touches it.
MaterialPropertyBlock& Block(MonoObject* self)
{
    MaterialPropertyBlock* block = GetManagedPropertyBlock(self);
    if (block == nullptr)
        RaiseBareNullReferenceException();
    return *block;
}

// --- Shader ---
MonoObject* Shader_Find(MonoString* name)
{
    // The mapper can be absent, in which case the lookup answers null instead of raising.
    ScriptMapper* mapper = GetScriptMapper();
    return mapper != nullptr ? GetManagedWrapper(mapper->FindShader(ManagedStringArgToStdString(name))) : nullptr;
}

MonoObject* Shader_FindBuiltin(MonoString* name)
{
    // Searches the built-in resources by class and name and does not go through the script mapper,
    // so it works without one.
    return GetManagedWrapper(GetBuiltinResources().GetResource(Shader::kClassID, ManagedStringArgToStdString(name)));
}

mono_bool Shader_get_isSupported(MonoObject* self)
{
    return ShaderSelf(self).IsSupported();
}

void Shader_EnableKeyword(MonoString* keyword)
{
    // The temporary string lives until the end of this statement, so the pointer from c_str() is
    // valid during the call and not after it.
    EnableGlobalShaderKeyword(ManagedStringArgToStdString(keyword).c_str());
}

void Shader_DisableKeyword(MonoString* keyword)
{
    DisableGlobalShaderKeyword(ManagedStringArgToStdString(keyword).c_str());
}

int Shader_get_maximumLOD(MonoObject* self) { return ShaderSelf(self).GetMaximumLOD(); }
void Shader_set_maximumLOD(MonoObject* self, int lod) { ShaderSelf(self).SetMaximumLOD(lod); }
int Shader_get_globalMaximumLOD() { return Shader::GetGlobalMaximumLOD(); }
void Shader_set_globalMaximumLOD(int lod) { Shader::SetGlobalMaximumLOD(lod); }

int Shader_get_renderQueue(MonoObject* self)
{
    return ShaderSelf(self).GetShaderRenderQueue();
}

void Shader_INTERNAL_CALL_SetGlobalColor(MonoString* name, const ColorRGBAf* color)
{
    // The color is passed as four plain components, so globally it is kept as an ordinary vector
    // property.
    GetGlobalProperties()->SetVector(ManagedStringToPropertyName(name), color->r, color->g, color->b, color->a);
}

void Shader_SetGlobalFloat(MonoString* name, float value)
{
    GetGlobalProperties()->SetFloat(ManagedStringToPropertyName(name), value);
}

void Shader_SetGlobalTexture(MonoString* name, MonoObject* texture)
{
    // A null texture raises here, unlike in Material's SetTexture, which passes null on. It is
    // resolved first, so a failed call leaves the global properties untouched.
    Texture& native = *ManagedWrapperToNativeOrThrow<Texture>(texture);
    GetGlobalProperties()->SetTexture(ManagedStringToPropertyName(name), &native);
}

void Shader_INTERNAL_CALL_SetGlobalMatrix(MonoString* name, const Matrix4x4f* matrix)
{
    // A matrix is kept as an array property of 16 floats, read from the start of the matrix's
    // storage.
    GetGlobalProperties()->SetArray(ManagedStringToPropertyName(name), 16, matrix->GetPtr());
}

void Shader_SetGlobalTexGenMode(MonoString* name, int mode)
{
    // Changes an existing texture environment and creates none: a name without one is skipped with
    // no message.
    if (TexEnv* environment = GetGlobalProperties()->GetTexEnv(ManagedStringToPropertyName(name)))
        environment->SetTexGen(mode);
}

void Shader_SetGlobalTextureMatrixName(MonoString* name, MonoString* matrixName)
{
    // Both names are converted to strings first, so that an empty one can be reported and the call
    // dropped before a property name is made from either.
    const std::string property = ManagedStringArgToStdString(name);
    const std::string matrix = ManagedStringArgToStdString(matrixName);
    if (property.empty())
    {
        ErrorString("SetGlobalTextureMatrixName: Invalid empty propertyName");
        return;
    }
    if (matrix.empty())
    {
        ErrorString("SetGlobalTextureMatrixName: Invalid empty matrixName");
        return;
    }
    // As with the texgen mode, a property without a texture environment is left alone without a
    // message.
    if (TexEnv* environment = GetGlobalProperties()->GetTexEnv(FastPropertyName(property.c_str())))
        environment->SetMatrixName(FastPropertyName(matrix.c_str()));
}

void Shader_SetGlobalBuffer(MonoString* name, MonoObject* buffer)
{
    const ComputeBuffer* native = NativeBuffer(buffer);
    // A null or destroyed buffer sets handle 0 under the name instead of raising.
    GetGlobalProperties()->SetBuffer(ManagedStringToPropertyName(name), native != nullptr ? native->GetHandle() : 0);
}

int Shader_PropertyToID(MonoString* name)
{
    // The bare index is what managed code holds as a nameID. The property block's Add calls turn
    // it back into a name with FastPropertyName(nameID), without passing the string again.
    return ManagedStringToPropertyName(name).index;
}

void Shader_WarmupAllShaders()
{
    WarmupAllShaders();
}

// --- Material ---
MonoObject* get_shader(MonoObject* self) { return GetManagedWrapper(Self(self).GetShader()); }
void set_shader(MonoObject* self, MonoObject* shader) { Self(self).SetShader(ManagedWrapperToNative<Shader>(shader)); }

void INTERNAL_CALL_SetColor(MonoObject* self, MonoString* name, const ColorRGBAf* color)
{
    Self(self).SetColor(ManagedStringToPropertyName(name), *color);
}

ColorRGBAf GetColor(MonoObject* self, MonoString* name) { return Self(self).GetColor(ManagedStringToPropertyName(name)); }
void SetFloat(MonoObject* self, MonoString* name, float value) { Self(self).SetFloat(ManagedStringToPropertyName(name), value); }
float GetFloat(MonoObject* self, MonoString* name) { return Self(self).GetFloat(ManagedStringToPropertyName(name)); }

void SetTexture(MonoObject* self, MonoString* name, MonoObject* texture)
{
    // The lookup does not throw, so a null texture reaches the material as null.
    Self(self).SetTexture(ManagedStringToPropertyName(name), ManagedWrapperToNative<Texture>(texture));
}

MonoObject* GetTexture(MonoObject* self, MonoString* name)
{
    return GetManagedWrapper(Self(self).GetTexture(ManagedStringToPropertyName(name)));
}

// (0, 0) for a name without a texture environment.
bool HasTexEnv(Material& material, FastPropertyName id)
{
    // A material without a property sheet counts as having no environment. The offset and scale
    // getters ask here first, so the material is queried just for names that have one.
    const PropertySheet* sheet = material.GetPropertiesBuilt();
    return sheet != nullptr && sheet->GetTexEnv(id) != nullptr;
}

void Internal_GetTextureOffset(MonoObject* self, MonoString* name, Vector2f* offset)
{
    Material& material = Self(self);
    const FastPropertyName id = ManagedStringToPropertyName(name);
    *offset = HasTexEnv(material, id) ? material.GetTextureOffset(id) : Vector2f(0, 0);
}

// A missing environment reads as scale (0, 0), not as the neutral (1, 1), so a caller can tell it
// from a default scale.
void Internal_GetTextureScale(MonoObject* self, MonoString* name, Vector2f* scale)
{
    Material& material = Self(self);
    const FastPropertyName id = ManagedStringToPropertyName(name);
    *scale = HasTexEnv(material, id) ? material.GetTextureScale(id) : Vector2f(0, 0);
}

void INTERNAL_CALL_SetTextureOffset(MonoObject* self, MonoString* name, const Vector2f* offset)
{
    Self(self).SetTextureOffset(ManagedStringToPropertyName(name), *offset);
}

void INTERNAL_CALL_SetTextureScale(MonoObject* self, MonoString* name, const Vector2f* scale)
{
    Self(self).SetTextureScale(ManagedStringToPropertyName(name), *scale);
}

void INTERNAL_CALL_SetMatrix(MonoObject* self, MonoString* name, const Matrix4x4f* matrix)
{
    Self(self).SetMatrix(ManagedStringToPropertyName(name), *matrix);
}

Matrix4x4f GetMatrix(MonoObject* self, MonoString* name) { return Self(self).GetMatrix(ManagedStringToPropertyName(name)); }

void SetBuffer(MonoObject* self, MonoString* name, MonoObject* buffer)
{
    Material& material = Self(self);
    const ComputeBuffer* native = NativeBuffer(buffer);
    material.SetComputeBuffer(ManagedStringToPropertyName(name), native != nullptr ? native->GetHandle() : 0);
}

mono_bool HasProperty(MonoObject* self, MonoString* name) { return Self(self).HasProperty(ManagedStringToPropertyName(name)); }

MonoString* GetTag(MonoObject* self, MonoString* tag, mono_bool searchFallbacks, MonoString* defaultValue)
{
    // The flag is inverted on the way: the native argument has the opposite sense of
    // searchFallbacks, so true from managed code is passed as false.
    const std::string value = Self(self).GetTag(ManagedStringArgToStdString(tag), !searchFallbacks,
                                                 ManagedStringArgToStdString(defaultValue));
    return CreateManagedStringFromStd(value);
}

void Lerp(MonoObject* self, MonoObject* start, MonoObject* end, float t)
{
    Material& material = Self(self);
    // Start and end must both be real materials; a null one raises before anything is written to
    // self.
    Material& from = *ManagedWrapperToNativeOrThrow<Material>(start);
    Material& to = *ManagedWrapperToNativeOrThrow<Material>(end);
    PropertySheet* sheet = material.GetPropertiesBuilt();
    const PropertySheet* fromSheet = from.GetPropertiesBuilt();
    const PropertySheet* toSheet = to.GetPropertiesBuilt();
    // If one of the three sheets is missing, the call ends quietly and the material keeps its
    // values.
    if (sheet == nullptr || fromSheet == nullptr || toSheet == nullptr)
        return;
    material.SetChanged(true);
    // The factor is limited to 0 to 1, so 1.5 gives the end values and -0.2 the start values;
    // nothing is extrapolated.
    sheet->LerpProperties(*fromSheet, *toSheet, std::clamp(t, 0.0f, 1.0f));
}

int get_passCount(MonoObject* self) { return Self(self).GetPassCount(); }

// Tests the index, then the options the pass needs, and after that records and applies it. Both
// early exits return false before the last-set-pass record is touched, so that record still
// describes the previous pass.
mono_bool SetPass(MonoObject* self, int pass)
{
    Material& material = Self(self);
    const int passCount = material.GetPassCount();
    // With a pass count of 2, passes 0 and 1 go on while -1 and 2 are logged and refused. A count
    // of 0 refuses each index.
    if (pass < 0 || pass >= passCount)
    {
        ErrorStringObject(FormatString("Trying to access pass %d, but material '%s' subshader (0) has only %d valid passes.",
                                       pass, material.GetName(), passCount),
                          material.GetInstanceID());
        return false;
    }
    // The pointer can be dereferenced because a missing shader is answered with the default one.
    // The pass index is then taken within this shader's active subshader.
    Shader& shader = *material.GetShader();
    const int subShader = shader.GetActiveSubShaderIndex();
    // A pass requiring an option the quality level does not give is left out, as the forward loop
    // leaves it out.
    const RenderShaderAccess* access = GetRenderShaderAccess();
    // Without an access object there is nothing to ask for the requirements, so the pass goes
    // ahead unchecked.
    if (access != nullptr && !PassOptionsAvailable(access->GetPassRequirements(shader, subShader, pass)))
        return false;
    // The material's own reference is kept, not the default shader that stands in for a missing
    // one: immediate drawing after a pass of a shaderless material is refused.
    LastSetPass& last = GetLastSetPass();
    last.shaderInstanceID = material.GetShaderPPtr().GetInstanceID();
    const ChannelAssigns* channels = material.SetPass(pass, subShader);
    // The channels are copied into the shared record, and a null result stores an empty set.
    // Without that, channels from an earlier pass would remain beside the new shader ID.
    last.channels = channels != nullptr ? *channels : ChannelAssigns();
    // True means that the applied pass reads at least one vertex channel. An empty source map, as
    // after a null result above, answers false even though the index was valid.
    return last.channels.GetSourceMap() != 0;
}

// The getter answers the queue in effect while the setter stores a custom one, so the two are not
// a plain pair over one field.
int get_renderQueue(MonoObject* self) { return Self(self).GetActualRenderQueue(); }
void set_renderQueue(MonoObject* self, int queue) { Self(self).SetCustomRenderQueue(queue); }

void Internal_CreateWithString(MonoObject* self, MonoString* contents)
{
    Material* material = Material::CreateMaterialFromShaderText(ManagedStringArgToStdString(contents), 0);
    // Shader text that gives no material still ends with a plain new one, so the managed object
    // gets a native material attached in either case.
    if (material == nullptr)
        material = Material::NewMaterialObject(kDefaultAwakeFromLoad, kMemBaseObject);
    AttachManagedWrapper(self, material);
}

void Internal_CreateWithShader(MonoObject* self, MonoObject* shader)
{
    // Resolved before a material is created, so a null shader raises without leaving a native
    // object that no wrapper holds.
    Shader& native = *ManagedWrapperToNativeOrThrow<Shader>(shader);
    AttachManagedWrapper(self, Material::CreateMaterial(native, 0));
}

void Internal_CreateWithMaterial(MonoObject* self, MonoObject* source)
{
    Material& native = *ManagedWrapperToNativeOrThrow<Material>(source);
    AttachManagedWrapper(self, Material::CreateMaterialFromMaterial(native, 0));
}

void CopyPropertiesFromMaterial(MonoObject* self, MonoObject* source)
{
    Material& material = Self(self);
    // A null source is logged and ignored here, whereas the copying constructor call above raises
    // for it.
    Material* native = ManagedWrapperToNative<Material>(source);
    if (native == nullptr)
    {
        ErrorStringObject("Trying to copy properties from null material.", material.GetInstanceID());
        return;
    }
    material.CopyPropertiesFromMaterial(*native);
}

MonoArray* get_shaderKeywords(MonoObject* self)
{
    return StringVectorToManagedArray(Self(self).GetShaderKeywords());
}

void set_shaderKeywords(MonoObject* self, MonoArray* names)
{
    Material& material = Self(self);
    std::vector<std::string> keywords;
    // The names are gathered in array order and handed over in a single call, so the material gets
    // the complete list at once and not one keyword at a time.
    for (int i = 0; i < GetManagedArrayLength(names); ++i)
        keywords.push_back(ManagedStringArgToStdString(mono_array_get(names, MonoString*, i)));
    material.SetShaderKeywords(keywords);
}

// --- MaterialPropertyBlock ---
void InitBlock(MonoObject* self)
{
    // The managed object holds this block from here on; DestroyBlock gives it up with Release, not
    // delete.
    SetManagedPropertyBlock(self, new MaterialPropertyBlock());
}

// The finalizer's call; the field keeps its value, which nothing reads afterwards.
void DestroyBlock(MonoObject* self)
{
    // Uses the raw getter and not Block(): a finalizer can run on an object whose InitBlock did
    // not, and a null field must then be skipped instead of raising.
    if (MaterialPropertyBlock* block = GetManagedPropertyBlock(self))
        block->Release();
}

// The nameID is the index that Shader.PropertyToID returned.
void AddFloat(MonoObject* self, int nameID, float value) { Block(self).AddPropertyFloat(FastPropertyName(nameID), value); }

void INTERNAL_CALL_AddVector(MonoObject* self, int nameID, const Vector4f* vector)
{
    Block(self).AddPropertyVector(FastPropertyName(nameID), vector->GetPtr());
}

void INTERNAL_CALL_AddColor(MonoObject* self, int nameID, const ColorRGBAf* color)
{
    // Passes the address of the first component, which relies on r, g, b and a lying next to each
    // other as four floats.
    Block(self).AddPropertyVector(FastPropertyName(nameID), &color->r);
}

void INTERNAL_CALL_AddMatrix(MonoObject* self, int nameID, const Matrix4x4f* matrix)
{
    Block(self).AddPropertyMatrix(FastPropertyName(nameID), matrix->GetPtr());
}

void BlockClear(MonoObject* self) { Block(self).Clear(); }

// --- ComputeBuffer ---
void InitBuffer(MonoObject* buffer, int count, int stride, int type)
{
    // Meant to run once per managed object: the field is overwritten without looking at what it
    // held, and its previous buffer would no longer be reachable for deletion.
    reinterpret_cast<ManagedComputeBufferRecord*>(buffer)->buffer = new ComputeBuffer(count, stride, type);
}

void DestroyBuffer(MonoObject* buffer)
{
    if (ComputeBuffer* native = NativeBuffer(buffer))
    {
        // Cleared before the delete, so a second DestroyBuffer finds null and does nothing, and a
        // later get_count raises instead of reading freed memory.
        reinterpret_cast<ManagedComputeBufferRecord*>(buffer)->buffer = nullptr;
        delete native;
    }
}

int Buffer_get_count(MonoObject* self) { return BufferOrThrow(self).GetCount(); }
int Buffer_get_stride(MonoObject* self) { return BufferOrThrow(self).GetStride(); }

// The element size is the marshalled one, which can exceed an element's size in the array (a
// bool marshals as 4 bytes and is stored as 1): the copy never goes past the array's own bytes.
size_t ArrayBytes(MonoArray* data, int elementSize)
{
    // Without this test a size of -1 would turn into a huge size_t, and the minimum below would
    // pick the whole array instead of nothing.
    if (elementSize <= 0)
        return 0;
    const size_t length = size_t(GetManagedArrayLength(data));
    const size_t stored = length * size_t(mono_array_element_size(mono_object_get_class(reinterpret_cast<MonoObject*>(data))));
    // Ten bools with a marshalled size of 4 give 40 bytes against 10 stored, so 10 are copied. Ten
    // floats give 40 on both sides, and all of them are copied.
    return std::min(length * size_t(elementSize), stored);
}

void InternalSetData(MonoObject* self, MonoArray* data, int elementSize)
{
    // Resolved before the data is tested, so a destroyed buffer raises even when the array is
    // null; a null array on a live buffer is ignored.
    ComputeBuffer& buffer = BufferOrThrow(self);
    if (data != nullptr)
        buffer.SetData(mono_array_addr_with_size(data, elementSize, 0), ArrayBytes(data, elementSize));
}

void InternalGetData(MonoObject* self, MonoArray* data, int elementSize)
{
    ComputeBuffer& buffer = BufferOrThrow(self);
    // Fills the managed array in place, so the limit from ArrayBytes keeps the write inside the
    // array's own storage. At index 0 the address does not depend on the element size, so the
    // marshalled one can be used for it.
    if (data != nullptr)
        buffer.GetData(mono_array_addr_with_size(data, elementSize, 0), ArrayBytes(data, elementSize));
}

void CopyCount(MonoObject* source, MonoObject* destination, int destinationOffset)
{
    // Neither buffer is required to be live here: a null or destroyed one is passed on as a null
    // pointer instead of raising.
    ComputeBuffer::CopyCount(NativeBuffer(source), NativeBuffer(destination), destinationOffset);
}

// Adds the Shader_ prefix on the C++ side alone: Shader_Find is registered as Shader::Find. This
// keeps apart functions that both classes have, such as get_renderQueue.
#define SHADER_CALL(name) KORVA_ICALL("KorvaEngine.Shader::" #name, Shader_##name)
#define MATERIAL_CALL(name) KORVA_ICALL("KorvaEngine.Material::" #name, name)
#define BLOCK_CALL(name) KORVA_ICALL("KorvaEngine.MaterialPropertyBlock::" #name, name)
// Entries written out with KORVA_ICALL can pair different names, as with BlockClear, which managed
// code knows as Clear. The macros above cannot do that, since they build both sides from one
// token.
const InternalCall kMaterialCalls[] = {
    SHADER_CALL(Find),
    SHADER_CALL(FindBuiltin),
    SHADER_CALL(get_isSupported),
    SHADER_CALL(EnableKeyword),
    SHADER_CALL(DisableKeyword),
    SHADER_CALL(get_maximumLOD),
    SHADER_CALL(set_maximumLOD),
    SHADER_CALL(get_globalMaximumLOD),
    SHADER_CALL(set_globalMaximumLOD),
    SHADER_CALL(get_renderQueue),
    SHADER_CALL(INTERNAL_CALL_SetGlobalColor),
    SHADER_CALL(SetGlobalFloat),
    SHADER_CALL(SetGlobalTexture),
    SHADER_CALL(INTERNAL_CALL_SetGlobalMatrix),
    SHADER_CALL(SetGlobalTexGenMode),
    SHADER_CALL(SetGlobalTextureMatrixName),
    SHADER_CALL(SetGlobalBuffer),
    SHADER_CALL(PropertyToID),
    SHADER_CALL(WarmupAllShaders),
    MATERIAL_CALL(get_shader),
    MATERIAL_CALL(set_shader),
    MATERIAL_CALL(INTERNAL_CALL_SetColor),
    MATERIAL_CALL(GetColor),
    MATERIAL_CALL(SetFloat),
    MATERIAL_CALL(GetFloat),
    MATERIAL_CALL(SetTexture),
    MATERIAL_CALL(GetTexture),
    MATERIAL_CALL(Internal_GetTextureOffset),
    MATERIAL_CALL(Internal_GetTextureScale),
    MATERIAL_CALL(INTERNAL_CALL_SetTextureOffset),
    MATERIAL_CALL(INTERNAL_CALL_SetTextureScale),
    MATERIAL_CALL(INTERNAL_CALL_SetMatrix),
    MATERIAL_CALL(GetMatrix),
    MATERIAL_CALL(SetBuffer),
    MATERIAL_CALL(HasProperty),
    MATERIAL_CALL(GetTag),
    MATERIAL_CALL(Lerp),
    MATERIAL_CALL(get_passCount),
    MATERIAL_CALL(SetPass),
    MATERIAL_CALL(get_renderQueue),
    MATERIAL_CALL(set_renderQueue),
    MATERIAL_CALL(Internal_CreateWithString),
    MATERIAL_CALL(Internal_CreateWithShader),
    MATERIAL_CALL(Internal_CreateWithMaterial),
    MATERIAL_CALL(CopyPropertiesFromMaterial),
    MATERIAL_CALL(get_shaderKeywords),
    MATERIAL_CALL(set_shaderKeywords),
    BLOCK_CALL(InitBlock),
    BLOCK_CALL(DestroyBlock),
    BLOCK_CALL(AddFloat),
    BLOCK_CALL(INTERNAL_CALL_AddVector),
    BLOCK_CALL(INTERNAL_CALL_AddColor),
    BLOCK_CALL(INTERNAL_CALL_AddMatrix),
    KORVA_ICALL("KorvaEngine.MaterialPropertyBlock::Clear", BlockClear),
    KORVA_ICALL("KorvaEngine.ComputeBuffer::InitBuffer", InitBuffer),
    KORVA_ICALL("KorvaEngine.ComputeBuffer::DestroyBuffer", DestroyBuffer),
    KORVA_ICALL("KorvaEngine.ComputeBuffer::get_count", Buffer_get_count),
    KORVA_ICALL("KorvaEngine.ComputeBuffer::get_stride", Buffer_get_stride),
    KORVA_ICALL("KorvaEngine.ComputeBuffer::InternalSetData", InternalSetData),
    KORVA_ICALL("KorvaEngine.ComputeBuffer::InternalGetData", InternalGetData),
    KORVA_ICALL("KorvaEngine.ComputeBuffer::CopyCount", CopyCount),
};
#undef SHADER_CALL
#undef MATERIAL_CALL
#undef BLOCK_CALL
}  // namespace

void RegisterMaterialInternalCalls()
{
    RegisterInternalCalls(kMaterialCalls);
}
