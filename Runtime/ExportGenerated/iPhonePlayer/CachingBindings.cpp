// Internal calls of KorvaEngine.Caching: the bundle cache's current cache.
#include <cstring>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Misc/Caching/CachingManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// The current cache is asked for on every call and never kept, so each property below acts on
// whichever cache the manager names at that moment.
Cache& CurrentCache()
{
    return GetCachingManager().GetCurrentCache();
}

// KorvaEngine.CacheIndex as the runtime lays it out.
struct ManagedCacheIndex
{
    // The getter below writes through this struct and uses its size as the array stride, so order
    // and widths must match the managed type. With 8-byte pointers the fields sit at 0, 8 and 12,
    // and a record takes 16 bytes with no padding.
    MonoString* name;
    int32_t bytesUsed;
    int32_t expires;
};

// Builds a new managed array on each call, one inline record per cache entry in the manager's
// order. An empty index gives an array of length 0, which a script can tell from the null returned
// when the class is missing.
MonoArray* Caching_Get_Custom_PropIndex()
{
    MonoClass* klass = GetScriptingManager().FindClass("KorvaEngine", "CacheIndex");
    if (klass == nullptr)
    {
        ErrorString("The scripting runtime has no KorvaEngine.CacheIndex class");
        return nullptr;
    }
    // A local copy is taken, so the length used for the array and the entries read in the loop
    // come from the same list.
    const std::vector<CachingManager::CacheRecord> records = GetCachingManager().GetCacheIndex();
    // The runtime hands out the array zeroed, so records that are not filled yet hold null names
    // while the strings are being allocated.
    MonoArray* array = mono_array_new(mono_domain_get(), klass, records.size());
    for (size_t i = 0; i < records.size(); ++i)
    {
        // The records are values inside the array, so this is the address of the record itself:
        // with 16-byte records, i = 2 starts at byte 32.
        ManagedCacheIndex* element =
            reinterpret_cast<ManagedCacheIndex*>(mono_array_addr_with_size(array, sizeof(ManagedCacheIndex), i));
        // The string is stored into a managed array: through the write barrier.
        mono_gc_wbarrier_generic_store(&element->name, reinterpret_cast<MonoObject*>(CreateManagedStringFromStd(records[i].name)));
        element->bytesUsed = static_cast<int32_t>(records[i].bytesUsed);
        element->expires = static_cast<int32_t>(records[i].expirationTime);
    }
    return array;
}

mono_bool Caching_CUSTOM_CleanCache()
{
    return GetCachingManager().CleanCurrentCache() ? 1 : 0;
}

mono_bool Caching_CUSTOM_CleanNamedCache(MonoString* name)
{
    return GetCachingManager().CleanNamedCache(ManagedStringToUtf8(name)) ? 1 : 0;
}

// Answers false for every name and deletes nothing; the argument is not read.
mono_bool Caching_CUSTOM_DeleteFromCache(MonoString*)
{
    return 0;
}

// Answers -1 for every name without consulting the cache.
int Caching_CUSTOM_GetVersionFromCache(MonoString*)
{
    return -1;
}

// An entry is identified by URL and version together, here and in the three calls that follow.
mono_bool Caching_CUSTOM_IsVersionCached(MonoString* url, int version)
{
    return IsVersionCached(ManagedStringToUtf8(url), version) ? 1 : 0;
}

mono_bool Caching_CUSTOM_MarkAsUsed(MonoString* url, int version)
{
    return MarkAsUsed(ManagedStringToUtf8(url), version) ? 1 : 0;
}

// This call and its Reset counterpart go through one function and differ only in the final
// boolean.
void Caching_CUSTOM_SetNoBackupFlag(MonoString* url, int version)
{
    SetEntryNoBackupFlag(ManagedStringToUtf8(url), version, true);
}

void Caching_CUSTOM_ResetNoBackupFlag(MonoString* url, int version)
{
    SetEntryNoBackupFlag(ManagedStringToUtf8(url), version, false);
}

// Sizes cross to the script as 64-bit numbers, so a cache above 2 GB is reported in full.
int64_t Caching_Get_Custom_PropSpaceFree()
{
    return CurrentCache().GetFreeBytes();
}

