// Internal calls of KorvaEngine.Object, Behaviour, ScriptableObject and Resources.
#include <mono/metadata/loader.h>
#include <mono/metadata/reflection.h>

#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Misc/GameObjectCreation.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/CloneObject.h"
#include "Runtime/Scripting/ScriptingObjectLifetime.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
// The wrappers are handed on unresolved, so a null or a wrapper whose native object is gone raises
// nothing here; CompareBaseObjects decides what counts as equal.
mono_bool Object_CUSTOM_CompareBaseObjectsInternal(MonoObject* lhs, MonoObject* rhs)
{
    return CompareBaseObjects(lhs, rhs) ? 1 : 0;
}

// The source must have a live native object, otherwise the look-up raises before any copy is made.
// The script receives the copy's wrapper, not the source's.
MonoObject* Object_CUSTOM_Internal_CloneSingle(MonoObject* data)
{
    return GetManagedWrapper(CloneObject(*ManagedWrapperToNativeOrThrow<Object>(data)));
}

// Position and rotation arrive by address and are dereferenced at once, so neither pointer may be
// null.
MonoObject* Object_CUSTOM_INTERNAL_CALL_Internal_InstantiateSingle(MonoObject* data, const Vector3f* position,
                                                                   const Quaternionf* rotation)
{
    return GetManagedWrapper(InstantiateObject(*ManagedWrapperToNativeOrThrow<Object>(data), *position, *rotation));
}

// Takes one of two routes. A wrapper that still points at its native object is destroyed through
// that pointer; a null reference or a wrapper with a cleared pointer goes on by instance ID. The
// delay is passed along unchanged on both.
void Object_CUSTOM_Destroy(MonoObject* object, float delay)
{
    // A live wrapper holds its object (cleared as the object goes): no look-up by instance ID.
    Object* cached = object != nullptr ? GetManagedObjectRecord(object).cachedPtr : nullptr;
    if (cached != nullptr)
        DestroyObjectFromScript(*cached, delay);
    else
        DestroyObjectFromScript(GetManagedObjectInstanceID(object), delay);
}

// The second argument is ignored. The look-up is the one that does not raise, so a null or
// destroyed object reaches the destroy function as a null pointer.
void Object_CUSTOM_DestroyImmediate(MonoObject* object, mono_bool)
{
    DestroyObjectImmediateFromScript(ManagedWrapperToNative<Object>(object));
}

// This search and the two others like it differ only in the scope constant: scene objects here,
// assets as well in the next, and the widest named scope for Resources.
MonoArray* Object_CUSTOM_FindObjectsOfType(MonoReflectionType* type)
{
    return FindAllObjectsOfType(type, kFindSceneObjects);
}

MonoArray* Object_CUSTOM_FindObjectsOfTypeIncludingAssets(MonoReflectionType* type)
{
    return FindAllObjectsOfType(type, kFindObjectsIncludingAssets);
}

MonoString* Object_Get_Custom_PropName(MonoObject* self)
{
    return CreateManagedString(ManagedWrapperToNativeOrThrow<Object>(self)->GetName());
}

void Object_Set_Custom_PropName(MonoObject* self, MonoString* name)
{
    // The temporary string lives until the end of this statement, so its characters are valid
    // during SetName but must not be kept by pointer afterwards.
    ManagedWrapperToNativeOrThrow<Object>(self)->SetName(ManagedStringArgToStdString(name).c_str());
}

void Object_CUSTOM_DontDestroyOnLoad(MonoObject* target)
{
    // A null or destroyed target is silently skipped, where the name and hideFlags calls raise.
    if (Object* object = ManagedWrapperToNative<Object>(target))
        MarkDontDestroyOnLoad(object);
}

int Object_Get_Custom_PropHideFlags(MonoObject* self)
{
    return ManagedWrapperToNativeOrThrow<Object>(self)->GetHideFlags();
}

void Object_Set_Custom_PropHideFlags(MonoObject* self, int flags)
{
    // The flags are passed on as the script gave them; no bits are masked off here.
    ManagedWrapperToNativeOrThrow<Object>(self)->SetHideFlags(flags);
}

MonoString* Object_CUSTOM_ToString(MonoObject* self)
{
    // Uses the look-up that does not raise, so printing a destroyed object reaches DescribeObject
    // with null instead of ending in an exception.
    return CreateManagedStringFromStd(DescribeObject(ManagedWrapperToNative<Object>(self)));
}

mono_bool Behaviour_Get_Custom_PropEnabled(MonoObject* self)
{
    return ManagedWrapperToNativeOrThrow<Behaviour>(self)->GetEnabled() ? 1 : 0;
}

void Behaviour_Set_Custom_PropEnabled(MonoObject* self, mono_bool enabled)
{
    // Any nonzero managed boolean counts as true: 2 enables the behaviour just as 1 does.
    ManagedWrapperToNativeOrThrow<Behaviour>(self)->SetEnabled(enabled != 0);
}

