// Internal calls of KorvaEngine.Renderer, SkinnedMeshRenderer, Skybox and LightProbeGroup.
#include <algorithm>
#include <vector>

#include <mono/metadata/object.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/LightmapKeywords.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/ExportGenerated/iPhonePlayer/RenderingBindingUtility.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer/LocalBounds.h"
#include "Runtime/Filters/Renderer/MeshFilter.h"
#include "Runtime/Filters/Renderer/Renderer.h"
#include "Runtime/Filters/Renderer/SkinnedMeshRenderer.h"
#include "Runtime/GfxDevice/AABB.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// Gives managed scripts access to renderers, skinned mesh renderers, skyboxes and light probe
// groups. Each call resolves its wrapper to the native object, raising when there is none, and
// then works on that object's state. The central state is the renderer's list of material slots:
// the shared getters return what a slot holds, the other material getters may put the renderer's
// own copy into it, and Render uses a slot number to find the subset to draw. Render also relies
// on the pass recorded by an earlier Material.SetPass. RegisterRendererInternalCalls must publish
// the table before scripts use any of it.
Renderer& Self(MonoObject* self)
{
    return *ManagedWrapperToNativeOrThrow<Renderer>(self);
}

template <class T>
PPtr<T> Reference(MonoObject* wrapper)
{
    // The reference is built from the instance ID alone, so the target isn't looked up or loaded
    // here.
    return PPtr<T>::FromInstanceID(GetManagedObjectInstanceID(wrapper));
}

// The renderer's own copy of the material in the slot, stored there when it is new.
Material* InstantiatedMaterial(Renderer& renderer, int slot)
{
    // A slot past the end, an empty slot and a slot holding something other than a material all
    // give null, and GetInstantiatedMaterial is called with that null.
    Material* material = slot < renderer.GetMaterialCount() ? dynamic_cast<Material*>(renderer.GetMaterial(slot).Get()) : nullptr;
    Material* instance = Material::GetInstantiatedMaterial(material, &renderer);
    // When the slot already holds the renderer's own copy, the same pointer comes back and the
    // list is left alone, so repeated reads don't write again.
    if (instance != nullptr && instance != material)
    {
        // The list must reach the slot before it is written: with no slots and slot 0, the count
        // goes from 0 to 1.
        if (renderer.GetMaterialCount() < slot + 1)
            renderer.SetMaterialCount(slot + 1);
        renderer.SetMaterial(PPtr<Object>(instance), slot);
    }
    return instance;
}

MonoClass* MaterialClass()
{
    // Supplies the element type of the managed arrays that get_sharedMaterials and get_materials
    // return.
    return GetScriptingManager().FindClass("KorvaEngine", "Material");
}

MonoObject* get_staticBatchRootTransform(MonoObject* self) { return GetManagedWrapper(Self(self).GetStaticBatchRoot().Get()); }
void set_staticBatchRootTransform(MonoObject* self, MonoObject* root) { Self(self).SetStaticBatchRoot(Reference<Transform>(root)); }
int get_staticBatchIndex(MonoObject* self) { return Self(self).GetStaticBatchIndex(); }

void SetSubsetIndex(MonoObject* self, int index, int subSetIndexForMaterial)
{
    Renderer& renderer = Self(self);
    // Negative indices are ignored without an error.
    if (index < 0)
        return;
    // The material list grows to cover the index, so setting index 2 on a renderer with one
    // material leaves it with three slots.
    if (renderer.GetMaterialCount() < index + 1)
        renderer.SetMaterialCount(index + 1);
    renderer.SetSubsetIndex(index, subSetIndexForMaterial);
}

// Batch index 0 means that the renderer belongs to no static batch.
mono_bool get_isPartOfStaticBatch(MonoObject* self) { return Self(self).GetStaticBatchIndex() != 0; }

void INTERNAL_get_worldToLocalMatrix(MonoObject* self, Matrix4x4f* matrix)
{
    // The matrix comes from the transform used for rendering and is written straight into the
    // caller's struct; the same holds for the inverse below.
    Self(self).GetTransformForRendering().GetWorldToLocalMatrix(*matrix);
}

