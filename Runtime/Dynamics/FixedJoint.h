#pragma once
// A joint that holds its body's pose relative to the connected body (or the world): a six-degree
// kit joint with every motion locked.
#include "Runtime/Dynamics/Joint.h"

class FixedJoint : public Joint
{
    REGISTER_DERIVED_CLASS(FixedJoint, Joint, 138)
    DECLARE_OBJECT_SERIALIZE()

public:
    FixedJoint(MemLabelId label, ObjectCreationMode mode) : Joint(label, mode) {}
    void CreateJoint() override;
};
