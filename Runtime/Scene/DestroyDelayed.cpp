/*
 * Puts off an object's destruction by queuing DelayedDestroyCallback, which hands the object to
 * the installed destruction function once the call comes due.
 */
#include "Runtime/Scene/DestroyDelayed.h"

#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Utilities/Log.h"

namespace
{
DestroyObjectImmediateFunction gDestroyObjectImmediate = nullptr;
}

void SetDestroyObjectImmediateFunction(DestroyObjectImmediateFunction function)
{
    gDestroyObjectImmediate = function;
}

void DestroyObjectDelayed(Object* object, float delay)
{
    // A repeat rate of 0 makes the call run once, and without user data it needs no cleanup.
    ScheduleDelayedCall(&DelayedDestroyCallback, PPtr<Object>(object), delay, nullptr, 0.0f, nullptr,
                        kRunFixedFrameRate | kRunDynamicFrameRate);
}

void DelayedDestroyCallback(Object* object, void*)
{
    if (gDestroyObjectImmediate == nullptr)
    {
        ErrorStringObject("Cannot destroy the object: no immediate destruction is installed.",
                          object != nullptr ? object->GetInstanceID() : 0);
        return;
    }
    gDestroyObjectImmediate(object, false);
}
