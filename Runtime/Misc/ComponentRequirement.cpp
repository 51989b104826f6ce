#include "Runtime/Misc/ComponentRequirement.h"

#include <cstring>
#include <vector>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/ObjectDestructionWatch.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scripting/ScriptLookup.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
constexpr int kGeneratedPrefabHideFlag = 8;
const char kEnginePrefix[] = "KorvaEngine.";

bool Refuse(std::string* error, const std::string& text)
{
    if (error != nullptr)
        *error = text;
    return false;
}

Component* RefuseAdd(std::string* error, const std::string& text)
{
    Refuse(error, text);
    return nullptr;
}

bool IsAbstractClass(int classID)
{
    const ClassInfo* info = Object::ClassIDToClassInfo(classID);
    return info == nullptr || info->isAbstract;
}

// "'A' or 'B'": every class that can stand in for an abstract required class.
std::string ConcreteDerivedClassNames(int classID)
{
    std::vector<int> derived;
    Object::FindAllDerivedClasses(classID, derived, true);
    std::string names;
    for (int derivedID : derived)
    {
        if (!names.empty())
            names += " or ";
        names += '\'';
        names += Object::ClassIDToString(derivedID);
        names += '\'';
    }
    return names;
}

const char* ScriptClassRefusal(const MonoScript& script)
{
    const int scriptType = script.GetScriptType();
    if (scriptType == kScriptTypeClassNotFound)
        return "Can't add script behaviour %s. The scripts file name does not match the name of the class defined in the "
               "script!";
    if (script.IsEditorScript())
        return "Can't add script behaviour %s because it is an editor script. To attach a script it needs to be outside "
               "the 'Editor' folder.";
    switch (scriptType)
    {
        case kScriptTypeMonoBehaviourDerived:
            return nullptr;
        case kScriptTypeClassIsAbstract:
            return "Can't add script behaviour %s. The script class can't be abstract!";
        case kScriptTypeNotInitialized:
            return "Script %s has not finished compilation yet. Please wait until compilation of the script has finished "
                   "and try again.";
        case kScriptTypeClassIsGeneric:
            return "Can't add script behaviour %s. Generic MonoBehaviours are not supported!";
        default:
            return "Can't add script behaviour %s. The script needs to derive from MonoBehaviour!";
    }
}

bool IsScriptOfSameClass(Component& a, Component& b)
{
    MonoScript* scriptA = static_cast<MonoBehaviour&>(a).GetScript();
    MonoScript* scriptB = static_cast<MonoBehaviour&>(b).GetScript();
    return scriptA == scriptB || (scriptA != nullptr && scriptB != nullptr && scriptA->GetClass() != nullptr &&
                                  scriptA->GetClass() == scriptB->GetClass());
}

// Whether the class or a base below MonoBehaviour carries the required-component attribute, read
// from the metadata: a class without one (nearly every script) needs no managed call, whose
// first run compiled the attribute reading inside the frame of the class's first add.
bool DeclaresRequiredComponents(MonoClass* scriptClass, ScriptingMethod& getRequired)
{
    MonoClass* helper = mono_method_get_class(getRequired.monoMethod);
    MonoClass* attribute = helper != nullptr ? mono_class_from_name(mono_class_get_image(helper), "KorvaEngine",
                                                                     "RequiredComponentAttribute")
                                             : nullptr;
    if (attribute == nullptr)
        return true;  // the managed reading decides
    MonoClass* behaviour = GetScriptingManager().GetCommonClasses().monoBehaviour;
    for (MonoClass* current = scriptClass; current != nullptr && current != behaviour; current = mono_class_get_parent(current))
    {
        MonoCustomAttrInfo* attributes = mono_custom_attrs_from_class(current);
        if (attributes == nullptr)
            continue;
        const bool declares = mono_custom_attrs_has_attr(attributes, attribute) != 0;
        mono_custom_attrs_free(attributes);
        if (declares)
            return true;
    }
    return false;
}