void INTERNAL_get_localToWorldMatrix(MonoObject* self, Matrix4x4f* matrix)
{
    Self(self).GetTransformForRendering().GetLocalToWorldMatrix(*matrix);
}

mono_bool get_enabled(MonoObject* self) { return Self(self).GetEnabled(); }
void set_enabled(MonoObject* self, mono_bool enabled) { Self(self).SetEnabled(enabled); }
mono_bool get_castShadows(MonoObject* self) { return Self(self).GetCastShadows(); }
void set_castShadows(MonoObject* self, mono_bool cast) { Self(self).SetCastShadows(cast); }
mono_bool get_receiveShadows(MonoObject* self) { return Self(self).GetReceiveShadows(); }
void set_receiveShadows(MonoObject* self, mono_bool receive) { Self(self).SetReceiveShadows(receive); }

MonoObject* get_material(MonoObject* self)
{
    // Reading this property can change the renderer: slot 0 may be given a copy of its material,
    // and a renderer without slots may gain one. get_sharedMaterial reads the slot without that
    // effect.
    return GetManagedWrapper(InstantiatedMaterial(Self(self), 0));
}

// The first slot takes the material itself; a renderer without slots gets one.
void set_material(MonoObject* self, MonoObject* material)
{
    Renderer& renderer = Self(self);
    if (renderer.GetMaterialCount() == 0)
        renderer.SetMaterialCount(1);
    // No copy is made here; one appears when get_material or get_materials is next called and the
    // slot doesn't hold the renderer's own instance yet.
    renderer.SetMaterial(Reference<Object>(material), 0);
}

MonoObject* get_sharedMaterial(MonoObject* self)
{
    Renderer& renderer = Self(self);
    // The count is checked first because slot 0 doesn't exist on a renderer without materials,
    // which gives null.
    return renderer.GetMaterialCount() > 0 ? GetManagedWrapper(dynamic_cast<Material*>(renderer.GetMaterial(0).Get())) : nullptr;
}

MonoArray* get_sharedMaterials(MonoObject* self)
{
    Renderer& renderer = Self(self);
    std::vector<Material*> materials;
    // An empty slot adds a null entry instead of being skipped, so the position in the array
    // equals the slot number.
    for (int i = 0; i < renderer.GetMaterialCount(); ++i)
        materials.push_back(dynamic_cast<Material*>(renderer.GetMaterial(i).Get()));
    return CreateManagedWrapperArray(MaterialClass(), materials);
}

void set_sharedMaterials(MonoObject* self, MonoArray* materials)
{
    // The array is checked before the renderer is touched, so a null array raises and leaves the
    // material list as it was. An empty array is valid and removes all slots.
    if (materials == nullptr)
        RaiseNullReferenceException("material array is null");
    Renderer& renderer = Self(self);
    const int count = GetManagedArrayLength(materials);
    // The list takes the exact length of the array before the slots are filled: assigning two
    // materials to a renderer with four drops the last two slots.
    renderer.SetMaterialCount(count);
    for (int i = 0; i < count; ++i)
    {
        // Entries are resolved to native materials here, unlike in set_material, so an entry
        // without a native object leaves its slot empty.
        Material* material = ManagedWrapperToNative<Material>(mono_array_get(materials, MonoObject*, i));
        renderer.SetMaterial(PPtr<Object>(material), i);
    }
}

MonoArray* get_materials(MonoObject* self)
{
    Renderer& renderer = Self(self);
    std::vector<Material*> materials;
    // Every slot goes through InstantiatedMaterial, so one read can replace the whole list with
    // the renderer's own copies. The count can't grow during the loop, because each slot asked for
    // already exists.
    for (int i = 0; i < renderer.GetMaterialCount(); ++i)
        materials.push_back(InstantiatedMaterial(renderer, i));
    return CreateManagedWrapperArray(MaterialClass(), materials);
}

// The world box of the game object's first renderer while it draws, else its mesh filter's mesh
// in world space, else an empty box at the origin.
AABB get_bounds(MonoObject* self)
{
    AABB box;
    // The game object is what gets measured, so two renderers on one object report the same box.
    CalculateWorldAABB(box, Self(self).GetGameObject());
    return box;
}

