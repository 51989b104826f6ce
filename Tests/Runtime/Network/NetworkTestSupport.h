#pragma once
// The class set-up the network tests share, made once per program whatever order they run in.
#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Network/NetworkClasses.h"
#include "Tests/Runtime/BaseClasses/ObjectModelTestSupport.h"

inline void RegisterNetworkTestClasses()
{
    static const bool registered = [] {
        RegisterNetworkClasses();
        RegisterAnimationClasses();
        RegisterAllClasses();
        InitializeRegisteredClasses();
        return true;
    }();
    (void)registered;
}
