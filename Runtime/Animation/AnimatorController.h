#pragma once
// The controller class assets use, and the only one an animator binds to: it hands out the
// compiled constant.
#include "Runtime/Animation/RuntimeAnimatorController.h"

class AnimatorController : public RuntimeAnimatorController
{
    REGISTER_DERIVED_CLASS(AnimatorController, RuntimeAnimatorController, 91)
    DECLARE_OBJECT_SERIALIZE()

public:
    AnimatorController(MemLabelId label, ObjectCreationMode mode) : RuntimeAnimatorController(label, mode) {}

    void CheckConsistency() override {}
    // Null until a valid constant was read or set.
    virtual const kinetra::ControllerConstant* GetControllerConstant() const { return GetConstant(); }
};

template <class TransferFunction>
void AnimatorController::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
        transfer.SetVersion(2);
    transfer.Align();
}
