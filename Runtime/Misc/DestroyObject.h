#pragma once
// Destroying objects at once under the engine's safety rules. Every refusal is logged as an
// error and leaves the object as it was.
class GameObject;
class Object;

// A game object goes with its whole subtree; a component is deactivated, told and detached
// first (unless skipRemoveCheck, refused when another component requires it); an asset bundle
// is refused; anything else is deleted. True when the object was destroyed; null gives false.
bool DestroyObjectImmediate(Object* object, bool skipRemoveCheck = false);
// Deactivates the root, tells every game object and component of the subtree, detaches the root
// from its parent and deletes the subtree, children first. Game objects being activated or
// deactivated are reported and left out with their subtrees.
void DestroyGameObjectHierarchy(GameObject& root);
