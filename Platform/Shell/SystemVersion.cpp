/*
 * Keeps three answers in one shared static: RecordSystemVersion overwrites all of them together,
 * and the three getters only read them back.
 */
#include "Platform/Shell/SystemVersion.h"

#include "Runtime/Utilities/TextUtilities.h"

namespace
{
struct SystemVersionFlags
{
    bool atLeast5 = true;
    bool atLeast6 = true;
    bool atLeast7 = true;
};

SystemVersionFlags& Flags()
{
    // Built on first use, so even a call made during static initialization finds the flags set up.
    static SystemVersionFlags flags;
    return flags;
}
}

bool SystemVersionAtLeast5() { return Flags().atLeast5; }
bool SystemVersionAtLeast6() { return Flags().atLeast6; }
bool SystemVersionAtLeast7() { return Flags().atLeast7; }

void RecordSystemVersion(std::string_view version)
{
    SystemVersionFlags& flags = Flags();
    flags.atLeast5 = CompareNumericVersions(version, "5.0") >= 0;
    flags.atLeast6 = CompareNumericVersions(version, "6.0") >= 0;
    flags.atLeast7 = CompareNumericVersions(version, "7.0") >= 0;
}
