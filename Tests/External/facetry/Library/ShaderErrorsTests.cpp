/*
 * Fills sets of shader errors and checks which entries survive, how they are ordered and when a
 * set counts as failed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "External/facetry/Library/ShaderErrors.h"

TEST(ShaderErrors, OneEntryPerLineAndMessageInLineOrder)
{
    ShaderErrors errors;
    AddShaderError(errors, "unexpected token", 12, true);
    AddShaderError(errors, "unexpected token", 12, false);
    AddShaderError(errors, "no subshader", -1, false);
    AddShaderError(errors, "b", 0, true);
    AddShaderError(errors, "a", 0, true);
    std::vector<std::string> order;
    for (const ShaderError& error : errors)
    {
        order.push_back(std::to_string(error.line) + ":" + error.message);
        EXPECT_TRUE(error.file.empty());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"-1:no subshader", "0:a", "0:b", "12:unexpected token"}));
    // The key says false yet finds the entry stored with true, so the flag takes no part in
    // comparing entries.
    EXPECT_TRUE(errors.find(ShaderError{"unexpected token", "", 12, false})->warning) << "the first flag is kept";
    EXPECT_TRUE(HasShaderErrors(errors));
    ClearShaderErrors(errors);
    EXPECT_TRUE(errors.empty());
}

TEST(ShaderErrors, WarningsAloneAreNoErrors)
{
    ShaderErrors errors;
    EXPECT_FALSE(HasShaderErrors(errors));
    AddShaderError(errors, "#warning fallback", 3, true);
    AddShaderError(errors, "#warning fallback", 3, false);
    EXPECT_FALSE(HasShaderErrors(errors)) << "the error repeat of a warning is the same entry";
    AddShaderError(errors, "#error stop", 4, false);
    EXPECT_TRUE(HasShaderErrors(errors));
}
