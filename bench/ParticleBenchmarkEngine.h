#pragma once
// The engine the particle benchmarks run on: the runtime and its classes, a time manager at a
// fixed capture frame rate and the physics manager.
#include "Runtime/BaseClasses/LabelledNew.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Misc/GlobalManagers.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/EngineRuntime.h"

struct ParticleBenchmarkEngine
{
    TimeManager* time = nullptr;
    PhysicsManager* physics = nullptr;

    // False when the engine does not start.
    bool Start(int frameRate)
    {
        InitializeEngineRuntime();
        CreatePersistentManager();
        if (!InitializeEngine())
            return false;
        Object::InitializeAllClasses();
        time = NewObjectWithLabel<TimeManager>(kMemBaseObject, kMemBaseObject, kCreateObjectDefault);
        Object::AllocateInstanceID(time);
        time->ResetTime();
        SetManagerByIndex(kTimeManagerSlot, time);
        time->SetCaptureFramerate(frameRate);
        physics = static_cast<PhysicsManager*>(
            Object::CreateInstanceOfClass(PhysicsManager::kClassID, 0, kMemManager, kCreateObjectDefault));
        physics->ResetToDefaults();
        SetManagerByIndex(kPhysicsManagerSlot, physics);
        physics->AwakeFromLoad(0);
        return true;
    }
    void Stop()
    {
        DeleteObject(physics);
        DeleteObject(time);
    }
};
