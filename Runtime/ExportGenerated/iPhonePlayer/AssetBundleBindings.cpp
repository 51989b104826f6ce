// Internal calls of KorvaEngine.AssetBundle, AssetBundleCreateRequest and TextAsset.
#include <cstring>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

#include "Runtime/ExportGenerated/iPhonePlayer/AsyncOperationBindings.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/ExportGenerated/iPhonePlayer/ManagedTypeLookup.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleCreateRequest.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptMessages.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Utilities/Log.h"

namespace
{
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

// The wrapper of an entry's asset when it is of the type, with its preload range loaded first.
MonoObject* TakeAssetOfType(AssetBundle& bundle, AssetInfo& info, MonoClass* klass)
{
    Object* asset = info.asset;
    MonoObject* wrapper = WrapperIfInstanceOf(asset, klass);
    if (wrapper != nullptr)
        bundle.PreloadRange(info);
    return wrapper;
}

// The first component of the type of an entry that is a game object, preload range first.
MonoObject* TakeComponentOfType(AssetBundle& bundle, AssetInfo& info, MonoReflectionType* type)
{
    Object* asset = info.asset;
    if (asset == nullptr || asset->GetClassID() != GameObject::kClassID)
        return nullptr;
    MonoObject* component = GetComponentOfManagedType(*static_cast<GameObject*>(asset), type);
    if (component != nullptr)
        bundle.PreloadRange(info);
    return component;
}

MonoObject* AssetBundle_CUSTOM_Load(MonoObject* self, MonoString* name, MonoReflectionType* type)
{
    AssetBundle* bundle = ManagedWrapperToNativeOrThrow<AssetBundle>(self);
    ClassIDOfManagedType(type);  // raises for a null type
    MonoClass* klass = ClassOfManagedType(type);
    AssetBundle::Range range = bundle->FindEntries(ManagedStringToUtf8(name));
    for (auto it = range.first; it != range.second; ++it)
    {
        if (MonoObject* taken = TakeAssetOfType(*bundle, it->second, klass))
            return taken;
        if (MonoObject* taken = TakeComponentOfType(*bundle, it->second, type))
            return taken;
    }
    return nullptr;
}

MonoArray* AssetBundle_CUSTOM_LoadAll(MonoObject* self, MonoReflectionType* type)
{
    AssetBundle* bundle = ManagedWrapperToNativeOrThrow<AssetBundle>(self);
    ClassIDOfManagedType(type);
    MonoClass* klass = ClassOfManagedType(type);
    std::vector<MonoObject*> wrappers;
    // A game object of the type adds its component of the type as well.
    for (auto& entry : bundle->m_Container)
    {
        if (MonoObject* taken = TakeAssetOfType(*bundle, entry.second, klass))
            wrappers.push_back(taken);
        if (MonoObject* taken = TakeComponentOfType(*bundle, entry.second, type))
            wrappers.push_back(taken);
    }
    return CreateManagedObjectArray(wrappers);
}

MonoObject* AssetBundle_CUSTOM_CreateFromFile(MonoString* path)
{
    AssetBundle* bundle = CreateAssetBundleFromFile(ManagedStringToUtf8(path));
    return bundle != nullptr ? GetManagedWrapper(bundle) : nullptr;
}

MonoObject* AssetBundle_CUSTOM_LoadAsync(MonoObject* self, MonoString* name, MonoReflectionType* type)
{
    AssetBundle* bundle = ManagedWrapperToNativeOrThrow<AssetBundle>(self);
    MonoClass* klass = GetScriptingManager().FindClass("KorvaEngine", "AssetBundleRequest");
    if (klass == nullptr)
    {
        ErrorString("The scripting runtime has no KorvaEngine.AssetBundleRequest class");
        return nullptr;
    }
    MonoObject* request = CreateManagedAsyncOperation(LoadAssetBundleAssetAsync(*bundle, ManagedStringToUtf8(name)), klass);
    if (request == nullptr)
        return nullptr;
    // The request loads by name and type when its asset is read.
    mono_field_set_value(request, mono_class_get_field_from_name(klass, "m_AssetBundle"), self);
    mono_field_set_value(request, mono_class_get_field_from_name(klass, "m_Path"), name);
    mono_field_set_value(request, mono_class_get_field_from_name(klass, "m_Type"), type);
    return request;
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
        KORVA_ICALL("KorvaEngine.AssetBundle::CreateFromFile", AssetBundle_CUSTOM_CreateFromFile),
        KORVA_ICALL("KorvaEngine.AssetBundle::LoadAsync", AssetBundle_CUSTOM_LoadAsync),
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
