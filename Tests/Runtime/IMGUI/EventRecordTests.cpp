/*
 * The one test runs its check in a child process that must exit with zero: under an address-space
 * cap it gives an event a command name too big to copy, then an ordinary one, and each failed
 * check returns its own code.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/IMGUI/EventRecord.h"
#include "Tests/Support/AddressSpaceCap.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// Under an address-space cap that leaves no room for the copy: the exit code says what failed.
int CopyANameThatCannotBeCopied()
{
    // Built before the cap, because the string itself needs the 96 MiB that the copy is later
    // refused.
    const std::string name(size_t(96) << 20, 'c');
    if (!CapAddressSpace(size_t(32) << 20))
        return 2;
    TestLogCapture log;
    EventRecord event;
    event.SetCommandName("Copy");
    // The refused copy must not leave the earlier "Copy" in place: the name has to end up null.
    event.SetCommandName(name.c_str());
    if (event.commandName != nullptr)
        return 3;
    EventRecord named;
    named.SetCommandName("Paste");
    EventRecord copy(named);
    if (copy.commandName == nullptr || std::string(copy.commandName) != "Paste")
        return 4;
    // 96 << 20 is 100663296, the length without the terminator. Exactly one report also shows that
    // the two "Paste" copies raised none.
    if (log.Count("Out of memory copying an event's command name of 100663296 bytes") != 1)
        return 5;
    return 0;
}
}

TEST(EventRecordTest, ACommandNameThatCannotBeCopiedIsLeftOutWithAnError)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' allocators abort on a refused allocation";
#endif
    ExpectFreshChildExitsWithZero(&CopyANameThatCannotBeCopied);
}