MonoObject* ScriptableObject_CUSTOM_CreateInstance(MonoString* className)
{
    return CreateScriptableObjectByName(ManagedStringArgToStdString(className).c_str());
}

MonoObject* ScriptableObject_CUSTOM_CreateInstanceFromType(MonoReflectionType* type)
{
    return CreateScriptableObjectFromType(type);
}

// Here the managed object already exists and is passed in, so nothing is returned; the two calls
// above return the object they make.
void ScriptableObject_CUSTOM_Internal_CreateScriptableObject(MonoObject* self)
{
    CreateScriptableObjectForNew(self);
}

void ScriptableObject_CUSTOM_INTERNAL_CALL_SetDirty(MonoObject* self)
{
    // The result is dropped on purpose of the check alone: a wrapper without a native object
    // raises, and a live object is left unchanged.
    ManagedWrapperToNativeOrThrow<Object>(self);
}

MonoArray* Resources_CUSTOM_FindObjectsOfTypeAll(MonoReflectionType* type)
{
    return FindAllObjectsOfType(type, kFindObjectsOfTypeAll);
}

void Resources_CUSTOM_UnloadAsset(MonoObject* asset)
{
    // Null is passed through for a missing or destroyed asset, so no exception is raised at this
    // point.
    UnloadAssetFromScript(ManagedWrapperToNative<Object>(asset));
}


// Some functions serve two managed names: Destroy and DestroyObject share one, as do
// FindObjectsOfType and FindSceneObjectsOfType. Changing such a function changes both script
// calls.
const InternalCall kInternalCalls[] = {
    KORVA_ICALL("KorvaEngine.Object::CompareBaseObjectsInternal", Object_CUSTOM_CompareBaseObjectsInternal),
    KORVA_ICALL("KorvaEngine.Object::Internal_CloneSingle", Object_CUSTOM_Internal_CloneSingle),
    KORVA_ICALL("KorvaEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle", Object_CUSTOM_INTERNAL_CALL_Internal_InstantiateSingle),
    KORVA_ICALL("KorvaEngine.Object::Destroy", Object_CUSTOM_Destroy),
    KORVA_ICALL("KorvaEngine.Object::DestroyObject", Object_CUSTOM_Destroy),
    KORVA_ICALL("KorvaEngine.Object::DestroyImmediate", Object_CUSTOM_DestroyImmediate),
    KORVA_ICALL("KorvaEngine.Object::FindObjectsOfType", Object_CUSTOM_FindObjectsOfType),
    KORVA_ICALL("KorvaEngine.Object::FindSceneObjectsOfType", Object_CUSTOM_FindObjectsOfType),
    KORVA_ICALL("KorvaEngine.Object::FindObjectsOfTypeIncludingAssets", Object_CUSTOM_FindObjectsOfTypeIncludingAssets),
    KORVA_ICALL("KorvaEngine.Object::get_name", Object_Get_Custom_PropName),
    KORVA_ICALL("KorvaEngine.Object::set_name", Object_Set_Custom_PropName),
    KORVA_ICALL("KorvaEngine.Object::DontDestroyOnLoad", Object_CUSTOM_DontDestroyOnLoad),
    KORVA_ICALL("KorvaEngine.Object::get_hideFlags", Object_Get_Custom_PropHideFlags),
    KORVA_ICALL("KorvaEngine.Object::set_hideFlags", Object_Set_Custom_PropHideFlags),
    KORVA_ICALL("KorvaEngine.Object::ToString", Object_CUSTOM_ToString),
    KORVA_ICALL("KorvaEngine.Behaviour::get_enabled", Behaviour_Get_Custom_PropEnabled),
    KORVA_ICALL("KorvaEngine.Behaviour::set_enabled", Behaviour_Set_Custom_PropEnabled),
    KORVA_ICALL("KorvaEngine.ScriptableObject::CreateInstance", ScriptableObject_CUSTOM_CreateInstance),
    KORVA_ICALL("KorvaEngine.ScriptableObject::CreateInstanceFromType", ScriptableObject_CUSTOM_CreateInstanceFromType),
    KORVA_ICALL("KorvaEngine.ScriptableObject::Internal_CreateScriptableObject", ScriptableObject_CUSTOM_Internal_CreateScriptableObject),
    KORVA_ICALL("KorvaEngine.ScriptableObject::INTERNAL_CALL_SetDirty", ScriptableObject_CUSTOM_INTERNAL_CALL_SetDirty),
    KORVA_ICALL("KorvaEngine.Resources::FindObjectsOfTypeAll", Resources_CUSTOM_FindObjectsOfTypeAll),
    KORVA_ICALL("KorvaEngine.Resources::UnloadAsset", Resources_CUSTOM_UnloadAsset),
};
}

void RegisterBaseClassesInternalCalls()
{
    // The table is passed with neither a count nor an end marker, so a new row needs no other
    // edit.
    RegisterInternalCalls(kInternalCalls);
    // GameObject's calls are registered from here too, so whoever calls this function gets both
    // sets.
    RegisterGameObjectInternalCalls();
}