// The component classes a script class declares it needs (AttributeHelperEngine), nulls left
// out; an exception is logged and gives none. Asked once per class; the answer is the cache's own
// entry (kept until the scripting tables are cleared), not a copy for every add.
const std::vector<MonoClass*>& ScriptRequiredClasses(MonoClass* scriptClass)
{
    static const std::vector<MonoClass*> kNone;
    ScriptingManager* manager = GetScriptingManagerIfExists();
    ScriptingMethod* method = manager != nullptr ? manager->GetCommonClasses().getRequiredComponents : nullptr;
    if (method == nullptr || scriptClass == nullptr)
        return kNone;
    auto& cache = manager->GetRequiredClassesCache();
    auto found = cache.find(scriptClass);
    if (found != cache.end())
        return found->second;
    std::vector<MonoClass*> classes;
    if (!DeclaresRequiredComponents(scriptClass, *method))
        return cache.emplace(scriptClass, classes).first->second;
    ScriptingInvocation invocation(method);
    invocation.arguments.AddObject(
        reinterpret_cast<MonoObject*>(mono_type_get_object(mono_domain_get(), mono_class_get_type(scriptClass))));
    MonoArray* types = reinterpret_cast<MonoArray*>(invocation.Invoke());
    for (int i = 0; i < GetManagedArrayLength(types); ++i)
    {
        if (MonoReflectionType* type = mono_array_get(types, MonoReflectionType*, i))
            classes.push_back(mono_class_from_mono_type(mono_reflection_type_get_type(type)));
    }
    return cache.emplace(scriptClass, classes).first->second;
}

// The component's own managed class (its script's for a behaviour) is or derives from the class.
bool Satisfies(Component& component, MonoClass* required)
{
    MonoClass* own = component.GetClassID() == MonoBehaviour::kClassID
                         ? static_cast<MonoBehaviour&>(component).GetClass()
                         : GetScriptingManager().ClassForClassID(component.GetClassID());
    return IsManagedSubclassOf(own, required);
}

bool IsSatisfied(GameObject& gameObject, MonoClass* required, const Component* except1 = nullptr,
                 const Component* except2 = nullptr)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component& component = gameObject.GetComponentAtIndex(i);
        if (&component != except1 && &component != except2 && Satisfies(component, required))
            return true;
    }
    return false;
}

// Adds what the script class declares; each failure is logged and the rest still added.
void AddScriptRequiredComponents(GameObject& gameObject, MonoClass* scriptClass)
{
    const std::vector<MonoClass*>& declared = ScriptRequiredClasses(scriptClass);
    if (declared.empty())
        return;
    // A copy: the adds below run scripts, and the cache's entry is not theirs to keep.
    const std::vector<MonoClass*> requiredClasses = declared;
    const int gameObjectID = gameObject.GetInstanceID();
    for (MonoClass* required : requiredClasses)
    {
        // An added script may have destroyed the game object.
        if (Object::IDToPointer(gameObjectID) == nullptr)
            return;
        if (IsSatisfied(gameObject, required))
            continue;
        const int classID = std::strcmp(GetManagedClassNamespace(required), "KorvaEngine") == 0
                                ? Object::CStringToClassID(GetManagedClassName(required))
                                : -1;
        std::string error;
        Component* added = nullptr;
        if (classID >= 0 && Object::IsDerivedFromClassID(classID, Component::kClassID))
        {
            if (IsAbstractClass(classID))
                error = FormatString("Adding component failed. Add required component of type %s to the game object "
                                     "'%s' first.",
                                     ConcreteDerivedClassNames(classID).c_str(), gameObject.GetName());
            else
                added = AddComponentWithChecks(gameObject, classID, nullptr, &error);
        }
        else if (MonoScript* script = FindScriptForClass(required))
            added = AddComponentWithChecks(gameObject, MonoBehaviour::kClassID, script, &error);
        else
            continue;  // a script class without a script asset is not required
        if (added == nullptr && !error.empty())
            ErrorStringObject(error, gameObject.GetInstanceID());
    }
}
}

