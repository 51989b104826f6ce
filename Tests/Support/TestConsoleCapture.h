#pragma once
// Records every console line written while it lives (through the console hook). One capture at
// a time; console writes from any thread are recorded.
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Utilities/Log.h"

class TestConsoleCapture
{
public:
    TestConsoleCapture()
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Lines().clear();
        SetConsoleHook(&Record);
    }
    ~TestConsoleCapture() { SetConsoleHook(nullptr); }

    // Lines that contain fragment.
    int Count(const std::string& fragment) const
    {
        std::lock_guard<std::mutex> lock(Mutex());
        int count = 0;
        for (const std::string& line : Lines())
            count += line.find(fragment) != std::string::npos ? 1 : 0;
        return count;
    }

private:
    static void Record(int, const char* format, va_list args)
    {
        char text[4096];
        std::vsnprintf(text, sizeof(text), format, args);
        std::lock_guard<std::mutex> lock(Mutex());
        Lines().emplace_back(text);
    }
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
};
