#include "Tests/Runtime/GfxDevice/GLCallRecorder.h"
#include "Tests/Runtime/GfxDevice/GLCallTrampoline.h"

#include <algorithm>
#include <cstdio>

namespace
{
enum GLEntryIndex
{
#define KORVA_TEST_ENTRY_INDEX(type, name) kEntry_##name,
    KORVA_GLES20_CORE_FUNCTIONS(KORVA_TEST_ENTRY_INDEX) KORVA_GLES20_EXTENSION_FUNCTIONS(KORVA_TEST_ENTRY_INDEX)
#undef KORVA_TEST_ENTRY_INDEX
        kEntryCount
};

struct GLES20Tag;
using Table20 = GLCallTable<GLES20Tag>;
}

GLCallRecorder::GLCallRecorder() : m_Saved(gGL)
{
#define KORVA_TEST_WRAP(table, type, name)                                                       \
    if (table.name != nullptr)                                                                  \
    {                                                                                           \
        Table20::realEntries[kEntry_##name] = reinterpret_cast<void*>(table.name);              \
        Table20::names[kEntry_##name] = #name;                                                  \
        table.name = &GLCallTrampoline<GLES20Tag, type, kEntry_##name>::Call;                   \
    }
#define KORVA_TEST_WRAP_CORE(type, name) KORVA_TEST_WRAP(gGL, type, name)
#define KORVA_TEST_WRAP_EXT(type, name) KORVA_TEST_WRAP(gGL.ext, type, name)
    KORVA_GLES20_CORE_FUNCTIONS(KORVA_TEST_WRAP_CORE)
    KORVA_GLES20_EXTENSION_FUNCTIONS(KORVA_TEST_WRAP_EXT)
#undef KORVA_TEST_WRAP_EXT
#undef KORVA_TEST_WRAP_CORE
#undef KORVA_TEST_WRAP
    Table20::recorder = this;
    WrapGLES11Entries(this);
}

GLCallRecorder::~GLCallRecorder()
{
    RestoreGLES11Entries();
    Table20::recorder = nullptr;
    gGL = m_Saved;
}

namespace
{
std::string FormatCall(const std::string& name, const double* args, size_t count)
{
    std::string line = name + "(";
    for (size_t i = 0; i < count; ++i)
    {
        char number[32];
        std::snprintf(number, sizeof(number), "%s%g", i ? ", " : "", args[i]);
        line += number;
    }
    return line + ")";
}
}

std::string GLCallRecorder::Format(const char* name, std::initializer_list<double> args)
{
    return FormatCall(name, args.begin(), args.size());
}

std::vector<std::string> GLCallRecorder::Describe() const
{
    std::vector<std::string> lines;
    for (const Call& call : m_Calls)
        lines.push_back(FormatCall(call.name, call.args.data(), call.args.size()));
    return lines;
}

int GLCallRecorder::Count(const std::string& name) const
{
    return static_cast<int>(std::count_if(m_Calls.begin(), m_Calls.end(), [&](const Call& c) { return c.name == name; }));
}

std::vector<GLCallRecorder::Call> GLCallRecorder::Find(const std::string& name) const
{
    std::vector<Call> found;
    std::copy_if(m_Calls.begin(), m_Calls.end(), std::back_inserter(found), [&](const Call& c) { return c.name == name; });
    return found;
}
