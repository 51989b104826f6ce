#include "Runtime/GfxDevice/opengles20/GLES20Functions.h"

#include <EGL/egl.h>
#include <dlfcn.h>

namespace
{
GLES20Functions MakeLinkedTable()
{
    GLES20Functions table;
    LoadGLES20CoreFunctions(table);
    return table;
}

void* DefaultLookup(const char* name)
{
    // Kept for the life of the process; a failed open is tried again on the next call.
    static void* selfHandle = nullptr;
    if (selfHandle == nullptr)
        selfHandle = dlopen(nullptr, RTLD_LOCAL | RTLD_LAZY);
    if (selfHandle == nullptr)
        return nullptr;
    if (void* symbol = dlsym(selfHandle, name))
        return symbol;
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

GLFunctionLookup gLookup = DefaultLookup;
}

GLES20Functions gGL = MakeLinkedTable();

void LoadGLES20CoreFunctions(GLES20Functions& table)
{
#define KORVA_GLES20_LINK_ENTRY(type, name) table.name = &::name;
    KORVA_GLES20_CORE_FUNCTIONS(KORVA_GLES20_LINK_ENTRY)
#undef KORVA_GLES20_LINK_ENTRY
}

void LoadGLExtensionEntryPoints(GLExtensionEntryPoints& record)
{
#define KORVA_GLES20_LOOKUP_ENTRY(type, name) record.name = reinterpret_cast<type>(LookupGLFunction(#name));
    KORVA_GLES20_EXTENSION_FUNCTIONS(KORVA_GLES20_LOOKUP_ENTRY)
#undef KORVA_GLES20_LOOKUP_ENTRY
}

void* LookupGLFunction(const char* name)
{
    return gLookup(name);
}

void SetGLFunctionLookup(GLFunctionLookup lookup)
{
    gLookup = lookup != nullptr ? lookup : DefaultLookup;
}
