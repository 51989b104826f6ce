#include "Runtime/Mono/ScriptWarmUp.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_set>

#include <mono/jit/jit.h>
#include <mono/metadata/class.h>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/image.h>

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/MonoScriptCache.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Method and implementation flags of the metadata's method table (ECMA-335 II.23.1.10, .11).
constexpr uint32_t kMethodAbstract = 0x0400;
constexpr uint32_t kMethodNativeImport = 0x2000;
constexpr uint32_t kImplementationCodeTypeMask = 0x0003;  // 0: IL
constexpr uint32_t kImplementationInternalCall = 0x1000;

// Whether the method has type parameters of its own: its full name ("Space.Class:Name<T> (T)")
// then continues after the name with them.
bool IsGenericMethod(MonoMethod* method)
{
    const char* name = mono_method_get_name(method);
    char* full = mono_method_full_name(method, 0);
    if (name == nullptr || full == nullptr)
    {
        mono_free(full);
        return true;
    }
    const std::string text = full;
    mono_free(full);
    const size_t at = text.find(std::string(":") + name);
    const size_t after = at == std::string::npos ? std::string::npos : at + 1 + std::strlen(name);
    return after == std::string::npos || (after < text.size() && text[after] == '<');
}

bool HasOwnBody(MonoMethod* method)
{
    uint32_t implementation = 0;
    const uint32_t flags = mono_method_get_flags(method, &implementation);
    if ((flags & (kMethodAbstract | kMethodNativeImport)) != 0 || (implementation & kImplementationInternalCall) != 0)
        return false;
    return (implementation & kImplementationCodeTypeMask) == 0;
}
}

void WarmUpScriptClass(MonoClass* klass)
{
    static std::unordered_set<MonoClass*>* warmed = new std::unordered_set<MonoClass*>();
    MonoManager* manager = GetMonoManagerIfExists();
    MonoImage* engine = manager != nullptr ? manager->GetAssemblyImage(MonoManager::kEngineAssemblySlot) : nullptr;
    for (MonoClass* current = klass; current != nullptr; current = mono_class_get_parent(current))
    {
        MonoImage* image = mono_class_get_image(current);
        // The engine's and the framework's classes are shared by every script; generic classes
        // are compiled per instantiation.
        if (image == engine || image == mono_get_corlib() || IsGenericClass(current))
            break;
        if (!warmed->insert(current).second)
            break;
        void* iterator = nullptr;
        while (MonoMethod* method = mono_class_get_methods(current, &iterator))
        {
            if (!HasOwnBody(method) || IsGenericMethod(method))
                continue;
            if (mono_compile_method(method) == nullptr)
                ConsolePrintf("Could not compile %s ahead of its first call\n", mono_method_get_name(method));
        }
    }
}
