// Internal calls of KorvaEngine.Resources that load by path: the Resources table and the
// built-in resources.
#include <string>
#include <vector>

#include "Runtime/ExportGenerated/iPhonePlayer/AsyncOperationBindings.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/ExportGenerated/iPhonePlayer/ManagedTypeLookup.h"
#include "Runtime/Misc/BuiltinResources.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/UnloadUnusedAssets.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
// The object of an entry, loaded with everything it needs; null when it cannot be loaded.
Object* LoadEntry(ResourceManager& resources, const PPtr<Object>& entry)
{
    Object* object = entry;
    // Dependencies are asked for by the object's instance ID, so the entry has to resolve first.
    if (object != nullptr)
        resources.LoadDependencies(object->GetInstanceID());
    return object;
}

MonoObject* Resources_CUSTOM_Load(MonoString* path, MonoReflectionType* type)
{
    ClassIDOfManagedType(type);  // raises for a null type
    MonoClass* klass = ClassOfManagedType(type);
    ResourceManager* resources = GetResourceManagerIfExists();
    if (resources == nullptr)
        return nullptr;
    // Several entries can share one path, so the first whose object fits the type wins. Entries
    // ahead of it have been loaded by then even though they are passed over.
    const auto [begin, end] = resources->FindEntries(ManagedStringToUtf8(path));
    for (auto it = begin; it != end; ++it)
    {
        if (MonoObject* taken = WrapperOrComponentOfType(LoadEntry(*resources, it->second), type, klass))
            return taken;
    }
    return nullptr;
}

MonoArray* Resources_CUSTOM_LoadAll(MonoString* path, MonoReflectionType* type)
{
    // Called for its exception on a null type, as in Load; the ID itself is dropped.
    ClassIDOfManagedType(type);
    MonoClass* klass = ClassOfManagedType(type);
    std::vector<MonoObject*> taken;
    if (ResourceManager* resources = GetResourceManagerIfExists())
    {
        // Lower-cased once, ahead of the scan, and then used for every key.
        const std::string folder = ResourceManager::ToLowerPath(ManagedStringToUtf8(path));
        for (const auto& [key, entry] : resources->GetAllEntries())
        {
            // The path test comes before LoadEntry, so entries outside the folder are not loaded
            // just to be turned down.
            if (!IsPathInFolder(key, folder))
                continue;
            if (MonoObject* wrapper = WrapperOrComponentOfType(LoadEntry(*resources, entry), type, klass))
                taken.push_back(wrapper);
        }
    }
    // Without a resource manager, or with no match, the list is empty and the script gets an array
    // made from it, where Load returns null.
    return CreateManagedObjectArray(taken);
}

MonoObject* Resources_CUSTOM_GetBuiltinResource(MonoReflectionType* type, MonoString* path)
{
    const int classID = ClassIDOfManagedType(type);
    // The order of the checks decides what a script sees: a null type raises first, then a null or
    // empty path raises, and only then does a type without a class ID (-1) quietly give null.
    if (path == nullptr || mono_string_length(path) == 0)
        RaiseArgumentException("Invalid path");
    if (classID == -1)
        return nullptr;
    Object* resource = GetBuiltinResources().GetResource(classID, ManagedStringToUtf8(path));
    // The lookup goes by native class ID; the managed class is applied afterwards, to the object
    // found.
    return WrapperIfInstanceOf(resource, ClassOfManagedType(type));
}

MonoObject* Resources_CUSTOM_LoadAssetAtPath(MonoString*, MonoReflectionType*)
{
    // Assets by project path exist only while editing.
    return nullptr;
}

MonoObject* Resources_CUSTOM_UnloadUnusedAssets()
{
    return CreateManagedAsyncOperation(QueueUnloadUnusedAssetsOperation());
}
}

void RegisterResourcesInternalCalls()
{
    // Mono binds an internal call by name and does not check the C signature, so a parameter
    // changed here must be changed in the managed declaration too.
    static const InternalCall calls[] = {
        KORVA_ICALL("KorvaEngine.Resources::Load", Resources_CUSTOM_Load),
        KORVA_ICALL("KorvaEngine.Resources::LoadAll", Resources_CUSTOM_LoadAll),
        KORVA_ICALL("KorvaEngine.Resources::GetBuiltinResource", Resources_CUSTOM_GetBuiltinResource),
        KORVA_ICALL("KorvaEngine.Resources::LoadAssetAtPath", Resources_CUSTOM_LoadAssetAtPath),
        KORVA_ICALL("KorvaEngine.Resources::UnloadUnusedAssets", Resources_CUSTOM_UnloadUnusedAssets),
    };
    RegisterInternalCalls(calls);
}
