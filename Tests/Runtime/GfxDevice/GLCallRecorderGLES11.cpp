// The recorder's wrapping of the OpenGL ES 1.x device's table (a translation unit of its own: the
// 1.1 and 2.0 headers do not mix).
#include "Runtime/GfxDevice/opengles11/GLES11Functions.h"
#include "Tests/Runtime/GfxDevice/GLCallTrampoline.h"

namespace
{
enum GLES11EntryIndex
{
#define KORVA_TEST_ENTRY_INDEX(type, name) kEntry11_##name,
    KORVA_GLES11_CORE_FUNCTIONS(KORVA_TEST_ENTRY_INDEX) KORVA_GLES11_EXTENSION_FUNCTIONS(KORVA_TEST_ENTRY_INDEX)
#undef KORVA_TEST_ENTRY_INDEX
        kEntry11Count
};

struct GLES11Tag;
using Table11 = GLCallTable<GLES11Tag>;
GLES11Functions gSaved;
}

void WrapGLES11Entries(GLCallRecorder* recorder)
{
    gSaved = gGLES;
#define KORVA_TEST_WRAP(type, name)                                                              \
    if (gGLES.name != nullptr)                                                                  \
    {                                                                                           \
        Table11::realEntries[kEntry11_##name] = reinterpret_cast<void*>(gGLES.name);            \
        Table11::names[kEntry11_##name] = #name;                                                \
        gGLES.name = &GLCallTrampoline<GLES11Tag, type, kEntry11_##name>::Call;                 \
    }
    KORVA_GLES11_CORE_FUNCTIONS(KORVA_TEST_WRAP)
    KORVA_GLES11_EXTENSION_FUNCTIONS(KORVA_TEST_WRAP)
#undef KORVA_TEST_WRAP
    Table11::recorder = recorder;
}

void RestoreGLES11Entries()
{
    Table11::recorder = nullptr;
    gGLES = gSaved;
}
