#pragma once
// Finding the script asset that stands for a managed class, among the loaded scripts in
// instance-ID order.
#include <string>

#include <mono/metadata/class.h>

class MonoScript;

// The first loaded script whose class name is the name; null when none.
MonoScript* FindScriptByClassName(const std::string& className);
// The first loaded script whose resolved managed class is the class; null when none.
MonoScript* FindScriptForClass(MonoClass* klass);
// FindScriptForClass, else a new script naming the class (by its namespace, name and assembly),
// awakened; null when the class is null or a new script does not resolve to it (a nested class).
MonoScript* FindOrCreateScriptForClass(MonoClass* klass);
// FindOrCreateScriptForClass of the loaded assemblies' class of the full name ("Namespace.Name",
// or a bare name for a class without namespace); null when no such class derives from
// MonoBehaviour.
MonoScript* FindOrCreateScriptForLoadedClass(const std::string& fullName);
