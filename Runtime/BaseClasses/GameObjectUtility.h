#pragma once
// The component rules of engine classes: which classes a component needs beside it on its game
// object, and which classes a game object may hold more than once.
#include <string>
#include <vector>

class Component;
class GameObject;

// Creates a component of the class (memory label BaseObject), resets it, attaches it with
// GameObject::AddComponentInternal (which awakes it) and resets it from its owner. When the
// class cannot be produced the reason goes into error (when given) and the result is null.
Component* AddComponentUnchecked(GameObject& gameObject, int classID, std::string* error);

// The class IDs the class requires on the same game object, ascending, without duplicates (a
// rule for a class holds for every class derived from it). Built on first use.
const std::vector<int>& GetRequiredComponents(int classID);
// Whether a game object may hold more than one component of the class.
bool CanAddMultiple(int classID);
