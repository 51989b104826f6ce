#pragma once
// Managed types as the loading calls take them (Resources, AssetBundle): their engine class and
// the test of an object's wrapper against them.
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

#include <vector>

class Object;

// The engine class a managed type names, or the nearest engine class it derives from; -1 for
// types outside the engine's classes. A null type raises NullReferenceException "(null)".
int ClassIDOfManagedType(MonoReflectionType* type);
MonoClass* ClassOfManagedType(MonoReflectionType* type);
// The wrapper of an object when it is an instance of the class (script classes and interfaces
// included); null otherwise.
MonoObject* WrapperIfInstanceOf(Object* object, MonoClass* klass);
// What a loading call answers for one loaded object: its wrapper when it is of the type, else
// a game object's first component of the type; null when neither.
MonoObject* WrapperOrComponentOfType(Object* object, MonoReflectionType* type, MonoClass* klass);
// A new KorvaEngine.Object[] of the wrappers, in order.
MonoArray* CreateManagedObjectArray(const std::vector<MonoObject*>& wrappers);
