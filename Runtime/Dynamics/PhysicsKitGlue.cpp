/*
 * Connects the physics kit to the engine's memory and log, and holds the character-controller
 * manager. The kit allocator and the error stream are handed to the kit when the SDK is created,
 * while the controller manager has an allocator of its own and lives between its create and
 * destroy calls.
 */
#include "Runtime/Dynamics/PhysicsKitGlue.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "Platform/PhysicsKit/KitController.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Utilities/Log.h"

void* PhysicsKitAllocator::allocate(size_t size, size_t alignment)
{
    // Raises small alignments to 16: a request for 4 gets 16, one for 64 keeps 64.
    return MallocWithLabel(size, std::max<size_t>(alignment, 16), kMemPhysics, 0, __FILE__, __LINE__);
}

void PhysicsKitAllocator::deallocate(void* block)
{
    // The label must match the one used in allocate.
    FreeWithLabel(block, kMemPhysics);
}

void ErrorStream::reportError(int code, const char* message, const char* file, int line)
{
    if (code == kit::kKitDebugWarning)
        return;
    LogMessage(message, 0, file, line, kLogError, 0, 0);
}

int ErrorStream::reportAssertViolation(const char* message, const char* file, int line)
{
    LogMessage(message, 0, file, line, kLogAssert, 0, 0);
    return 0;
}

void ErrorStream::print(const char* message)
{
    LogMessage(message, 0, "", __LINE__, kLogPlain, 0, 0);
}

PhysicsKitAllocator& GetPhysicsKitAllocator()
{
    static PhysicsKitAllocator allocator;
    return allocator;
}

ErrorStream& GetPhysicsErrorStream()
{
    static ErrorStream stream;
    return stream;
}

void* ControllerManagerAllocator::allocate(size_t size, size_t)
{
    // malloc's blocks are aligned for every fundamental type.
    return std::malloc(size);
}

void ControllerManagerAllocator::deallocate(void* block)
{
    std::free(block);
}

namespace
{
// The member order matters: the manager is constructed from the allocator, so the allocator must
// be declared first.
struct ControllerManagerHolder
{
    ControllerManagerAllocator allocator;
    kit::KitControllerManager manager{allocator};
};

std::unique_ptr<ControllerManagerHolder>& Holder()
{
    static std::unique_ptr<ControllerManagerHolder> holder;
    return holder;
}
}

void CreateControllerManager()
{
    // A second call keeps the existing manager and its controllers.
    if (Holder() == nullptr)
        Holder() = std::make_unique<ControllerManagerHolder>();
}

void DestroyControllerManager()
{
    // The manager goes first (with its controllers), then its allocator.
    Holder().reset();
}

kit::KitControllerManager* GetControllerManager()
{
    return Holder() != nullptr ? &Holder()->manager : nullptr;
}
