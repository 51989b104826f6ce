#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "External/facetry/Library/FastPropertyName.h"

// Materials are read on the loading thread while the main thread converts names of its own.
TEST(PropertyNameThreads, ConversionsFromTwoThreadsAgree)
{
    constexpr int kNames = 400;
    std::vector<int> first(kNames), second(kNames);
    auto convert = [](std::vector<int>& out) {
        for (int i = 0; i < kNames; ++i)
        {
            const std::string name = "_Threaded" + std::to_string(i);
            out[i] = FastPropertyName(name.c_str()).index;
            EXPECT_EQ(std::string(FastPropertyName(out[i]).GetName()), name);
        }
    };
    std::thread loader(convert, std::ref(first));
    convert(second);
    loader.join();
    EXPECT_EQ(first, second);
    for (int i = 1; i < kNames; ++i)
        EXPECT_NE(first[i], first[i - 1]);
}
