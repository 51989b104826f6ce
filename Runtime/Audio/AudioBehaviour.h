#pragma once
// The common base of the components that take part in 3D sound (sources and the listener).
#include "Runtime/Scene/Behaviour.h"

class AudioBehaviour : public Behaviour
{
    REGISTER_DERIVED_CLASS(AudioBehaviour, Behaviour, 180)
    DECLARE_OBJECT_SERIALIZE()

public:
    AudioBehaviour(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {}
};

template <class TransferFunction>
void AudioBehaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
