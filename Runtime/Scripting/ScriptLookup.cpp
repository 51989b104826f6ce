#include "Runtime/Scripting/ScriptLookup.h"

#include <vector>

#include <mono/metadata/image.h>

#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
template <class Predicate>
MonoScript* FindLoadedScript(Predicate matches)
{
    std::vector<Object*> scripts;
    Object::FindObjectsOfType(MonoScript::kClassID, &scripts, true);
    for (Object* object : scripts)
    {
        MonoScript* script = static_cast<MonoScript*>(object);
        if (matches(*script))
            return script;
    }
    return nullptr;
}
}

MonoScript* FindScriptByClassName(const std::string& className)
{
    return FindLoadedScript([&](const MonoScript& script) { return script.GetScriptClassName() == className; });
}

MonoScript* FindScriptForClass(MonoClass* klass)
{
    if (klass == nullptr)
        return nullptr;
    return FindLoadedScript([&](const MonoScript& script) { return script.GetClass() == klass; });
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
    script->ResetToDefaults();
    script->Init(GetManagedClassName(klass), GetManagedClassNamespace(klass), mono_image_get_name(mono_class_get_image(klass)));
    script->SetName(GetManagedClassName(klass));
    script->AwakeFromLoad(kDefaultAwakeFromLoad);
    if (script->GetClass() != klass)
    {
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
    const size_t dot = fullName.rfind('.');
    const std::string nameSpace = dot == std::string::npos ? std::string() : fullName.substr(0, dot);
    const std::string name = dot == std::string::npos ? fullName : fullName.substr(dot + 1);
    MonoClass* klass = manager->FindClass(nameSpace.c_str(), name.c_str());
    if (klass == nullptr || !IsManagedSubclassOf(klass, manager->GetCommonClasses().monoBehaviour))
        return nullptr;
    return FindOrCreateScriptForClass(klass);
}
