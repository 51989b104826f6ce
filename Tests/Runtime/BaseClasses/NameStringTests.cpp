/*
 * Checks that a name either points into the table of common strings or shares a counted block of
 * its own, and that its text survives copying, release and assignment from itself. Comparisons
 * with EXPECT_EQ and EXPECT_NE on c_str() are about addresses, those with EXPECT_STREQ about text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/BaseClasses/CommonStrings.h"
#include "Runtime/BaseClasses/NameString.h"

TEST(NameString, FreshStringIsTheTablesEmptyString)
{
    NameString name;
    EXPECT_FALSE(name.IsOwnedCopy());
    EXPECT_EQ(name.c_str(), GetCommonEmptyString());
    EXPECT_STREQ(name.c_str(), "");
}

TEST(NameString, CommonTextPointsIntoTheTableOtherTextIsCopied)
{
    for (const char* text : {"m_Name", "TextMesh", ""})
    {
        NameString common;
        common.Assign(text, kMemBaseObject);
        EXPECT_FALSE(common.IsOwnedCopy()) << text;
        EXPECT_EQ(common.c_str(), FindCommonString(text)) << text;
    }

    char text[] = "Bowling Ball";
    NameString owned;
    owned.Assign(text, kMemBaseObject);
    EXPECT_TRUE(owned.IsOwnedCopy());
    EXPECT_NE(owned.c_str(), text);
    // Changing the source afterwards shows that the name kept its own copy.
    text[0] = 'X';
    EXPECT_STREQ(owned.c_str(), "Bowling Ball");
    EXPECT_EQ(reinterpret_cast<uintptr_t>(owned.c_str()) % 2, 0u);
}

TEST(NameString, CopiesShareTheBlockUntilTheLastRelease)
{
    NameString first;
    first.Assign("Pin Deck", kMemBaseObject);
    NameString second(first);
    EXPECT_EQ(second.c_str(), first.c_str());
    first.Release();
    // A released name gives null, unlike a fresh one, which gives the empty string.
    EXPECT_EQ(first.c_str(), nullptr);
    EXPECT_STREQ(second.c_str(), "Pin Deck");
    // This name is now the block's last holder, so freeing the block before reading the argument
    // would lose the text.
    second.Assign(second.c_str(), kMemBaseObject);
    EXPECT_STREQ(second.c_str(), "Pin Deck");
}

// A 16-bit count would wrap to 0 at 65,536 copies and free the block under the others.
TEST(NameString, MoreThanSixtyFiveThousandCopiesKeepTheText)
{
    NameString original;
    original.Assign("Lane Oil Pattern", kMemBaseObject);
    // With the original there are 70,001 holders, which a 16-bit count would record as 4,465.
    std::vector<NameString> copies(70000, original);
    original.Release();
    // Destroys 69,999 copies and leaves copies[0] as the only holder.
    copies.resize(1);
    EXPECT_STREQ(copies[0].c_str(), "Lane Oil Pattern");
}

// A name set from a part of itself (a suffix of the owned copy): the text is read before the
// old copy is freed.
TEST(NameString, AssigningASuffixOfItsOwnCopyKeepsTheText)
{
    struct Case { const char* text; size_t skip; const char* expected; };
    const Case cases[] = {
        {"Lane Oil Pattern Twenty", 1, "ane Oil Pattern Twenty"},
        {"Lane Oil Pattern Twenty", 5, "Oil Pattern Twenty"},
        {"Approach Dots and Arrows on the Lane", 14, "and Arrows on the Lane"},
    };
    for (const Case& c : cases)
    {
        NameString name;
        name.Assign(c.text, kMemBaseObject);
        // Text from the common table would have no block to free, and the case would prove
        // nothing.
        ASSERT_TRUE(name.IsOwnedCopy());
        name.Assign(name.c_str() + c.skip, kMemBaseObject);
        EXPECT_STREQ(name.c_str(), c.expected) << c.text;
    }
}
