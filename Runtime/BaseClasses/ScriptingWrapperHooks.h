#pragma once

#include <cstdint>

// What an object needs from the scripting runtime to cache its managed wrapper. The scripting
// runtime installs its implementation when it starts; without one, wrappers are cached unpinned.
class ScriptingWrapperHooks
{
public:
    virtual ~ScriptingWrapperHooks() = default;

    // A handle that keeps the wrapper alive and where it is until freed.
    virtual uint32_t CreatePinnedGCHandle(void* wrapper) = 0;
    virtual void FreeGCHandle(uint32_t handle) = 0;
    // Clears the wrapper's pointer back to its native object.
    virtual void ClearNativeObjectPointer(void* wrapper) = 0;
};

void SetScriptingWrapperHooks(ScriptingWrapperHooks* hooks);
ScriptingWrapperHooks* GetScriptingWrapperHooks();