int get_lightmapIndex(MonoObject* self) { return Self(self).GetLightmapIndexInt(); }
void set_lightmapIndex(MonoObject* self, int index) { Self(self).SetLightmapIndexInt(index); }
void INTERNAL_get_lightmapTilingOffset(MonoObject* self, Vector4f* st) { *st = Self(self).GetLightmapST(); }
void INTERNAL_set_lightmapTilingOffset(MonoObject* self, const Vector4f* st) { Self(self).SetLightmapTilingOffset(*st); }
mono_bool get_isVisible(MonoObject* self) { return Self(self).IsVisibleInScene(); }
mono_bool get_useLightProbes(MonoObject* self) { return Self(self).GetUseLightProbes(); }
void set_useLightProbes(MonoObject* self, mono_bool use) { Self(self).SetUseLightProbes(use); }
MonoObject* get_lightProbeAnchor(MonoObject* self) { return GetManagedWrapper(Self(self).GetLightProbeAnchor().Get()); }
void set_lightProbeAnchor(MonoObject* self, MonoObject* anchor) { Self(self).SetLightProbeAnchor(Reference<Transform>(anchor)); }

// An empty block, or none, removes the renderer's own properties.
void SetPropertyBlock(MonoObject* self, MonoObject* properties)
{
    Renderer& renderer = Self(self);
    const MaterialPropertyBlock* block = GetManagedPropertyBlock(properties);
    // An empty block is turned into null here, so the renderer never receives a block without
    // properties from this call.
    renderer.SetPropertyBlock(block != nullptr && !block->IsEmpty() ? block : nullptr);
}

// Draws the renderer now with the pass the last Material.SetPass set up.
void Render(MonoObject* self, int material)
{
    Renderer& renderer = Self(self);
    const LastSetPass& last = GetLastSetPass();
    // The shader is found again through its instance ID, so one destroyed since SetPass is treated
    // like a SetPass that never happened.
    if (PPtr<Shader>::FromInstanceID(last.shaderInstanceID).Get() == nullptr)
    {
        ErrorString("Render requires material.SetPass before!");
        return;
    }
    // A material index past the list would read past the renderer's subsets.
    if (material < 0 || material >= renderer.GetMaterialCount())
    {
        // Valid indices run from 0 to the count minus 1: with two materials, index 2 is refused
        // and nothing is drawn.
        ErrorString(FormatString("Renderer.Render: material index %d is out of range (the renderer has %d materials)",
                                 material, renderer.GetMaterialCount()));
        return;
    }
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f savedView, savedWorld;
    // The device returns pointers to its matrices, so the 16 floats of each are copied out; a kept
    // pointer could show the changed values by the time they are restored.
    std::copy(device.GetViewMatrix(), device.GetViewMatrix() + 16, savedView.GetPtr());
    std::copy(device.GetWorldMatrix(), device.GetWorldMatrix() + 16, savedWorld.GetPtr());
    // The transform data has to be brought up to date before the world matrix is read, or a
    // renderer moved since the last update would be drawn at its old place.
    renderer.UpdateTransformInfoIfDirty();
    ApplyWorldMatrixAndType(renderer.GetWorldMatrix(), renderer.GetTransformType());
    // The slot is translated to a subset first, since SetSubsetIndex can make them differ: after
    // SetSubsetIndex(0, 5), material 0 draws subset 5. The vertex channels are those recorded with
    // the last pass.
    renderer.Render(renderer.GetSubsetIndex(material), last.channels);
    // Both matrices are put back so that later drawing in the same frame isn't affected by this
    // renderer's transform.
    device.SetViewMatrix(savedView.GetPtr());
    device.SetWorldMatrix(savedWorld.GetPtr());
}

// --- SkinnedMeshRenderer ---
SkinnedMeshRenderer& Skinned(MonoObject* self)
{
    return *ManagedWrapperToNativeOrThrow<SkinnedMeshRenderer>(self);
}

