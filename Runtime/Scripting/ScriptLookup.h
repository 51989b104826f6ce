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
    // What an add by name resolved a managed name to: a native component class, or the script
    // of that class name (its class name checked again on use; a script's destruction changes
    // the count, which empties the cache). A game adds a few classes by name over and over (a
    // tween library four): the last few names, compared unit by unit, answer without the
    // name's UTF-8 copy and the two tables' hashing.
    struct AddByName
    {
        std::u16string name;
        int classID = -1;
        MonoScript* script = nullptr;
        std::string scriptClassName;
    };
    static constexpr int kAddByNameCount = 8;

    uint32_t changeCount = 0;
    std::unordered_map<std::string, int> byClassName;
    std::unordered_map<MonoClass*, int> byClass;
    AddByName addByName[kAddByNameCount];
    int nextAddByName = 0;
};

// The scripting manager's cache, emptied first when a script asset changed since it was last
// asked for; null without a scripting manager or off the main thread (where nothing is kept).
ScriptLookupCache* CurrentScriptLookupCache();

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
