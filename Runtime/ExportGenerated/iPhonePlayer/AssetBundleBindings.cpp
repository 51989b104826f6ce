// Internal calls of KorvaEngine.AssetBundle, AssetBundleCreateRequest and TextAsset.
#include <cstring>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

#include "Runtime/ExportGenerated/iPhonePlayer/AsyncOperationBindings.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleCreateRequest.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// The engine class a managed type names, or the nearest engine class it derives from; -1 for
// types outside the engine's classes.
int ClassIDOfType(MonoReflectionType* type)
{
    if (type == nullptr)
        RaiseNullReferenceException("(null)");
    MonoClass* klass = mono_class_from_mono_type(mono_reflection_type_get_type(type));
    const ScriptingManager& scripting = GetScriptingManager();
    for (; klass != nullptr; klass = mono_class_get_parent(klass))
    {
        const int classID = scripting.ClassIDForScriptingClass(klass);
        if (classID != -1)
            return classID;
    }
    return -1;
}

MonoClass* TypeClass(MonoReflectionType* type) { return mono_class_from_mono_type(mono_reflection_type_get_type(type)); }

// The wrapper of an object when it is an instance of the managed type (script classes
// included); null otherwise.
MonoObject* WrapperOfType(Object* object, MonoClass* klass)
{
    MonoObject* wrapper = object != nullptr ? GetManagedWrapper(object) : nullptr;
    return wrapper != nullptr && mono_object_isinst(wrapper, klass) != nullptr ? wrapper : nullptr;
}

MonoObject* AssetBundle_CUSTOM_CreateFromMemory(MonoArray* bytes)
{
    if (bytes == nullptr)
        return nullptr;
    const int length = GetManagedArrayLength(bytes);
    AssetBundleCreateRequest* request = AssetBundleCreateRequest::CreateFromMemory(
        reinterpret_cast<const uint8_t*>(mono_array_addr_with_size(bytes, 1, 0)), static_cast<size_t>(length));
    MonoClass* klass = GetScriptingManager().FindClass("KorvaEngine", "AssetBundleCreateRequest");
    if (klass == nullptr)
    {
        ErrorString("The scripting runtime has no KorvaEngine.AssetBundleCreateRequest class");
        request->Release();
        return nullptr;
    }
    return CreateManagedAsyncOperation(request, klass);
}

MonoObject* AssetBundleCreateRequest_Get_Custom_PropAssetBundle(MonoObject* self)
{
    AsyncOperation* operation = ManagedAsyncOperationToNative(self);
    if (operation == nullptr)
        RaiseBareNullReferenceException();
    AssetBundle* bundle = static_cast<AssetBundleCreateRequest*>(operation)->GetAssetBundle();
    return bundle != nullptr ? GetManagedWrapper(bundle) : nullptr;
}

void AssetBundleCreateRequest_CUSTOM_DisableCompatibilityChecks(MonoObject* self)
{
    AsyncOperation* operation = ManagedAsyncOperationToNative(self);
    if (operation == nullptr)
        RaiseBareNullReferenceException();
    static_cast<AssetBundleCreateRequest*>(operation)->DisableCompatibilityChecks();
}

MonoObject* AssetBundle_Get_Custom_PropMainAsset(MonoObject* self)
{
    Object* asset = ManagedWrapperToNativeOrThrow<AssetBundle>(self)->GetMainAsset();
    return asset != nullptr ? GetManagedWrapper(asset) : nullptr;
}

mono_bool AssetBundle_CUSTOM_Contains(MonoObject* self, MonoString* name)
{
    return ManagedWrapperToNativeOrThrow<AssetBundle>(self)->Contains(ManagedStringToUtf8(name)) ? 1 : 0;
}

MonoObject* AssetBundle_CUSTOM_Load(MonoObject* self, MonoString* name, MonoReflectionType* type)
{
    AssetBundle* bundle = ManagedWrapperToNativeOrThrow<AssetBundle>(self);
    const int classID = ClassIDOfType(type);
    if (classID == -1)
        return nullptr;
    // A script type also needs the managed class to match.
    return WrapperOfType(bundle->LoadAsset(ManagedStringToUtf8(name), classID), TypeClass(type));
}

MonoArray* AssetBundle_CUSTOM_LoadAll(MonoObject* self, MonoReflectionType* type)
{
    AssetBundle* bundle = ManagedWrapperToNativeOrThrow<AssetBundle>(self);
    const int classID = ClassIDOfType(type);
    std::vector<MonoObject*> wrappers;
    if (classID != -1)
    {
        MonoClass* klass = TypeClass(type);
        for (Object* asset : bundle->LoadAllAssets(classID))
        {
            if (MonoObject* wrapper = WrapperOfType(asset, klass))
                wrappers.push_back(wrapper);
        }
    }
    MonoArray* array = mono_array_new(mono_domain_get(), GetScriptingManager().GetCommonClasses().engineObject, wrappers.size());
    for (size_t i = 0; i < wrappers.size(); ++i)
        mono_array_setref(array, i, wrappers[i]);
    return array;
}

void AssetBundle_CUSTOM_Unload(MonoObject* self, mono_bool unloadAllLoadedObjects)
{
    UnloadAssetBundleFile(ManagedWrapperToNativeOrThrow<AssetBundle>(self), unloadAllLoadedObjects != 0);
}

MonoString* TextAsset_Get_Custom_PropText(MonoObject* self)
{
    const std::string& script = ManagedWrapperToNativeOrThrow<TextAsset>(self)->GetScript();
    // The text ends at the first zero byte; bytes has everything.
    return CreateManagedStringFromStd(std::string(script.c_str()));
}

MonoArray* TextAsset_Get_Custom_PropBytes(MonoObject* self)
{
    const std::string& script = ManagedWrapperToNativeOrThrow<TextAsset>(self)->GetScript();
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_byte_class(), script.size());
    if (!script.empty())
        std::memcpy(mono_array_addr_with_size(array, 1, 0), script.data(), script.size());
    return array;
}
}

void RegisterAssetBundleInternalCalls()
{
    static const InternalCall calls[] = {
        KORVA_ICALL("KorvaEngine.AssetBundle::CreateFromMemory", AssetBundle_CUSTOM_CreateFromMemory),
        KORVA_ICALL("KorvaEngine.AssetBundle::get_mainAsset", AssetBundle_Get_Custom_PropMainAsset),
        KORVA_ICALL("KorvaEngine.AssetBundle::Contains", AssetBundle_CUSTOM_Contains),
        KORVA_ICALL("KorvaEngine.AssetBundle::Load", AssetBundle_CUSTOM_Load),
        KORVA_ICALL("KorvaEngine.AssetBundle::LoadAll", AssetBundle_CUSTOM_LoadAll),
        KORVA_ICALL("KorvaEngine.AssetBundle::Unload", AssetBundle_CUSTOM_Unload),
        KORVA_ICALL("KorvaEngine.AssetBundleCreateRequest::get_assetBundle", AssetBundleCreateRequest_Get_Custom_PropAssetBundle),
        KORVA_ICALL("KorvaEngine.AssetBundleCreateRequest::DisableCompatibilityChecks",
                    AssetBundleCreateRequest_CUSTOM_DisableCompatibilityChecks),
        KORVA_ICALL("KorvaEngine.TextAsset::get_text", TextAsset_Get_Custom_PropText),
        KORVA_ICALL("KorvaEngine.TextAsset::get_bytes", TextAsset_Get_Custom_PropBytes),
    };
    RegisterInternalCalls(calls);
}
