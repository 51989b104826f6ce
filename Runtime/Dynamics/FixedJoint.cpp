/*
 * Locks all six motions of a D6 descriptor and sends it through the base's build path, with the
 * own body in slot 0 and the connected body, or the world, in slot 1.
 */
#include "Runtime/Dynamics/FixedJoint.h"

IMPLEMENT_CLASS(FixedJoint, false)
IMPLEMENT_OBJECT_SERIALIZE(FixedJoint)

template <class TransferFunction>
void FixedJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferConnectedBody(transfer);
    TransferBreakLimits(transfer);
}

void FixedJoint::CreateJoint()
{
    kit::KitJointDesc desc = SavedOrDefaultDesc(kit::kJointD6);
    kit::KitD6JointDesc& d6 = desc.d6;
    d6.xMotion = d6.yMotion = d6.zMotion = kit::kD6MotionLocked;
    d6.swing1Motion = d6.swing2Motion = d6.twistMotion = kit::kD6MotionLocked;
    if (FinalizeJointDesc(desc, 0))
        LoadOrCreate(desc);
}
