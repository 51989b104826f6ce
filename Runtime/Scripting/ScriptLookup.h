#pragma once
// Finding the script asset that stands for a managed class, among the loaded scripts in
// instance-ID order.
#include <cstdint>
#include <string>
#include <unordered_map>

#include <mono/metadata/class.h>

class MonoScript;

// The answers of the lookups below by instance ID (0 for none), so that adding a component by
// script name costs the same however many objects there are. They hold while no script asset
// changes (MonoScript::GetChangeCount); each remembered script is checked again on use.
struct ScriptLookupCache
{
    uint32_t changeCount = 0;
    std::unordered_map<std::string, int> byClassName;
    std::unordered_map<MonoClass*, int> byClass;
};

// The first loaded script whose class name is the name; null when none.
MonoScript* FindScriptByClassName(const std::string& className);
// The first loaded script of that class name, namespace and assembly name (all three equal);
// null when none.
MonoScript* FindScript(const std::string& className, const std::string& nameSpace, const std::string& assemblyName);
// The first loaded script whose resolved managed class is the class; null when none.
MonoScript* FindScriptForClass(MonoClass* klass);
// FindScriptForClass, else a new script naming the class (by its namespace, name and assembly),
// awakened; null when the class is null or a new script does not resolve to it (a nested class).
MonoScript* FindOrCreateScriptForClass(MonoClass* klass);
// FindOrCreateScriptForClass of the loaded assemblies' class of the full name ("Namespace.Name",
// or a bare name for a class without namespace); null when no such class derives from
// MonoBehaviour.
MonoScript* FindOrCreateScriptForLoadedClass(const std::string& fullName);
