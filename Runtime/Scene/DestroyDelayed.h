#pragma once

class Object;

// The engine fills this in at start-up: destroys an object at once under the engine's destroy
// rules and answers whether it did (it reports its own refusals).
using DestroyObjectImmediateFunction = bool (*)(Object* object, bool skipDependencyCheck);
void SetDestroyObjectImmediateFunction(DestroyObjectImmediateFunction function);

// Destroys the object at the first fixed-step or after-update point of the delayed calls once
// delay seconds have passed (engine callers pass -100: the next such point). An object gone
// before then is not touched.
void DestroyObjectDelayed(Object* object, float delay);
// The delayed call's callback: the immediate destruction with its dependency check on.
void DelayedDestroyCallback(Object* object, void* userData);