MonoArray* Skinned_get_bones(MonoObject* self)
{
    std::vector<Transform*> bones;
    // A bone that no longer resolves stays in the list as null, which keeps the other bones at
    // their indices.
    for (const PPtr<Transform>& bone : Skinned(self).GetBones())
        bones.push_back(bone.Get());
    return CreateManagedWrapperArray(GetScriptingManager().FindClass("KorvaEngine", "Transform"), bones);
}

void Skinned_set_bones(MonoObject* self, MonoArray* bones)
{
    SkinnedMeshRenderer& renderer = Skinned(self);
    std::vector<PPtr<Transform>> references;
    // Bones are stored by instance ID in array order, and the finished list replaces the old one
    // in a single call, so the renderer never holds a half-filled list.
    for (int i = 0; i < GetManagedArrayLength(bones); ++i)
        references.push_back(Reference<Transform>(mono_array_get(bones, MonoObject*, i)));
    renderer.SetBones(references);
}

MonoObject* Skinned_get_rootBone(MonoObject* self) { return GetManagedWrapper(Skinned(self).GetRootBone().Get()); }

void Skinned_set_rootBone(MonoObject* self, MonoObject* root)
{
    // The root is resolved to its native transform first, so null or a wrapper without one clears
    // the root bone. Skinned_set_sharedMesh treats its mesh the same way.
    Skinned(self).SetRootBone(PPtr<Transform>(ManagedWrapperToNative<Transform>(root)));
}

int Skinned_get_quality(MonoObject* self) { return Skinned(self).GetQuality(); }
void Skinned_set_quality(MonoObject* self, int quality) { Skinned(self).SetQuality(quality); }
MonoObject* Skinned_get_sharedMesh(MonoObject* self) { return GetManagedWrapper(Skinned(self).GetSharedMesh().Get()); }

void Skinned_set_sharedMesh(MonoObject* self, MonoObject* mesh)
{
    Skinned(self).SetSharedMesh(PPtr<Mesh>(ManagedWrapperToNative<Mesh>(mesh)));
}

mono_bool Skinned_get_updateWhenOffscreen(MonoObject* self) { return Skinned(self).GetUpdateWhenOffscreen(); }
void Skinned_set_updateWhenOffscreen(MonoObject* self, mono_bool update) { Skinned(self).SetUpdateWhenOffscreen(update); }
void Skinned_INTERNAL_get_localBounds(MonoObject* self, AABB* bounds) { *bounds = Skinned(self).GetLocalBounds(); }
void Skinned_INTERNAL_set_localBounds(MonoObject* self, const AABB* bounds) { Skinned(self).SetLocalBounds(*bounds); }

void Skinned_BakeMesh(MonoObject* self, MonoObject* mesh)
{
    SkinnedMeshRenderer& renderer = Skinned(self);
    // The script supplies the mesh to bake into, and it must have a native object: a missing one
    // raises before any baking starts.
    renderer.BakeMesh(*ManagedWrapperToNativeOrThrow<Mesh>(mesh));
}

// --- Skybox ---
MonoObject* Skybox_get_material(MonoObject* self)
{
    Skybox& skybox = *ManagedWrapperToNativeOrThrow<Skybox>(self);
    // The skybox keeps just an instance ID, which is resolved on every read, so a material that
    // can't be found gives null.
    return GetManagedWrapper(PPtr<Material>::FromInstanceID(skybox.GetMaterialID()).Get());
}

void Skybox_set_material(MonoObject* self, MonoObject* material)
{
    Skybox& skybox = *ManagedWrapperToNativeOrThrow<Skybox>(self);
    Material* native = ManagedWrapperToNative<Material>(material);
    // The ID is taken from the native material, so null and a wrapper without a native object both
    // store 0.
    skybox.SetMaterialID(native != nullptr ? native->GetInstanceID() : 0);
}

// --- LightProbeGroup ---
// The probes used at run time are the lightmap settings' light probes: a group keeps no positions.
MonoArray* LightProbeGroup_get_probePositions(MonoObject* self)
{
    ManagedWrapperToNativeOrThrow<LightProbeGroup>(self);
    // Scripts get a new array of length zero rather than null, so they can read its length or loop
    // over it without a check.
    return NewManagedArray(GetScriptingManager().GetCommonClasses().vector3, 0);
}

