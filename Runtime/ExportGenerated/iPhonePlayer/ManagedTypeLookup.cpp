/*
 * Maps managed types to engine classes and picks the managed objects that match them. A reflection
 * type is first reduced to its MonoClass; the ID lookup then climbs that class's parents, while
 * the wrapper tests leave the match to Mono's instance check. A loaded object is tried itself
 * first, then its components if it is a game object, and the matches can be packed into one
 * managed array.
 */
#include "Runtime/ExportGenerated/iPhonePlayer/ManagedTypeLookup.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptMessages.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"

int ClassIDOfManagedType(MonoReflectionType* type)
{
    if (type == nullptr)
        RaiseNullReferenceException("(null)");
    const ScriptingManager& scripting = GetScriptingManager();
    // A class with an ID of its own answers on the first step. The loop ends when the root class
    // has no parent left.
    for (MonoClass* klass = ClassOfManagedType(type); klass != nullptr; klass = mono_class_get_parent(klass))
    {
        const int classID = scripting.ClassIDForScriptingClass(klass);
        if (classID != -1)
            return classID;
    }
    return -1;
}

MonoClass* ClassOfManagedType(MonoReflectionType* type)
{
    return mono_class_from_mono_type(mono_reflection_type_get_type(type));
}

MonoObject* WrapperIfInstanceOf(Object* object, MonoClass* klass)
{
    MonoObject* wrapper = object != nullptr ? GetManagedWrapper(object) : nullptr;
    return wrapper != nullptr && mono_object_isinst(wrapper, klass) != nullptr ? wrapper : nullptr;
}

MonoObject* WrapperOrComponentOfType(Object* object, MonoReflectionType* type, MonoClass* klass)
{
    if (object == nullptr)
        return nullptr;
    if (MonoObject* wrapper = WrapperIfInstanceOf(object, klass))
        return wrapper;
    // The exact ID match is what makes the static_cast below valid.
    if (object->GetClassID() != GameObject::kClassID)
        return nullptr;
    return GetComponentOfManagedType(*static_cast<GameObject*>(object), type);
}

MonoArray* CreateManagedObjectArray(const std::vector<MonoObject*>& wrappers)
{
    MonoArray* array = mono_array_new(mono_domain_get(), GetScriptingManager().GetCommonClasses().engineObject, wrappers.size());
    // mono_array_setref stores through the garbage collector's write barrier, which a plain
    // pointer write would skip.
    for (size_t i = 0; i < wrappers.size(); ++i)
        mono_array_setref(array, i, wrappers[i]);
    return array;
}
