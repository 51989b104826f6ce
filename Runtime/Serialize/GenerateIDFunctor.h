#pragma once

#include "Runtime/BaseClasses/BaseTypes.h"

// Decides what each visited reference becomes in a remap pass.
class GenerateIDFunctor
{
public:
    // metaFlags: the combined meta flags of the reference's fields.
    virtual SInt32 GenerateInstanceID(SInt32 oldInstanceID, UInt32 metaFlags) = 0;
    virtual ~GenerateIDFunctor() = default;
};
