#pragma once
// Which components may be added to and removed from a game object, and adding them with the
// components they require. Refusals are fixed texts handed back to the caller, who logs them.
#include <string>

#include <mono/metadata/object.h>

class Component;
class GameObject;
class MonoScript;

// Adds a component of the class (for MonoBehaviour, with the script) after the required ones;
// null with the refusal in error (when given) when a rule refuses it or a script destroyed it
// while it was being added.
Component* AddComponentWithChecks(GameObject& gameObject, int classID, MonoScript* script, std::string* error);
// A leading "KorvaEngine." is dropped; a native component class is added by class ID, else the
// first loaded script of that class name.
Component* AddComponentByName(GameObject& gameObject, const std::string& name, std::string* error);
// AddComponentByName of a managed name; on the main thread the few names added last are
// remembered, with what they resolved to, while no script asset changes.
Component* AddComponentByManagedName(GameObject& gameObject, MonoString* name, std::string* error);
// False, with the reason in error (when given), for a Transform, a component that is not in its
// game object's list, or the last of its kind that another component requires.
bool CanRemoveComponent(Component& component, std::string* error);