Component* AddComponentWithChecks(GameObject& gameObject, int classID, MonoScript* script, std::string* error)
{
    // The class's own name, read only by the refusals: copying it was a string an add.
    const ClassInfo* classInfo = Object::ClassIDToClassInfo(classID);
    const char* className = classInfo != nullptr ? classInfo->className.c_str() : "";
    // Scripts called below (required scripts' Awake, this one's Awake and OnEnable) may destroy
    // the game object or the component: watched, not looked up again in the ID map, whose entry
    // for an object made long before is seldom in the cache.
    const ObjectDestructionWatch gameObjectWatch(&gameObject);
    if (!Object::IsDerivedFromClassID(classID, Component::kClassID))
        return RefuseAdd(error,
                         FormatString("Can't add component because '%s' is not derived from Component.", className));
    if (gameObject.QueryComponentByClassID(classID) != nullptr && !CanAddMultiple(classID))
        return RefuseAdd(error, FormatString("Can't add component '%s' to %s because such a component is already added to the "
                                             "game object!",
                                             className, gameObject.GetName()));
    if (gameObject.IsPersistent() && (gameObject.GetHideFlags() & kGeneratedPrefabHideFlag) != 0)
        return RefuseAdd(error, FormatString("Can't add component '%s' to %s because the game object is a generated prefab and "
                                             "can only be modified through an AssetPostprocessor.",
                                             className, gameObject.GetName()));

    for (int required : GetRequiredComponents(classID))
    {
        if (gameObject.QueryComponentByClassID(required) != nullptr)
            continue;
        if (IsAbstractClass(required))
            return RefuseAdd(error, FormatString("Adding component failed. Add required component of type %s to the game "
                                                 "object '%s' first.",
                                                 ConcreteDerivedClassNames(required).c_str(), gameObject.GetName()));
        if (AddComponentWithChecks(gameObject, required, nullptr, error) == nullptr)
            return nullptr;
    }

    if (classID == MonoBehaviour::kClassID)
    {
        if (script == nullptr)
            return RefuseAdd(error, "Can't add script behaviour because the script couldn't be found.");
        if (const char* refusal = ScriptClassRefusal(*script))
            return RefuseAdd(error, FormatString(refusal, script->GetName()));
        AddScriptRequiredComponents(gameObject, script->GetClass());
        // A required script may have destroyed the game object.
        if (gameObjectWatch.Destroyed())
            return RefuseAdd(error, std::string());
    }
    if (IsAbstractClass(classID))
        return RefuseAdd(error, FormatString("Cannot add component of type '%s' because it is abstract. Add component of type "
                                             "that is derived from '%s' instead.",
                                             className, className));

    Object* object = Object::CreateInstanceOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr)
        return RefuseAdd(error, FormatString("Can't add component because the component '%s' can't be produced.",
                                             className));
    Component* component = static_cast<Component*>(object);
    const ObjectDestructionWatch componentWatch(component);
    component->ResetToDefaults();
    if (classID == MonoBehaviour::kClassID)
    {
        // Without its script the behaviour's awake counts the masks and does nothing else.
        gameObject.AddComponentInternal(component, true);
        // A handler of "OnDidAddComponent" may have destroyed it.
        if (componentWatch.Destroyed())
            return RefuseAdd(error, std::string());
        // The script's handlers decide which messages the game object asks for (contact reports):
        // setting it counts the game object's masks again.
        static_cast<MonoBehaviour*>(component)->SetScript(*script);
        // Awake or OnEnable may have destroyed it.
        if (componentWatch.Destroyed())
            return RefuseAdd(error, std::string());
        // A behaviour has nothing to reset or fit, and its script woke in SetScript, after
        // attaching, with its owner known: awoken again it would only recount the same masks.
        return component;
    }
    gameObject.AddComponentInternal(component);
    if (componentWatch.Destroyed())
        return RefuseAdd(error, std::string());
    // Attaching awoke it before it knew its owner: fitted to the owner (a collider to the mesh, a
    // joint's anchor, a LOD group's levels), it is awoken again so that what the first awake
    // built (the kit's shape or joint, the LOD record) takes the fitted values.
    component->ResetToDefaults();
    component->ResetFromOwner();
    component->AwakeFromLoad(kDefaultAwakeFromLoad);
    return component;
}

namespace
{
// A native component class's ID, else -1 with the loaded script of that class name (or null).
int ResolveAddName(const std::string& className, MonoScript** script)
{
    *script = nullptr;
    const int classID = Object::StringToClassID(className);
    if (classID >= 0 && Object::IsDerivedFromClassID(classID, Component::kClassID))
        return classID;
    *script = FindScriptByClassName(className);
    return -1;
}

std::string WithoutEnginePrefix(const std::string& name)
{
    return BeginsWith(name, kEnginePrefix) ? name.substr(sizeof(kEnginePrefix) - 1) : name;
}

Component* AddByNameOrLoadedClass(GameObject& gameObject, const std::string& name, const std::string& className,
                                  int classID, MonoScript* script, std::string* error)
{
    if (classID >= 0)
        return AddComponentWithChecks(gameObject, classID, nullptr, error);
    if (script != nullptr)
        return AddComponentWithChecks(gameObject, MonoBehaviour::kClassID, script, error);
    // A loaded script class that nothing has added yet has no script asset: make it, as adding by
    // type does.
    if (MonoScript* made = FindOrCreateScriptForLoadedClass(name))
        return AddComponentWithChecks(gameObject, MonoBehaviour::kClassID, made, error);
    if (Object::StringToClassID(className) < 0)
        Refuse(error, FormatString("Can't add component because class '%s' doesn't exist!", className.c_str()));
    else
        Refuse(error, FormatString("Can't add component because '%s' is not derived from Component.", className.c_str()));
    return nullptr;
}
}

