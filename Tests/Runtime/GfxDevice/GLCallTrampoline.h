#pragma once
// The wrapper each recorded GL entry calls through: records the call's name and scalar arguments
// with the active recorder, then calls the real entry. Tag keeps each table's entries apart.
#include <type_traits>

#include "Tests/Runtime/GfxDevice/GLCallRecorder.h"

template <typename Tag>
struct GLCallTable
{
    static inline void* realEntries[256];
    static inline const char* names[256];
    static inline GLCallRecorder* recorder = nullptr;
};

template <typename T>
double ToGLCallArgument(T value)
{
    if constexpr (std::is_pointer_v<T>)
        return 0.0;
    else
        return static_cast<double>(value);
}

template <typename Tag, typename Function, int Index>
struct GLCallTrampoline;

template <typename Tag, typename R, typename... Args, int Index>
struct GLCallTrampoline<Tag, R (*)(Args...), Index>
{
    static_assert(Index < 256);
    static R Call(Args... args)
    {
        using Table = GLCallTable<Tag>;
        if (Table::recorder)
            Table::recorder->Record(Table::names[Index], {ToGLCallArgument(args)...});
        return reinterpret_cast<R (*)(Args...)>(Table::realEntries[Index])(args...);
    }
};
