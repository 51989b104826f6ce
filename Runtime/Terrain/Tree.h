#pragma once
// Sits on tree prefabs: before its renderer draws, hands the renderer the wind at its bounds as
// "_Wind".
#include "Runtime/BaseClasses/Component.h"

class Tree : public Component
{
    REGISTER_DERIVED_CLASS(Tree, Component, 193)
    DECLARE_OBJECT_SERIALIZE()

public:
    Tree(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}

    static void InitializeClass();
    // OnWillRenderObject.
    int GetHandledMessageMask() override { return 16; }
    void OnWillRenderObject();
};

template <class TransferFunction>
void Tree::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