Component* AddComponentByManagedName(GameObject& gameObject, MonoString* name, std::string* error)
{
    ScriptLookupCache* cache = name != nullptr ? CurrentScriptLookupCache() : nullptr;
    if (cache != nullptr)
    {
        const size_t length = size_t(mono_string_length(name));
        const char16_t* units = reinterpret_cast<const char16_t*>(mono_string_chars(name));
        for (const ScriptLookupCache::AddByName& entry : cache->addByName)
        {
            if (entry.name.size() != length || entry.name.compare(0, length, units, length) != 0 ||
                (entry.classID < 0 && entry.script == nullptr))
                continue;
            if (entry.classID >= 0)
                return AddComponentWithChecks(gameObject, entry.classID, nullptr, error);
            // A destroyed script changes the count, so the script is alive; one renamed in a way
            // the count has not seen yet is looked up again, as by the script lookup's own table.
            if (entry.script->GetScriptClassName() == entry.scriptClassName)
                return AddComponentWithChecks(gameObject, MonoBehaviour::kClassID, entry.script, error);
            break;
        }
    }
    const std::string fullName = ManagedStringToUtf8(name);
    const std::string className = WithoutEnginePrefix(fullName);
    MonoScript* script = nullptr;
    const int classID = ResolveAddName(className, &script);
    if (cache != nullptr && (classID >= 0 || script != nullptr))
    {
        const size_t length = size_t(mono_string_length(name));
        const char16_t* units = reinterpret_cast<const char16_t*>(mono_string_chars(name));
        // The name's own entry when it was there with a stale script, else the oldest.
        ScriptLookupCache::AddByName* slot = nullptr;
        for (ScriptLookupCache::AddByName& entry : cache->addByName)
            if (entry.name.size() == length && entry.name.compare(0, length, units, length) == 0)
                slot = &entry;
        if (slot == nullptr)
        {
            slot = &cache->addByName[cache->nextAddByName];
            cache->nextAddByName = (cache->nextAddByName + 1) % ScriptLookupCache::kAddByNameCount;
        }
        slot->name.assign(units, length);
        slot->classID = classID;
        slot->script = script;
        slot->scriptClassName = script != nullptr ? script->GetScriptClassName() : std::string();
    }
    return AddByNameOrLoadedClass(gameObject, fullName, className, classID, script, error);
}

Component* AddComponentByName(GameObject& gameObject, const std::string& name, std::string* error)
{
    const std::string className = WithoutEnginePrefix(name);
    MonoScript* script = nullptr;
    const int classID = ResolveAddName(className, &script);
    return AddByNameOrLoadedClass(gameObject, name, className, classID, script, error);
}

bool CanRemoveComponent(Component& component, std::string* error)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr || gameObject->GetComponentIndex(&component) < 0)
        return Refuse(error, std::string());
    if (component.GetClassID() == Transform::kClassID)
        return Refuse(error, "Can't destroy Transform component. If you want to destroy the game object please call "
                             "'Destroy' on the game object instead. Destroying the transform component is not allowed.");

    const int classID = component.GetClassID();
    std::string dependents;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Component& other = gameObject->GetComponentAtIndex(i);
        if (&other == &component)
            continue;
        std::vector<std::string> names;
        for (int required : GetRequiredComponents(other.GetClassID()))
        {
            if (required == classID)
            {
                names.push_back(other.GetClassName());
                break;
            }
        }
        if (other.GetClassID() == MonoBehaviour::kClassID)
        {
            for (MonoClass* required : ScriptRequiredClasses(static_cast<MonoBehaviour&>(other).GetClass()))
            {
                if (Satisfies(component, required) && !IsSatisfied(*gameObject, required, &other, &component))
                    names.push_back(static_cast<MonoBehaviour&>(other).GetScriptClassName() + " (Script)");
            }
        }
        for (const std::string& name : names)
        {
            if (!dependents.empty())
                dependents += ", ";
            dependents += name;
        }
    }
    // Another of the same kind still satisfies the dependents; counted only when there are any,
    // as reading the scripts' classes is most of the check.
    const bool isScript = classID == MonoBehaviour::kClassID;
    int sameKind = 0;
    for (int i = 0; !dependents.empty() && i < gameObject->GetComponentCount(); ++i)
    {
        Component& other = gameObject->GetComponentAtIndex(i);
        if (other.GetClassID() == classID && (!isScript || IsScriptOfSameClass(other, component)))
            ++sameKind;
    }
    if (!dependents.empty() && sameKind < 2)
    {
        std::string removedName = component.GetClassName();
        if (classID == MonoBehaviour::kClassID)
        {
            if (MonoScript* script = static_cast<MonoBehaviour&>(component).GetScript())
                removedName = std::string(script->GetName()) + " (Script)";
        }
        return Refuse(error, FormatString("Can't remove %s because %s depends on it", removedName.c_str(), dependents.c_str()));
    }
    if (error != nullptr)
        error->clear();
    return true;
}
