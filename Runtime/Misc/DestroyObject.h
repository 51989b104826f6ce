#pragma once
// Destroying scene objects at once.
class Object;

// A game object goes with its components and its whole subtree (children first, after the
// hierarchy was told and deactivated); a component is detached from its game object first. Null
// does nothing.
void DestroyObjectImmediate(Object* object);
