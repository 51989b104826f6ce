#include "Runtime/Memory/DynamicHeapAllocator.h"

template class DynamicHeapAllocator<LowLevelAllocator>;