void LightProbeGroup_set_probePositions(MonoObject* self, MonoArray*)
{
    // The positions are ignored and a later read still gives an empty array; the lookup just
    // raises for a wrapper without a native group.
    ManagedWrapperToNativeOrThrow<LightProbeGroup>(self);
}

#define RENDERER_CALL(name) KORVA_ICALL("KorvaEngine.Renderer::" #name, name)
// The prefix is added to the function but not to the managed name: get_bones is registered as
// SkinnedMeshRenderer::get_bones and runs Skinned_get_bones.
#define SKINNED_CALL(name) KORVA_ICALL("KorvaEngine.SkinnedMeshRenderer::" #name, Skinned_##name)
// The setters for material and sharedMaterial share one function, as do those for materials and
// sharedMaterials, so a change to either function affects both properties; the two kinds differ
// just in their getters.
const InternalCall kRendererCalls[] = {
    RENDERER_CALL(get_staticBatchRootTransform),
    RENDERER_CALL(set_staticBatchRootTransform),
    RENDERER_CALL(get_staticBatchIndex),
    RENDERER_CALL(SetSubsetIndex),
    RENDERER_CALL(get_isPartOfStaticBatch),
    RENDERER_CALL(INTERNAL_get_worldToLocalMatrix),
    RENDERER_CALL(INTERNAL_get_localToWorldMatrix),
    RENDERER_CALL(get_enabled),
    RENDERER_CALL(set_enabled),
    RENDERER_CALL(get_castShadows),
    RENDERER_CALL(set_castShadows),
    RENDERER_CALL(get_receiveShadows),
    RENDERER_CALL(set_receiveShadows),
    RENDERER_CALL(get_material),
    RENDERER_CALL(set_material),
    RENDERER_CALL(get_sharedMaterial),
    KORVA_ICALL("KorvaEngine.Renderer::set_sharedMaterial", set_material),
    RENDERER_CALL(get_sharedMaterials),
    RENDERER_CALL(set_sharedMaterials),
    RENDERER_CALL(get_materials),
    KORVA_ICALL("KorvaEngine.Renderer::set_materials", set_sharedMaterials),
    RENDERER_CALL(get_bounds),
    RENDERER_CALL(get_lightmapIndex),
    RENDERER_CALL(set_lightmapIndex),
    RENDERER_CALL(INTERNAL_get_lightmapTilingOffset),
    RENDERER_CALL(INTERNAL_set_lightmapTilingOffset),
    RENDERER_CALL(get_isVisible),
    RENDERER_CALL(get_useLightProbes),
    RENDERER_CALL(set_useLightProbes),
    RENDERER_CALL(get_lightProbeAnchor),
    RENDERER_CALL(set_lightProbeAnchor),
    RENDERER_CALL(SetPropertyBlock),
    RENDERER_CALL(Render),
    SKINNED_CALL(get_bones),
    SKINNED_CALL(set_bones),
    SKINNED_CALL(get_rootBone),
    SKINNED_CALL(set_rootBone),
    SKINNED_CALL(get_quality),
    SKINNED_CALL(set_quality),
    SKINNED_CALL(get_sharedMesh),
    SKINNED_CALL(set_sharedMesh),
    SKINNED_CALL(get_updateWhenOffscreen),
    SKINNED_CALL(set_updateWhenOffscreen),
    SKINNED_CALL(INTERNAL_get_localBounds),
    SKINNED_CALL(INTERNAL_set_localBounds),
    SKINNED_CALL(BakeMesh),
    KORVA_ICALL("KorvaEngine.Skybox::get_material", Skybox_get_material),
    KORVA_ICALL("KorvaEngine.Skybox::set_material", Skybox_set_material),
    KORVA_ICALL("KorvaEngine.LightProbeGroup::get_probePositions", LightProbeGroup_get_probePositions),
    KORVA_ICALL("KorvaEngine.LightProbeGroup::set_probePositions", LightProbeGroup_set_probePositions),
};
#undef RENDERER_CALL
#undef SKINNED_CALL
}  // namespace

void RegisterRendererInternalCalls()
{
    RegisterInternalCalls(kRendererCalls);
}
