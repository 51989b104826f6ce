#pragma once

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/ImmediatePtr.h"
#include "Runtime/Memory/DynamicArray.h"

// The component every game object carries: its place in the scene tree, the parent and the
// ordered children. The references resolve lazily, so a hierarchy read from a file costs nothing
// until it is walked.
class Transform : public Component
{
    REGISTER_DERIVED_CLASS(Transform, Component, 4)

public:
    using TransformComList = DynamicArray<ImmediatePtr<Transform>>;

    Transform(MemLabelId label, ObjectCreationMode mode);

    // Null for a root.
    Transform* GetParent() const { return m_Father.Get(); }
    int GetChildCount() const { return static_cast<int>(m_Children.size()); }
    // No range check.
    Transform& GetChild(int index) const { return *m_Children[index].Get(); }
    TransformComList::const_iterator begin() const { return m_Children.begin(); }
    TransformComList::const_iterator end() const { return m_Children.end(); }
    // The child's position in the children, or end().
    TransformComList::const_iterator FindChild(const Transform* child) const;

    // Moves this transform to the end of newParent's children (null: a root). Refused (false)
    // while this or the new parent's game object is being destroyed, with an error while either
    // parent's game object is being activated or deactivated, and for a parent inside this
    // transform's own subtree. Flags bit 0: keep the world pose.
    bool SetParent(Transform* newParent, int flags);
    // Takes this transform out of its parent's children; the father reference stays.
    void RemoveFromParent();

private:
    TransformComList m_Children;
    ImmediatePtr<Transform> m_Father;
};