int64_t Caching_Get_Custom_PropMaximumAvailableDiskSpace()
{
    return CurrentCache().GetMaximumBytes();
}

void Caching_Set_Custom_PropMaximumAvailableDiskSpace(int64_t bytes)
{
    // The limit is handed on as given, negative or zero included; no range is enforced here.
    CurrentCache().SetMaximumBytes(bytes);
}

int64_t Caching_Get_Custom_PropSpaceOccupied()
{
    return CurrentCache().GetBytesUsed();
}

int Caching_Get_Custom_PropExpirationDelay()
{
    return CurrentCache().GetExpirationDelay();
}

void Caching_Set_Custom_PropExpirationDelay(int seconds)
{
    CurrentCache().SetExpirationDelay(seconds);
}

// Enabled is a setting of the manager as a whole, while the space, expiration and ready properties
// belong to the current cache.
mono_bool Caching_Get_Custom_PropEnabled()
{
    return GetCachingManager().GetEnabled() ? 1 : 0;
}

void Caching_Set_Custom_PropEnabled(mono_bool enabled)
{
    GetCachingManager().SetEnabled(enabled != 0);
}

mono_bool Caching_Get_Custom_PropReady()
{
    return CurrentCache().IsReady() ? 1 : 0;
}
}

void RegisterCachingInternalCalls()
{
    // Two getters are registered twice: spaceFree with spaceAvailable, and spaceOccupied with
    // spaceUsed. Each pair therefore gives the same figure.
    static const InternalCall calls[] = {
        KORVA_ICALL("KorvaEngine.Caching::get_index", Caching_Get_Custom_PropIndex),
        KORVA_ICALL("KorvaEngine.Caching::CleanCache", Caching_CUSTOM_CleanCache),
        KORVA_ICALL("KorvaEngine.Caching::CleanNamedCache", Caching_CUSTOM_CleanNamedCache),
        KORVA_ICALL("KorvaEngine.Caching::DeleteFromCache", Caching_CUSTOM_DeleteFromCache),
        KORVA_ICALL("KorvaEngine.Caching::GetVersionFromCache", Caching_CUSTOM_GetVersionFromCache),
        KORVA_ICALL("KorvaEngine.Caching::IsVersionCached", Caching_CUSTOM_IsVersionCached),
        KORVA_ICALL("KorvaEngine.Caching::MarkAsUsed", Caching_CUSTOM_MarkAsUsed),
        KORVA_ICALL("KorvaEngine.Caching::SetNoBackupFlag", Caching_CUSTOM_SetNoBackupFlag),
        KORVA_ICALL("KorvaEngine.Caching::ResetNoBackupFlag", Caching_CUSTOM_ResetNoBackupFlag),
        KORVA_ICALL("KorvaEngine.Caching::get_spaceFree", Caching_Get_Custom_PropSpaceFree),
        KORVA_ICALL("KorvaEngine.Caching::get_spaceAvailable", Caching_Get_Custom_PropSpaceFree),
        KORVA_ICALL("KorvaEngine.Caching::get_maximumAvailableDiskSpace", Caching_Get_Custom_PropMaximumAvailableDiskSpace),
        KORVA_ICALL("KorvaEngine.Caching::set_maximumAvailableDiskSpace", Caching_Set_Custom_PropMaximumAvailableDiskSpace),
        KORVA_ICALL("KorvaEngine.Caching::get_spaceOccupied", Caching_Get_Custom_PropSpaceOccupied),
        KORVA_ICALL("KorvaEngine.Caching::get_spaceUsed", Caching_Get_Custom_PropSpaceOccupied),
        KORVA_ICALL("KorvaEngine.Caching::get_expirationDelay", Caching_Get_Custom_PropExpirationDelay),
        KORVA_ICALL("KorvaEngine.Caching::set_expirationDelay", Caching_Set_Custom_PropExpirationDelay),
        KORVA_ICALL("KorvaEngine.Caching::get_enabled", Caching_Get_Custom_PropEnabled),
        KORVA_ICALL("KorvaEngine.Caching::set_enabled", Caching_Set_Custom_PropEnabled),
        KORVA_ICALL("KorvaEngine.Caching::get_ready", Caching_Get_Custom_PropReady),
    };
    RegisterInternalCalls(calls);
}
