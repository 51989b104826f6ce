#pragma once

#include <string>
#include <vector>

#include "Runtime/Utilities/Log.h"

// Records every log entry made while it lives (through the scripting log callback).
class TestLogCapture
{
public:
    TestLogCapture()
    {
        Messages().clear();
        SetScriptingLogCallback(&Record, true);
    }
    ~TestLogCapture() { SetScriptingLogCallback(nullptr, false); }

    // Entries whose text contains fragment.
    int Count(const std::string& fragment) const
    {
        int count = 0;
        for (const std::string& message : Messages())
            count += message.find(fragment) != std::string::npos ? 1 : 0;
        return count;
    }
    size_t Size() const { return Messages().size(); }

private:
    static std::vector<std::string>& Messages()
    {
        static std::vector<std::string> messages;
        return messages;
    }
    static void Record(const char* message, const char*, int) { Messages().emplace_back(message); }
};
