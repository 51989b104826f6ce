#pragma once
// Script methods called by name on the scripts of a game object and its hierarchy, and the
// component queries by managed type or by name behind the scripting API.
#include <string>
#include <vector>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

class Component;
class GameObject;

// Calls the method of that name, with the argument (or none for null), on every script of an
// active game object in component order, enabled or not. True when some script had it; a
// script that destroys the game object ends the send (true).
bool SendScriptMessage(GameObject& gameObject, const std::string& methodName, MonoObject* argument);
// The game object, then every descendant, depth first in child order.
bool BroadcastScriptMessage(GameObject& gameObject, const std::string& methodName, MonoObject* argument);
// The game object, then each ancestor up to the root.
bool SendScriptMessageUpwards(GameObject& gameObject, const std::string& methodName, MonoObject* argument);

// What a managed type stands for among components: a native class ID, or else a script class.
struct ComponentTypeMatch
{
    int classID = -1;              // -1 for a script class
    MonoClass* scriptClass = nullptr;

    // Native classes match derived ones too, but Transform, Animation and Camera only exactly;
    // a script class matches behaviours whose class is it or derives from it.
    bool Matches(const GameObject& gameObject, int componentIndex) const;
};
// False for a null type.
bool ResolveManagedTypeToComponentMatch(MonoReflectionType* type, ComponentTypeMatch& match);

// The first match of the game object (inactive ones unless excluded), or null.
Component* FindComponent(const GameObject& gameObject, const ComponentTypeMatch& match, bool includeInactive);
// Appends every match in component order; recursive walks the children depth first.
void FindComponents(const GameObject& gameObject, const ComponentTypeMatch& match, bool includeInactive, bool recursive,
                    std::vector<Component*>& found);

// The wrapper of the first matching component, inactive game objects included; null when none.
MonoObject* GetComponentOfManagedType(GameObject& gameObject, MonoReflectionType* type);
// The wrappers of the matches, typed by the searched class or as Component[]; an empty
// Component[] for a null type.
MonoArray* GetComponentsOfManagedType(GameObject& gameObject, MonoReflectionType* type, bool typedResult, bool recursive,
                                      bool includeInactive);
// A native component class name, else a script class name (scripts derived from it match too).
MonoObject* GetComponentByName(GameObject& gameObject, const std::string& name);

// The tag's number; an undefined tag raises KorvaException "Tag: %s is not defined!".
int ManagedTagToIndex(MonoString* tag);
