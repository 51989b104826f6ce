/*
 * Fills a table of GL entry points by expanding the header's two name lists into eglGetProcAddress
 * lookups, collected in a local table that replaces the caller's only after the last core name was
 * found.
 */
#include "Runtime/GfxDevice/opengles11/GLES11Functions.h"

#include <EGL/egl.h>

#include "Runtime/Utilities/Log.h"

GLES11Functions gGLES;

bool LoadGLES11Functions(GLES11Functions& table)
{
    GLES11Functions loaded;
#define KORVA_GLES11_LOOKUP_CORE(type, name)                                                 \
    loaded.name = reinterpret_cast<type>(eglGetProcAddress(#name));                          \
    if (loaded.name == nullptr)                                                              \
    {                                                                                        \
        ErrorString("OpenGL ES 1.1 entry point " #name " is missing");                       \
        return false;                                                                        \
    }
// Stored without a test: a null extension entry is a valid result, so callers check it before the
// call.
#define KORVA_GLES11_LOOKUP_EXT(type, name) loaded.name = reinterpret_cast<type>(eglGetProcAddress(#name));
    KORVA_GLES11_CORE_FUNCTIONS(KORVA_GLES11_LOOKUP_CORE)
    KORVA_GLES11_EXTENSION_FUNCTIONS(KORVA_GLES11_LOOKUP_EXT)
#undef KORVA_GLES11_LOOKUP_EXT
#undef KORVA_GLES11_LOOKUP_CORE
    table = loaded;
    return true;
}
