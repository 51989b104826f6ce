#include "Runtime/Dynamics/PhysicsKitGlue.h"

#include <algorithm>

#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Utilities/Log.h"

void* PhysicsKitAllocator::allocate(size_t size, size_t alignment)
{
    return MallocWithLabel(size, std::max<size_t>(alignment, 16), kMemPhysics, 0, __FILE__, __LINE__);
}

void PhysicsKitAllocator::deallocate(void* block)
{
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
