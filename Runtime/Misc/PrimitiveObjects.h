#pragma once
// Ready-made game objects of the six primitive shapes: a built-in mesh, a matching collider and a
// mesh renderer with the shared default material.
class GameObject;

enum PrimitiveType
{
    kPrimitiveTypeSphere = 0,
    kPrimitiveTypeCapsule = 1,
    kPrimitiveTypeCylinder = 2,
    kPrimitiveTypeCube = 3,
    kPrimitiveTypePlane = 4,
    kPrimitiveTypeQuad = 5
};

// Null (and nothing created) for any other type.
GameObject* CreatePrimitive(int type);
