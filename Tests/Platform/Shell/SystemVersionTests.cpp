#include <gtest/gtest.h>

#include "Platform/Shell/SystemVersion.h"

TEST(SystemVersionTest, FlagsCompareTheVersionByNumber)
{
    struct Case { const char* version; bool atLeast5, atLeast6, atLeast7; };
    const Case cases[] = {
        {"10.0", true, true, true},          // not text order: "10.0" < "7.0" as text
        {"7.0", true, true, true},           {"6.1.3", true, true, false},
        {"5.0", true, false, false},         {"4.3", false, false, false},
        {"6.1.0-13-amd64", true, true, false}, {"", false, false, false},
        {"99999999999999999999999.0", true, true, true},
    };
    for (const Case& c : cases)
    {
        RecordSystemVersion(c.version);
        EXPECT_EQ(SystemVersionAtLeast5(), c.atLeast5) << c.version;
        EXPECT_EQ(SystemVersionAtLeast6(), c.atLeast6) << c.version;
        EXPECT_EQ(SystemVersionAtLeast7(), c.atLeast7) << c.version;
    }
    RecordSystemVersion("7.0"); // the newest answers, as before any record
}
