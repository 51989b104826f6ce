#pragma once
// The native side of the scripting API's object lifetime calls: destroying, unloading, creating
// script objects without a game object, and finding all loaded objects of a managed type.
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

class Object;

// Turns behaviours off at once for delay <= 0 (a behaviour; a game object's and its direct
// children's), then queues the destruction; nothing for an instance ID of no object.
void DestroyObjectFromScript(int instanceID, float delay);
// The same for a live object; the wrapper's cached object takes this form and asks no ID map.
void DestroyObjectFromScript(Object& object, float delay);
// The engine's immediate destruction with the removal rules on; a scene object (game object or
// component) asked for while a camera culls or renders is destroyed as Destroy would, with a warning.
void DestroyObjectImmediateFromScript(Object* object);
// Deletes an asset at once; game objects and components are refused with an error.
void UnloadAssetFromScript(Object* object);

// The native class of the first class of "KorvaEngine" up the chain whose name is a native
// class ("ScriptableObject" counting as MonoBehaviour); -1 when none.
int ManagedClassToClassID(MonoClass* klass);

// Search modes of FindAllObjectsOfType.
enum FindObjectsMode
{
    kFindObjectsIncludingAssets = 0,
    kFindSceneObjects = 1,
    kFindObjectsOfTypeAll = 2
};
// The wrappers of the loaded objects of the type in ascending instance-ID order, as an array of
// the type; null (with an error) for a type without an engine class.
MonoArray* FindAllObjectsOfType(MonoReflectionType* type, int mode);

// Script objects without a game object (MonoBehaviours whose script derives from
// ScriptableObject). Each gives the managed instance, or null with the reason logged.
// A script's new of a ScriptableObject class: the object gets its engine peer (with a warning
// that CreateInstance is the way); nothing when it has one (CreateInstance made it).
void CreateScriptableObjectForNew(MonoObject* self);
MonoObject* CreateScriptableObjectFromType(MonoReflectionType* type);
MonoObject* CreateScriptableObjectByName(const char* className);

// 0 gives null; otherwise the object (loaded on demand) and its wrapper. Threaded: the loading
// thread's lookup.
MonoObject* InstanceIDToManagedWrapper(int instanceID);
MonoObject* InstanceIDToManagedWrapperThreaded(int instanceID, bool threaded);
