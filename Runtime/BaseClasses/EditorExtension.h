#pragma once

#include "Runtime/BaseClasses/BaseObject.h"

// The thin base of most engine classes; no persistent fields of its own.
class EditorExtension : public Object
{
    REGISTER_DERIVED_CLASS(EditorExtension, Object, 18)

public:
    EditorExtension(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}

    virtual bool IsPrefab() const { return false; }
};
