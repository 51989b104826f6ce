// Internal calls of KorvaEngine.PlayerPrefs, over the device's preferences store.
#include <mono/metadata/object.h>

#include "PlatformDependent/iPhonePlayer/PlayerPrefs.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
// Passes script calls on to the PlayerPrefs store: each binding turns its managed strings into
// UTF-8, makes one store call and hands back the result, if there is one. The functions hold no
// state of their own, so what a script reads depends only on the store. Scripts reach them through
// the name table at the end, once RegisterPlayerPrefsInternalCalls has handed it to Mono.
mono_bool PlayerPrefs_CUSTOM_TrySetInt(MonoString* key, int value)
{
    return PlayerPrefs::SetInt(ManagedStringToUtf8(key), value);
}

mono_bool PlayerPrefs_CUSTOM_TrySetFloat(MonoString* key, float value)
{
    return PlayerPrefs::SetFloat(ManagedStringToUtf8(key), value);
}

mono_bool PlayerPrefs_CUSTOM_TrySetSetString(MonoString* key, MonoString* value)
{
    return PlayerPrefs::SetString(ManagedStringToUtf8(key), ManagedStringToUtf8(value));
}

int PlayerPrefs_CUSTOM_GetInt(MonoString* key, int defaultValue)
{
    return PlayerPrefs::GetInt(ManagedStringToUtf8(key), defaultValue);
}

float PlayerPrefs_CUSTOM_GetFloat(MonoString* key, float defaultValue)
{
    return PlayerPrefs::GetFloat(ManagedStringToUtf8(key), defaultValue);
}

MonoString* PlayerPrefs_CUSTOM_GetString(MonoString* key, MonoString* defaultValue)
{
    // The default goes through UTF-8 as well, so when the store answers with it the script gets a
    // string built from the converted text, not the object it passed in.
    return CreateManagedStringFromStd(PlayerPrefs::GetString(ManagedStringToUtf8(key), ManagedStringToUtf8(defaultValue)));
}

mono_bool PlayerPrefs_CUSTOM_HasKey(MonoString* key)
{
    return PlayerPrefs::HasKey(ManagedStringToUtf8(key));
}

void PlayerPrefs_CUSTOM_DeleteKey(MonoString* key)
{
    PlayerPrefs::DeleteKey(ManagedStringToUtf8(key));
}

void PlayerPrefs_CUSTOM_DeleteAll()
{
    PlayerPrefs::DeleteAll();
}

// A failed write is logged by the store; scripts are not told.
void PlayerPrefs_CUSTOM_Save()
{
    PlayerPrefs::Save();
}

// Mono finds an internal call by its string, so each string has to match the managed declaration
// exactly, including the doubled Set in TrySetSetString. The C++ names are free to differ.
const InternalCall kInternalCalls[] = {
    KORVA_ICALL("KorvaEngine.PlayerPrefs::TrySetInt", PlayerPrefs_CUSTOM_TrySetInt),
    KORVA_ICALL("KorvaEngine.PlayerPrefs::TrySetFloat", PlayerPrefs_CUSTOM_TrySetFloat),
    KORVA_ICALL("KorvaEngine.PlayerPrefs::TrySetSetString", PlayerPrefs_CUSTOM_TrySetSetString),
    KORVA_ICALL("KorvaEngine.PlayerPrefs::GetInt", PlayerPrefs_CUSTOM_GetInt),
    KORVA_ICALL("KorvaEngine.PlayerPrefs::GetFloat", PlayerPrefs_CUSTOM_GetFloat),
    KORVA_ICALL("KorvaEngine.PlayerPrefs::GetString", PlayerPrefs_CUSTOM_GetString),
    KORVA_ICALL("KorvaEngine.PlayerPrefs::HasKey", PlayerPrefs_CUSTOM_HasKey),
    KORVA_ICALL("KorvaEngine.PlayerPrefs::DeleteKey", PlayerPrefs_CUSTOM_DeleteKey),
    KORVA_ICALL("KorvaEngine.PlayerPrefs::DeleteAll", PlayerPrefs_CUSTOM_DeleteAll),
    KORVA_ICALL("KorvaEngine.PlayerPrefs::Save", PlayerPrefs_CUSTOM_Save),
};
}

// Has to run before a script first calls PlayerPrefs, because Mono throws a missing method
// exception for an internal call it cannot find.
void RegisterPlayerPrefsInternalCalls()
{
    RegisterInternalCalls(kInternalCalls);
}
