/*
 * Resolves class names and managed classes to loaded script assets by walking the mapped scripts,
 * and keeps the answers by instance ID in the scripting manager's cache. Lookups by class name
 * alone or by class fetch that cache first, which empties it if scripts have changed, then try the
 * kept answer and walk only on a miss. The lookup by name, namespace and assembly walks on each
 * call. The creating functions build on the lookup by class, so a new script is made only when no
 * loaded one resolves to the class.
 */
#include "Runtime/Scripting/ScriptLookup.h"

#include <vector>

#include <mono/metadata/image.h>

#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Threads/Thread.h"

namespace
{
template <class Predicate>
MonoScript* FindLoadedScript(Predicate matches)
{
    for (MonoScript* script : MonoScript::GetMappedScripts())
    {
        if (matches(*script))
            return script;
    }
    return nullptr;
}

// The walk's answer for the key, remembered until a script asset changes. A remembered script
// that no longer matches (a lookup during a change the count has not seen yet) is looked up
// again.
template <class Key, class Predicate>
MonoScript* FindLoadedScriptRemembered(std::unordered_map<Key, int> ScriptLookupCache::*table, const Key& key,
                                       Predicate matches)
{
    ScriptLookupCache* cache = CurrentScriptLookupCache();
    if (cache == nullptr)
        return FindLoadedScript(matches);
    std::unordered_map<Key, int>& remembered = cache->*table;
    auto found = remembered.find(key);
    if (found != remembered.end())
    {
        // Zero is a remembered miss and ends the lookup without a walk, unlike an absent key,
        // which has not been looked up yet.
        if (found->second == 0)
            return nullptr;
        // The ID may by now belong to no object or to one of another type, so the type is tested
        // before the cast.
        Object* object = Object::IDToPointer(found->second);
        if (object != nullptr && object->IsDerivedFrom<MonoScript>() && matches(*static_cast<MonoScript*>(object)))
            return static_cast<MonoScript*>(object);
    }
    MonoScript* script = FindLoadedScript(matches);
    remembered[key] = script != nullptr ? script->GetInstanceID() : 0;
    return script;
}
}

ScriptLookupCache* CurrentScriptLookupCache()
{
    ScriptingManager* manager = GetScriptingManagerIfExists();
    if (manager == nullptr || !CurrentThreadIsMainThread())
        return nullptr;
    ScriptLookupCache& cache = manager->GetScriptLookupCache();
    const uint32_t changes = MonoScript::GetChangeCount();
    if (cache.changeCount != changes)
    {
        cache.byClassName.clear();
        cache.byClass.clear();
        // These entries hold plain script pointers, so none may outlive a change; overwriting with
        // a fresh entry sets classID back to -1 and script to null.
        for (ScriptLookupCache::AddByName& entry : cache.addByName)
            entry = ScriptLookupCache::AddByName();
        cache.nextAddByName = 0;
        cache.changeCount = changes;
    }
    return &cache;
}

MonoScript* FindScriptByClassName(const std::string& className)
{
    return FindLoadedScriptRemembered(&ScriptLookupCache::byClassName, className,
                                      [&](const MonoScript& script) { return script.GetScriptClassName() == className; });
}

MonoScript* FindScript(const std::string& className, const std::string& nameSpace, const std::string& assemblyName)
{
    return FindLoadedScript([&](const MonoScript& script) {
        return script.GetScriptClassName() == className && script.GetNamespace() == nameSpace &&
               script.GetAssemblyName() == assemblyName;
    });
}

MonoScript* FindScriptForClass(MonoClass* klass)
{
    if (klass == nullptr)
        return nullptr;
    return FindLoadedScriptRemembered(&ScriptLookupCache::byClass, klass,
                                      [&](const MonoScript& script) { return script.GetClass() == klass; });
}

MonoScript* FindOrCreateScriptForClass(MonoClass* klass)
{
    if (klass == nullptr)
        return nullptr;
    if (MonoScript* script = FindScriptForClass(klass))
        return script;
    MonoScript* script =
        static_cast<MonoScript*>(Object::CreateInstanceOfClass(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (script == nullptr)
        return nullptr;
    // The names go in before the awakening, and the class is asked for only after it, as the test
    // below needs the finished script.
    script->ResetToDefaults();
    script->Init(GetManagedClassName(klass), GetManagedClassNamespace(klass), mono_image_get_name(mono_class_get_image(klass)));
    script->SetName(GetManagedClassName(klass));
    script->AwakeFromLoad(kDefaultAwakeFromLoad);
    if (script->GetClass() != klass)
    {
        // A script that resolves elsewhere is destroyed, so later walks cannot meet it under this
        // class's name.
        DeleteObject(script);
        return nullptr;
    }
    return script;
}

MonoScript* FindOrCreateScriptForLoadedClass(const std::string& fullName)
{
    ScriptingManager* manager = GetScriptingManagerIfExists();
    if (manager == nullptr || manager->GetCommonClasses().monoBehaviour == nullptr)
        return nullptr;
    // Splits at the last dot: "Game.UI.Button" gives namespace "Game.UI" and name "Button", while
    // "Player" gives an empty namespace and "Player".
    const size_t dot = fullName.rfind('.');
    const std::string nameSpace = dot == std::string::npos ? std::string() : fullName.substr(0, dot);
    const std::string name = dot == std::string::npos ? fullName : fullName.substr(dot + 1);
    MonoClass* klass = manager->FindClass(nameSpace.c_str(), name.c_str());
    if (klass == nullptr || !IsManagedSubclassOf(klass, manager->GetCommonClasses().monoBehaviour))
        return nullptr;
    return FindOrCreateScriptForClass(klass);
}
