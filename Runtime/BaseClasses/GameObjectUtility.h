#pragma once

#include <string>

class Component;
class GameObject;

// Creates a component of the class (memory label BaseObject), resets it, attaches it with
// GameObject::AddComponentInternal (which awakes it) and resets it from its owner. When the
// class cannot be produced the reason goes into error (when given) and the result is null.
Component* AddComponentUnchecked(GameObject& gameObject, int classID, std::string* error);
