#pragma once
// The kit's allocator and output stream: its memory is counted under the physics label and its
// messages reach the engine's log like engine errors.
#include "Platform/PhysicsKit/KitTypes.h"

class PhysicsKitAllocator : public kit::KitAllocator
{
public:
    void* allocate(size_t size, size_t alignment) override;
    void deallocate(void* block) override;
};

class ErrorStream : public kit::KitOutputStream
{
public:
    // The kit's debug warnings (code 206) are dropped.
    void reportError(int code, const char* message, const char* file, int line) override;
    int reportAssertViolation(const char* message, const char* file, int line) override;
    void print(const char* message) override;
};

// The character-controller manager's allocator: the C library's, not the engine's labels.
class ControllerManagerAllocator : public kit::KitAllocator
{
public:
    void* allocate(size_t size, size_t alignment) override;
    void deallocate(void* block) override;
};

PhysicsKitAllocator& GetPhysicsKitAllocator();
ErrorStream& GetPhysicsErrorStream();

namespace kit
{
class KitControllerManager;
}
// The process's character-controller manager with its allocator, from physics initialisation to
// physics cleanup; destroying it releases the controllers still alive. Null outside that span.
void CreateControllerManager();
void DestroyControllerManager();
kit::KitControllerManager* GetControllerManager();
